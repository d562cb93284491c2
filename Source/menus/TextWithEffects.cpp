/*
 * Reveals lines of text one by one, each after its own delay, by burning the glyphs in from the
 * left or the middle or by fading in the whole string. Loading fills a table of named items,
 * either from "String" elements or from the lines of a text resource. Each item then goes from
 * WAITING through APPEARING to SHOWN in Update(), which also starts its sound, effect and flames.
 * Draw() turns the progress into glyph alphas with the burn functions and moves the flames to the
 * burning edge. The effects live in a container given from outside, so SetContainer() has to
 * follow loading, before the first update.
 */
#include "menus/TextWithEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"
#include "render/StringLayout.h"
#include "render/Text.h"
#include "sound/SoundSystem.h"
#include "ui/TextResources.h"

namespace Menus {

namespace {

// Both ends are exact and anything outside is held to them; between them the value is cut, not
// rounded, so 0.5 gives 127.
int Alpha(float fraction) {
    if (fraction <= 0.0f) return 0;
    if (fraction >= 1.0f) return 255;
    return TruncateToInt(255.0 * fraction);
}

// An index outside the frame is ignored, which lets the burn functions count outwards without
// checks of their own.
void SetAlpha(BurnFrame& frame, int glyph, int alpha) {
    if (glyph >= 0 && glyph < static_cast<int>(frame.alpha.size())) frame.alpha[size_t(glyph)] = alpha;
}

// Alpha goes into the top byte and has to be 0..255; it is made unsigned first because shifting
// 255 by 24 would overflow an int.
std::uint32_t WhiteWithAlpha(int alpha) { return (std::uint32_t(alpha) << 24) | 0x00FFFFFFu; }

// The one "startMode" word of a "String" element or a "SetEffect" child; -1 for any other.
int ModeOf(const std::string& word) {
    if (word == "CenterBurn") return TextWithEffectsItem::CENTER_BURN;
    if (word == "RightBurn") return TextWithEffectsItem::RIGHT_BURN;
    if (word == "StringBoom") return TextWithEffectsItem::STRING_BOOM;
    return -1;
}

}  // namespace

// Spreads the progress over the glyphs: whole ones are lit, the next is partly lit and carries the
// flame. With 4 glyphs at 0.625, lit is 2.5, so glyphs 0 and 1 get 255, glyph 2 gets 127 and glyph
// 3 stays 0. At progress 1 no glyph is burning and rightGlyph keeps its initial value.
BurnFrame RightBurnFrame(int glyphs, float progress) {
    BurnFrame frame;
    if (glyphs <= 0) return frame;
    frame.alpha.assign(size_t(glyphs), 0);
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float lit = p * float(glyphs);
    const int c = TruncateToInt(lit);
    const float f = lit - float(c);
    for (int i = 0; i < std::min(c, glyphs); ++i) frame.alpha[size_t(i)] = 255;
    if (c < glyphs) {
        frame.alpha[size_t(c)] = Alpha(f);
        frame.rightGlyph = c;
        frame.rightFraction = f;
    }
    return frame;
}

// Burns outwards from the middle, both halves in step. With 6 glyphs h is 3; at progress 0.5, lit
// is 1.5, so glyphs 3 and 2 are at 255, glyphs 4 and 1 at 127 with the right and left flame on
// them, and glyphs 5 and 0 still at 0.
BurnFrame CenterBurnFrame(int glyphs, float progress) {
    BurnFrame frame;
    if (glyphs <= 0) return frame;
    frame.alpha.assign(size_t(glyphs), 0);
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const int h = glyphs / 2;
    if (h == 0) {
        // One glyph has no middle to burn from: it lights as a whole.
        frame.alpha[0] = Alpha(p);
        frame.rightGlyph = 0;
        frame.rightFraction = p;
        return frame;
    }
    const float lit = p * float(h);
    const int c = TruncateToInt(lit);
    const float f = lit - float(c);
    for (int i = 0; i < c; ++i) {
        SetAlpha(frame, h + i, 255);
        SetAlpha(frame, h - 1 - i, 255);
    }
    if (c < h) {
        SetAlpha(frame, h + c, Alpha(f));
        SetAlpha(frame, h - c - 1, Alpha(f));
        frame.rightGlyph = h + c;
        frame.rightFraction = f;
        frame.leftGlyph = h - c - 1;
        frame.leftFraction = f;
    }
    return frame;
}

int StringBoomAlpha(float progress) { return Alpha(progress); }

}  // namespace Menus

using namespace Menus;

// --- TextWithEffectsItem

void TextWithEffectsItem::SetText(const std::string& value) {
    // The size is measured here with the current font, so the font has to be set first; changing
    // it later leaves width and height as they were.
    text = value;
    Render::FontSet& fonts = Render::FontSet::Instance();
    width = float(fonts.GetStringWidth(text, font));
    height = float(fonts.GetFontHeight(font));
}

float TextWithEffectsItem::Progress() const {
    // A start time of 0 counts as complete, which also avoids dividing by it.
    if (startTime <= 0.0f) return 1.0f;
    return std::clamp(elapsed / startTime, 0.0f, 1.0f);
}

// Turns the anchor x into the left edge: a centred text 100 wide at x = 400 begins at 350. Only
// effects need this; for the text itself the device gets x and the alignment.
float TextWithEffectsItem::AlignedLeft() const {
    if (align == CENTRE) return x - width / 2.0f;
    if (align == RIGHT) return x - width;
    return x;
}

namespace {

// A flame the observer has already let go (a flame that burnt out by itself) is no longer ours to move.
ParticleEffect* Running(const EffectsContainer* container, ParticleEffect* effect) {
    if (!container || !effect) return nullptr;
    // Only addresses are compared, so a pointer to an effect that is already gone is never
    // followed.
    for (size_t i = 0; i < container->Count(); ++i) {
        if (container->At(i) == effect) return effect;
    }
    return nullptr;
}

}  // namespace

// Lets go of both flames, either marking them finished right away or through Finish(). The
// pointers end up null in each case, so a later Draw() moves nothing.
void TextWithEffectsItem::DropFlames(bool atOnce) {
    for (ParticleEffect** flame : {&rightFlameEffect, &leftFlameEffect}) {
        *flame = Running(container, *flame);
        if (!*flame) continue;
        if (atOnce) {
            (*flame)->_finished = true;
        } else {
            (*flame)->Finish();
        }
        *flame = nullptr;
    }
}

// Counts elapsed first towards showTime, then from 0 again towards startTime. With showTime 1,
// startTime 0.5 and steps of 0.25, the fourth update starts the appearance and the sixth ends it.
// Hidden items stand still and resume where they were.
void TextWithEffectsItem::Update(float dt) {
    if (!visible || shown) return;
    elapsed += dt;
    if (state == WAITING) {
        if (elapsed < showTime) return;
        elapsed = 0.0f;
        state = APPEARING;
        // Effects start at the middle of the text; the flames leave it when the next Draw() moves
        // them to the burning glyph.
        const float cx = AlignedLeft() + width / 2.0f;
        const float cy = y + height / 2.0f;
        auto start = [&](const std::string& name) -> ParticleEffect* {
            if (!container) return nullptr;
            ParticleEffect* effect = container->AddEffect(name);
            if (!effect) return nullptr;
            effect->posX = cx;
            effect->posY = cy;
            effect->Reset();
            return effect;
        };
        // The start effect is not remembered, unlike the flames: once begun it is left to the
        // container.
        if (startEffectOn) start(startEffect);
        if (startSoundOn) Sound::soundSystem.PlaySample(startSound);
        // Only the burning modes have an edge for a flame to follow.
        if (startMode == CENTER_BURN || startMode == RIGHT_BURN) {
            if (rightFlameOn) rightFlameEffect = start(rightFlame);
            if (leftFlameOn) leftFlameEffect = start(leftFlame);
        }
        // A start time of 0 ends in the same update that began it only once it has been seen.
        return;
    }
    if (state == APPEARING && elapsed >= startTime) {
        elapsed = 0.0f;
        // The flames go before the state changes, because nothing moves them once the item is
        // shown.
        if (startMode == CENTER_BURN || startMode == RIGHT_BURN) DropFlames(false);
        state = SHOWN;
        shown = true;
    }
}

// Puts a flame the given part of the way across a glyph. For a glyph from 20 to 30 and a fraction
// of 0.3, the right flame stands at 23 and the left one, which travels leftwards, at 27, each plus
// the text's left edge. The glyph is looked up in the shared layout, so this item's text has to be
// the one filled in last.
void TextWithEffectsItem::MoveFlame(ParticleEffect* flame, int glyph, float fraction, bool fromRight) {
    const Render::StringLayout& layout = Render::FontSet::Instance().Layout();
    // Asked anew at each move, since a flame may have burnt out since the last one.
    flame = Running(container, flame);
    if (!flame || glyph < 0 || glyph >= layout.GlyphCount()) return;
    const Render::GlyphQuad& q = layout.Glyph(glyph);
    const float from = fromRight ? q.right : q.left;
    const float to = fromRight ? q.left : q.right;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    flame->posX = from + (to - from) * f + AlignedLeft();
    flame->posY = y + height / 2.0f;
}

void TextWithEffectsItem::Draw() {
    if (!visible || state == WAITING || text.empty()) return;
    RenderDevice& device = TheRenderDevice();
    // The whole string shares one alpha here, so the glyph layout is not needed.
    if (state == APPEARING && startMode == STRING_BOOM) {
        device.BindFont(font);
        device.SetAlpha(StringBoomAlpha(Progress()));
        device.DrawString(TruncateToInt(x), TruncateToInt(y), text, 1.0f, false, align);
        device.ResetColor();
        return;
    }
    device.BindFont(font);
    // Fills the layout that the glyph colours, the flames and DrawStringBuffer() below all work
    // on; nothing may fill it with another text in between.
    device.FillStringBuffer(text);
    Render::StringLayout& layout = Render::FontSet::Instance().Layout();
    // A shown item skips this and is drawn with the colours the buffer was filled with.
    if (state == APPEARING) {
        const int n = layout.GlyphCount();
        const BurnFrame frame = startMode == CENTER_BURN ? CenterBurnFrame(n, Progress()) : RightBurnFrame(n, Progress());
        for (int i = 0; i < n && i < static_cast<int>(frame.alpha.size()); ++i) {
            layout.SetGlyphColour(i, WhiteWithAlpha(frame.alpha[size_t(i)]));
        }
        MoveFlame(rightFlameEffect, frame.rightGlyph, frame.rightFraction, false);
        MoveFlame(leftFlameEffect, frame.leftGlyph, frame.leftFraction, true);
    }
    device.DrawStringBuffer(align, TruncateToInt(x), TruncateToInt(y), 1.0f);
}

// --- TextWithEffects

void TextWithEffects::Load(const TiXmlElement* element) {
    if (!element) return;
    // A "FromText" child wins: "String" elements beside it are not read.
    if (const TiXmlElement* fromText = element->FirstChildElement("FromText")) {
        LoadFromText(fromText);
    } else {
        LoadStrings(element);
    }
}

void TextWithEffects::LoadStrings(const TiXmlElement* element) {
    for (const TiXmlElement* e = element->FirstChildElement("String"); e; e = e->NextSiblingElement("String")) {
        std::string name;
        // An element without a name is skipped, and of several with the same name the first stays.
        if (!ReadXmlStringAttribute(e, name, "name") || _items.count(name)) continue;
        TextWithEffectsItem item;
        ReadXmlFloatAttribute(e, item.x, "x");
        ReadXmlFloatAttribute(e, item.y, "y");
        ReadXmlStringAttribute(e, item.font, "font");
        std::string value;
        // Comes after the font has been read, because SetText() measures with it.
        if (ReadXmlStringAttribute(e, value, "value")) item.SetText(value);
        ReadXmlFloatAttribute(e, item.startTime, "startTime");
        ReadXmlFloatAttribute(e, item.showTime, "showTime");
        if (ReadXmlStringAttribute(e, item.leftFlame, "leftFlame")) item.leftFlameOn = true;
        if (ReadXmlStringAttribute(e, item.rightFlame, "rightFlame")) item.rightFlameOn = true;
        if (ReadXmlStringAttribute(e, item.startEffect, "startEffect")) item.startEffectOn = true;
        if (ReadXmlStringAttribute(e, item.startSound, "startSound")) item.startSoundOn = true;
        std::string word;
        if (ReadXmlStringAttribute(e, word, "startMode")) {
            const int mode = ModeOf(word);
            // An unknown word leaves the default mode in place.
            if (mode >= 0) item.startMode = mode;
            // Read after the flame attributes so that it can switch off the flames its mode does
            // not use, even if the element names them.
            if (mode == TextWithEffectsItem::RIGHT_BURN) item.leftFlameOn = false;
            if (mode == TextWithEffectsItem::STRING_BOOM) item.leftFlameOn = item.rightFlameOn = false;
        }
        if (ReadXmlStringAttribute(e, word, "align")) {
            if (word == "Center") item.align = TextWithEffectsItem::CENTRE;
            if (word == "Right") item.align = TextWithEffectsItem::RIGHT;
            if (word == "Left") item.align = TextWithEffectsItem::LEFT;
        }
        _items.emplace(name, item);
    }
}

// Makes one item per line of the text, named "String1", "String2" and so on, then lets each
// "SetEffect" child set timing and mode for a range of them. An unknown text adds nothing.
void TextWithEffects::LoadFromText(const TiXmlElement* fromText) {
    std::string textName;
    ReadXmlStringAttribute(fromText, textName, "textName");
    const Text* text = textName.empty() ? nullptr : GetTextResource(textName);
    if (!text) return;
    long long top = 0;
    const std::vector<TextLine>& lines = text->Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        TextWithEffectsItem item;
        item.font = lines[i].font;
        item.align = TextWithEffectsItem::CENTRE;
        item.SetText(text->GetLineText(i));
        // Each line's own height is added before its y is set: scaled heights of 20 and 30 put the
        // lines at -20 and -50.
        top += TruncateToInt(double(lines[i].height) * lines[i].scale);
        item.y = -float(top);
        _items["String" + std::to_string(i + 1)] = item;
    }
    for (const TiXmlElement* e = fromText->FirstChildElement("SetEffect"); e; e = e->NextSiblingElement("SetEffect")) {
        // Declared inside the loop so that no value carries over from one "SetEffect" to the next.
        int from = 0, to = 0;
        float showTime = 0.0f, startTime = 0.0f, startFactor = 0.0f;
        std::string leftFlame, rightFlame, startEffect, startMode, startSound;
        ReadXmlIntAttribute(e, from, "from");
        ReadXmlIntAttribute(e, to, "to");
        ReadXmlFloatAttribute(e, showTime, "showTime");
        ReadXmlFloatAttribute(e, startTime, "startTime");
        ReadXmlFloatAttribute(e, startFactor, "startFactor");
        ReadXmlStringAttribute(e, leftFlame, "leftFlame");
        ReadXmlStringAttribute(e, rightFlame, "rightFlame");
        ReadXmlStringAttribute(e, startEffect, "startEffect");
        ReadXmlStringAttribute(e, startMode, "startMode");
        const bool withSound = ReadXmlStringAttribute(e, startSound, "startSound");
        // A range past the last line ends here; lines never number beyond the items there are.
        for (long long i = from; i <= to; ++i) {
            auto it = _items.find("String" + std::to_string(i));
            if (it == _items.end()) return;
            TextWithEffectsItem& item = it->second;
            item.showTime = showTime + float(i - from) * startFactor;
            item.startTime = startTime;
            // Without a sound of its own a range keeps the one an earlier "SetEffect" gave the
            // line.
            if (withSound) {
                item.startSoundOn = true;
                item.startSound = startSound;
            }
            // Each mode sets the flags of the others' effects too, so that a later range can
            // override an earlier one; an unknown mode changes only the times and the sound.
            switch (ModeOf(startMode)) {
                case TextWithEffectsItem::CENTER_BURN:
                    item.startMode = TextWithEffectsItem::CENTER_BURN;
                    item.startEffectOn = false;
                    item.leftFlameOn = item.rightFlameOn = true;
                    item.leftFlame = leftFlame;
                    item.rightFlame = rightFlame;
                    break;
                case TextWithEffectsItem::RIGHT_BURN:
                    item.startMode = TextWithEffectsItem::RIGHT_BURN;
                    item.rightFlameOn = true;
                    item.rightFlame = rightFlame;
                    item.leftFlameOn = item.startEffectOn = false;
                    break;
                case TextWithEffectsItem::STRING_BOOM:
                    item.startMode = TextWithEffectsItem::STRING_BOOM;
                    item.leftFlameOn = item.rightFlameOn = false;
                    item.startEffectOn = true;
                    item.startEffect = startEffect;
                    break;
                default:
                    break;
            }
        }
    }
}

// Reaches only the items that exist now. Flames are looked up in the current container, so after a
// change those started in the old one are no longer moved or finished from here.
void TextWithEffects::SetContainer(EffectsContainer* container) {
    for (auto& entry : _items) entry.second.container = container;
}

// Jumps to the end: items still waiting never play their start effect or sound. Hidden items are
// marked as shown too.
void TextWithEffects::ShowAll() {
    for (auto& entry : _items) {
        TextWithEffectsItem& item = entry.second;
        item.DropFlames(false);
        item.elapsed = 0.0f;
        item.state = TextWithEffectsItem::SHOWN;
        item.shown = true;
    }
    _allShown = true;
}

void TextWithEffects::ResetAll() {
    for (auto& entry : _items) {
        TextWithEffectsItem& item = entry.second;
        // Finished at once, so that old flames do not burn on beside those of the new run.
        item.DropFlames(true);
        item.state = TextWithEffectsItem::WAITING;
        item.elapsed = 0.0f;
        item.shown = false;
    }
    _allShown = false;
}

void TextWithEffects::UpdateAll(float dt) {
    // Worked out afresh each time: one visible item still under way clears it, while hidden items,
    // or having none at all, leave it true.
    _allShown = true;
    for (auto& entry : _items) {
        TextWithEffectsItem& item = entry.second;
        item.Update(dt);
        if (item.visible && !item.shown) _allShown = false;
    }
}

// Item positions are relative to the offset, which reaches the text through the matrix alone;
// MoveFlame() sets flame positions without it.
void TextWithEffects::DrawAll(const Point& offset) {
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(float(offset.x), float(offset.y), 0.0f);
    for (auto& entry : _items) entry.second.Draw();
    device.PopMatrix();
}

// An unknown name adds a default item, which the other methods then treat like the rest; it needs
// SetContainer() again before it can start effects.
TextWithEffectsItem& TextWithEffects::GetItem(const std::string& name) { return _items[name]; }
