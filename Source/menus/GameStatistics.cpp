/*
 * Presents the end-of-level statistics as rows that fly in one after another onto a panel.
 * Messages drive it: the level type has to be set before "Start", which takes the values from the
 * game state, turns them into entries and then into timed rows. Update moves each row from waiting
 * through flight to landed, and a landing jolts the whole panel through one shared pulse curve
 * that Draw reads as _appear. Ok appears once the text effects are all shown; until then a click
 * or the Enter or Escape key only hurries the show along.
 */
#include "menus/GameStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "fx/ParticleEffect.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "render/Texture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace Menus {

// Fractions are cut and minutes are not folded into hours: 61.9 gives "01:01" and 3725 gives
// "62:05". Negative and non-finite times print as "00:00".
std::string FormatLevelTime(float seconds) {
    // A clock that ran for ages still prints as a number, never as an overflowed one.
    const double whole = std::isfinite(seconds) ? std::clamp(double(seconds), 0.0, 2.0e9) : 0.0;
    const long long s = static_cast<long long>(whole);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    return text;
}

std::string FormatAccuracy(float share) {
    // The share is a fraction, so 0.756 prints as "76%". The clamp keeps the product within 1.0e8,
    // which fits an int.
    const float percent = std::isfinite(share) ? std::clamp(share, -1.0e6f, 1.0e6f) * 100.0f : 0.0f;
    return std::to_string(Round(percent)) + "%";
}

// Builds the rows from top to bottom in the order BuildLines places them, with the ordinary ones
// first. It reads nothing but its arguments.
std::vector<StatEntry> StatEntries(int levelType, const LevelEndValues& v) {
    // What this level alone brought: a score of 12500 after 9000 gives 3500.
    const std::string gained = std::to_string(v.score - v.lastScore);
    const std::string total = std::to_string(v.score);
    std::vector<StatEntry> lines;
    auto line = [&](const char* key, const std::string& value) { lines.push_back({key, value, StatEntry::ORDINARY}); };
    switch (levelType) {
        case GameStatistics::TYPE_MATCH3:
        case GameStatistics::TYPE_MATCH3_BONUS:
            line("Tiles", std::to_string(v.tiles));
            line("Matches", std::to_string(v.matches));
            // This row is the only difference between the plain and the bonus level.
            if (levelType == GameStatistics::TYPE_MATCH3) line("Pieces", std::to_string(v.pieces));
            line("YourTime", FormatLevelTime(v.levelTime));
            line("StatTimeBonus", std::to_string(v.timeBonus));
            line("StatScore", gained);
            break;
        case GameStatistics::TYPE_MATCH3_RELAXED:
            line("Tiles", std::to_string(v.tiles));
            line("Matches", std::to_string(v.matches));
            line("Pieces", std::to_string(v.pieces));
            line("StatScore", gained);
            break;
        case GameStatistics::TYPE_ISPY:
            line("YourTime", FormatLevelTime(v.hiddenObjectTime));
            line("Pieces", std::to_string(v.pieces));
            line("Accuracy", FormatAccuracy(v.accuracy));
            line("AccuracyBonus", std::to_string(v.accuracyBonus));
            line("StatScore", gained);
            break;
        case GameStatistics::TYPE_BONUS_QUEST:
            line("ArtefactsPlaced", std::to_string(v.artefactsPlaced));
            line("YourTime", FormatLevelTime(v.hiddenObjectTime));
            line("Accuracy", FormatAccuracy(v.accuracy));
            line("AccuracyBonus", std::to_string(v.accuracyBonus));
            line("StatScore", gained);
            break;
        default:
            // An unknown type gets no rows at all, not even the total.
            return lines;
    }
    lines.push_back({"TotalScore", total, StatEntry::TOTAL});
    const bool hiddenObject = levelType == GameStatistics::TYPE_ISPY || levelType == GameStatistics::TYPE_BONUS_QUEST;
    // Key and value stay empty on purpose: BuildLines recognises the kind and fetches the wording
    // itself.
    if (hiddenObject && v.outstandingAccuracy) lines.push_back({"", "", StatEntry::OUTSTANDING});
    return lines;
}

// Copies the values out of the game state at the moment of the call. Start takes them once, so
// later score changes do not alter rows already built.
LevelEndValues CurrentLevelEndValues(int levelType) {
    LevelEndValues v;
    v.tiles = gameInfo.GetTiles();
    v.matches = gameInfo.GetNumMatches();
    v.pieces = gameInfo.GetPieces();
    v.timeBonus = gameInfo.GetMatch3Counter();
    v.lastScore = gameInfo.GetLastScore();
    v.score = gameInfo.getScore();
    v.levelTime = gameInfo.getLevelTime();
    v.artefactsPlaced = gameInfo.artefactsPlaced;
    const bool hiddenObject = levelType == GameStatistics::TYPE_ISPY || levelType == GameStatistics::TYPE_BONUS_QUEST;
    if (hiddenObject) {
        // A player without a hidden-object record shows zeros rather than nothing.
        if (const ISpyStat* stat = gameInfo.GetISpyStat()) {
            v.hiddenObjectTime = stat->GetLevelTime();
            v.accuracy = stat->GetAccuracy();
            v.accuracyBonus = stat->GetAccuracyBonus();
            v.outstandingAccuracy = stat->IsOutstandingAccuracy();
        }
    }
    return v;
}

}  // namespace Menus

using namespace Menus;

namespace {

// Key codes as the "KeyPress" message carries them in its text; AcceptMessage parses and compares
// them.
const int kKeyEnter = -13;
const int kKeyEscape = -27;
const int kKeyUp = -38;
const int kKeyDown = -40;
// The tip can use the text items "Tip1" to "Tip6"; longer tips are cut to these.
const int kTipLines = 6;
// Once in place the panel stands this far left of and above its shadow.
const int kShadowShift = 16;

// A picture centred on the current origin, at its own size.
void DrawCentred(RectangleTexture* texture) {
    if (!texture) return;
    Texture::Bind(texture);
    // Centred by the image size but drawn at the texture size, as the texture may be larger than
    // the picture it holds.
    TheRenderDevice().DrawTexturedQuad(-texture->_imageWidth / 2, -texture->_imageHeight / 2,
                                       texture->_textureWidth, texture->_textureHeight);
}

// The shadow of a picture drawn as DrawCentred draws it, where the picture itself, shifted by (-shift,
// +shift), does not stand over it: the blending under the picture's middle would be hidden. The middle is
// the picture inset by its corners' rounding, which the statistics windows fill opaque.
void DrawShadowRim(RectangleTexture* texture, int shift) {
    if (!texture) return;
    constexpr int kCorner = 18;
    Texture::Bind(texture);
    const int x = -texture->_imageWidth / 2, y = -texture->_imageHeight / 2;
    // The last four numbers bound the area left out. For a 400 by 300 picture and a shift of 16 it
    // runs from -198 to 166 across and from -116 to 148 upwards.
    TheRenderDevice().DrawTexturedQuadAround(float(x), float(y), float(texture->_textureWidth),
                                             float(texture->_textureHeight), float(x + kCorner - shift),
                                             float(y + kCorner + shift), float(x + texture->_imageWidth - kCorner - shift),
                                             float(y + texture->_imageHeight - kCorner + shift));
}

}  // namespace

GameStatistics::GameStatistics(const std::string& name, const TiXmlElement* element) : Widget(name) {
    _x = 500;
    _y = 300;
    _backgroundStandard = FindLinearTexture("#WINDOW_STAT7");
    _backgroundRelaxed = FindLinearTexture("#WINDOW_STAT_RELAXED");
    _background = _backgroundStandard;
    if (const TiXmlElement* constants = element ? element->FirstChildElement("Constants") : nullptr) {
        ReadXmlCoordinateAttribute(constants, _captionX, "staticText");
        ReadXmlCoordinateAttribute(constants, _valueX, "number");
        ReadXmlCoordinateAttribute(constants, _captionPosDefault.y, "yCaption");
        // The default is kept apart from the position in use so that SetLevelType can go back to
        // it.
        _captionPos = _captionPosDefault;
    }
    _buttonOk = new HandButtonSimple("Ok", this, FindTexture("#OptionsOkNormal"), FindTexture("#OptionsOkActive"),
                                     FindTexture("#OptionsOkPressed"), _okPos.x, _okPos.y);
    _buttons.Add(_buttonOk);

    Xml::TiXmlDocument doc;
    const bool isLoaded = LoadXmlDocument("TextWithEffects.xml", doc) && doc.RootElement();
    AssertOnce(isLoaded, "TextWithEffects.xml", "TextWithEffects.xml");
    // If the file fails to load, the failure is reported and the panel goes on without these
    // texts.
    if (isLoaded) _textEffects.Load(doc.RootElement()->FirstChildElement("Text"));
    _textEffects.SetContainer(&_textEffectsContainer);
    _textEffects.ShowAll();
    _caption = GetStringResource("Statistics");
    _tipTitle = GetStringResource("Tip");
}

GameStatistics::~GameStatistics() {
    // The flames ride in the container: forget them before it lets them go.
    _textEffects.ResetAll();
}

bool GameStatistics::OkButtonVisible() const { return _buttonOk && _buttonOk->IsEnabled(); }

void GameStatistics::SetLevelType(const std::string& type) {
    // Set before the type is examined, so even an unknown type moves the panel here.
    _panelPos = Point(523, 300);
    if (type == "TYPE_MATCH3") {
        _levelType = TYPE_MATCH3;
    } else if (type == "TYPE_MATCH3_RELAXED") {
        _levelType = TYPE_MATCH3_RELAXED;
    } else if (type == "TYPE_ISPY") {
        _levelType = TYPE_ISPY;
    } else if (type == "TYPE_BONUS_QUEST") {
        _levelType = TYPE_BONUS_QUEST;
        Assert(_buttonOk != NULL);
    } else {
        AssertOnceAbout(false, "GameStatistics level type", type, "GameStatistics: level type \"" + type + "\"");
        // The former type, background and tip position stay in force.
        return;
    }
    const bool relaxed = _levelType == TYPE_MATCH3_RELAXED;
    _background = relaxed ? _backgroundRelaxed : _backgroundStandard;
    _tipPos = relaxed ? _tipPosRelaxed : _tipPosStandard;
    _captionPos = _captionPosDefault;
}

void GameStatistics::AcceptMessage(const Message& message) {
    const std::string& what = message.publisher;
    if (what == "SetBonusLevel") {
        // Replaces whatever type was set before, but not the background or the tip position, which
        // SetLevelType alone chooses. It has to come before "Start" to affect the rows.
        _levelType = message.integerParam > 0 ? TYPE_MATCH3_BONUS : TYPE_MATCH3;
    } else if (what == "SetLevelType") {
        SetLevelType(message.data);
    } else if (what == "InitView") {
        _buttons.HideButton("Ok");
    } else if (what == "Start") {
        Start();
    } else if (what == "KeyPress") {
        const int key = Int::Parse(message.data);
        if (key == kKeyEnter || key == kKeyEscape) {
            Ok();
        } else if (key == kKeyUp) {
            // The arrow keys change the tilt that BuildLines gives the outstanding row, so the
            // effect shows from the next "Start" on.
            _outstandingTilt += 10.0f;
        } else if (key == kKeyDown) {
            _outstandingTilt -= 10.0f;
        }
    } else {
        AssertOnceAbout(false, "GameStatistics message", what, "GameStatistics: message \"" + what + "\"");
    }
}

void GameStatistics::Start() {
    // FastForward switches the effects off and nothing else switches them on again, so each new
    // show has to do it here.
    _effectsEnabled = true;
    _okShown = false;
    _buttons.HideButton("Ok");
    // BuildLines only appends; without this a second "Start" would show the old rows too.
    _lines.clear();
    BuildLines();
    LayOutTip();
    _textEffects.ResetAll();
}

void GameStatistics::BuildLines() {
    const std::vector<StatEntry> entries = StatEntries(_levelType, CurrentLevelEndValues(_levelType));
    const bool match3 = _levelType == TYPE_MATCH3 || _levelType == TYPE_MATCH3_BONUS || _levelType == TYPE_MATCH3_RELAXED;
    // One row serves as a running template: each pass changes some fields and pushes a copy, so
    // anything not set again carries over from the row above. A new field that should differ
    // between kinds has to be reset in the branches below.
    StatLine line;
    line.captionX = _captionX;
    line.captionY = _levelType == TYPE_MATCH3_RELAXED ? 129 : 161;
    line.valueX = float(_valueX);
    line.valueY = _levelType == TYPE_MATCH3_RELAXED ? 128.0f : 160.0f;
    line.tilt = RandomFloat(-30.0f, 30.0f);
    // Drawn once, so all ordinary rows jolt the panel equally deep, while the tilt is drawn anew
    // for each.
    line.pulseDepth = RandomFloat(0.15f, 0.2f);
    line.valueFont = _valueFont;
    line.sound = "StatValue";
    for (size_t i = 0; i < entries.size(); ++i) {
        const StatEntry& entry = entries[i];
        // The first row keeps the starting position and the default delay and growth.
        if (entry.kind == StatEntry::ORDINARY && i > 0) {
            // The first gap is one unit smaller for match-3 captions: they stand at 161, 130, 98
            // while the values stand at 160, 128, 96.
            line.captionY -= (i == 1 && match3) ? 31 : 32;
            line.valueY -= 32.0f;
            line.delay += 0.4f;
            line.tilt = RandomFloat(-30.0f, 30.0f);
            line.grow = 1.5f;
        } else if (entry.kind == StatEntry::TOTAL) {
            line.captionY -= 32;
            line.valueY -= 32.0f;
            // The total waits 1.2 s after the row before it instead of 0.4 s.
            line.delay += 0.4f + 0.8f;
            // DrawValue multiplies the tilt by the extra size, so a hidden-object total starts at
            // -90 * 2 = -180 and the others at -130 * 1.5 = -195.
            line.tilt = _levelType == TYPE_ISPY ? -90.0f : -130.0f;
            line.grow = _levelType == TYPE_ISPY ? 2.0f : 1.5f;
            line.pulseDepth = _levelType == TYPE_ISPY ? 0.8f : 0.6f;
            line.flightSpeed = 2.0f;
            line.valueFont = _totalFont;
            line.sound = "StatTotalScore";
            line.effect = "StatBoomTotal";
        } else if (entry.kind == StatEntry::OUTSTANDING) {
            line.captionY -= 32;
            line.valueY -= 32.0f;
            line.delay += 0.4f + 1.2f;
            line.tilt = _outstandingTilt;
            line.valueX = 0.0f;
            line.sound = "stat_outstanding_accuracy";
            // The template still holds the total's burst; cleared, this row lands without one. The
            // pulse depth of the total is kept.
            line.effect.clear();
            line.valueFont = _outstandingFont;
            line.grow = 2.5f;
            line.flightSpeed = 2.0f;
        }
        line.caption = entry.captionKey.empty() ? std::string() : GetStringResource(entry.captionKey);
        line.value = entry.kind == StatEntry::OUTSTANDING ? GetStringResource("OutstandingAccuracy") : entry.value;
        _lines.push_back(line);
    }
}

void GameStatistics::LayOutTip() {
    const int n = gameInfo.GetLevelEndTipNumber() + (_levelType == TYPE_BONUS_QUEST ? 1 : 0);
    // The bonus quest uses the tip one number further on. A missing text counts as zero lines,
    // which hides every tip item.
    const Text* tip = GetTextResource("Tip" + std::to_string(n));
    const int count = tip ? static_cast<int>(tip->Lines().size()) : 0;
    // Longer tips begin higher: three lines put the title at 4 * 3 - 24 = -12 from the base, six
    // lines at 0.
    const int top = _tipBaseY + 4 * count - 24 + _tipPos.y;
    _textEffects.GetItem("TipCaption").y = float(top);
    for (int k = 1; k <= kTipLines; ++k) {
        TextWithEffectsItem& item = _textEffects.GetItem("Tip" + std::to_string(k));
        item.container = &_textEffectsContainer;
        item.visible = k <= count;
        // Also guards the next step: tip may be null, but then no item is visible and it is not
        // reached.
        if (!item.visible) continue;
        item.SetText(tip->GetLineText(size_t(k - 1)));
        // With the title at 100 the lines stand at 75, 60, 45 and so on.
        item.y = float(top - 25 - 15 * (k - 1));
    }
    _textEffects.GetItem("TipCaption").container = &_textEffectsContainer;
}

void GameStatistics::FastForward() {
    _effectsEnabled = false;
    // A row needs separate updates for its delay and its flight, so one big step would not land
    // it. Ten steps of 10 s leave room for both and for the glow, and a step this long also keeps
    // the landing sounds silent.
    for (int i = 0; i < 10; ++i) Update(10.0f);
}

void GameStatistics::Ok() {
    if (!_okShown) {
        // The first press only completes the show; it takes another to send "Ok".
        FastForward();
        return;
    }
    Core::messageManager.putMessage(Message("Ok", "press"));
}

bool GameStatistics::MouseDown(const Point& p) {
    if (!_okShown) {
        FastForward();
    } else {
        // Ok came up under a pointer that has not moved since (the hurrying click is often on Ok's spot), and a
        // button takes only a press it saw the pointer arrive for.
        _buttons.MouseMove(p);
    }
    _buttons.MouseDown(p);
    // The press is taken here in either case and does not go on to widgets below.
    return true;
}

void GameStatistics::MouseUp(const Point& p) { _buttons.MouseUp(p); }

void GameStatistics::MouseMove(const Point& p) { _buttons.MouseMove(p); }

void GameStatistics::Update(float dt) {
    Widget::Update(dt);
    _textEffects.UpdateAll(dt);
    // _okShown latches, so the button is shown once per "Start". Rows still in flight do not hold
    // it back.
    if (_textEffects.AllShown() && !_okShown) {
        _buttons.ShowButton("Ok");
        _okShown = true;
    }
    for (HandButton* button : _buttons.Buttons()) button->Update(dt);
    for (StatLine& line : _lines) {
        if (line.state == 0) {
            // What the last step takes beyond zero is dropped; the flight begins with the next
            // update.
            if (line.delay > 0.0f) {
                line.delay -= dt;
                continue;
            }
            line.flight += line.flightSpeed * dt;
            if (line.flight < 1.0f) continue;
            line.state = 1;
            // All rows share one pulse, so a landing during an earlier pulse starts it afresh.
            _pulseTime = 0.0f;
            // Has to be read before the flight speed is zeroed below. A speed of 2 gives 4 per
            // second, a jolt of a quarter second.
            _pulseSpeed = 2.0f * line.flightSpeed;
            _pulseCurve.Clear();
            // The panel dips, half recovers and returns: a depth of 0.8 gives the keys 1, 0.2,
            // 0.6, 1.
            for (float key : {1.0f, 1.0f - line.pulseDepth, 1.0f - line.pulseDepth / 2.0f, 1.0f}) _pulseCurve.addKey(key);
            _pulseCurve.CalculateGradient(false);
            if (_effectsEnabled && !line.effect.empty()) {
                if (ParticleEffect* boom = _boomEffects.AddEffect(line.effect)) {
                    // Row positions count from the panel's centre, but the bursts are drawn
                    // outside the panel's matrix and need the panel position added.
                    boom->posX = float(_panelPos.x) + line.valueX - 7.0f;
                    boom->posY = float(_panelPos.y) + line.valueY + 8.0f;
                    boom->Reset();
                }
            }
            // Only ordinary frames sound; the 10 s steps of FastForward would otherwise play every
            // remaining row at once.
            if (dt < 1.0f) Sound::soundSystem.PlaySample(line.sound);
            line.flight = 1.0f;
            line.flightSpeed = 0.0f;
        } else {
            // Stops at 1, where the sine in DrawValue is back at zero and the glow has gone out.
            line.glow = std::min(1.0f, line.glow + line.glowSpeed * dt);
        }
    }
    _pulseTime += _pulseSpeed * dt;
    // Going back to time 0 rests on the curve's first key, which is 1, until the next landing.
    if (_pulseTime >= 1.0f) _pulseTime = _pulseSpeed = 0.0f;
    // Before the first landing the curve has no sectors to read, and the panel simply stands in
    // place.
    _appear = _pulseCurve.getSectors() > 0 ? _pulseCurve.getGlobalFrame(_pulseTime) : 1.0f;
}

void GameStatistics::DrawValue(const StatLine& line) {
    RenderDevice& device = TheRenderDevice();
    const float pi = 3.14159265f;
    // The value starts large and shrinks to its own size: with a growth of 1.5 the factor is 2.5
    // at flight 0, about 2.06 at 0.5 and 1 on landing. Shift and tilt use k - 1, so both vanish
    // with it.
    const float k = 1.0f + line.grow * std::cos(line.flight * pi / 2.0f);
    device.PushMatrix();
    device.Translate(line.valueX - 4.0f * (k - 1.0f), line.valueY + 4.0f * (k - 1.0f), 1.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), line.tilt * (k - 1.0f));
    device.ScaleUniform(k);
    // Rows still waiting have flight 0 and are therefore drawn fully transparent.
    device.PushAlpha(std::clamp(line.flight, 0.0f, 1.0f));
    device.PushColor(line.colour);
    device.BindFont(line.valueFont);
    device.DrawString(0, 0, line.value, 1.0f, true, 2);
    if (line.state == 1) {
        // sin(pi) comes out a hair below 0: the landed glow ends at 0, not at a rounding error under it.
        float alpha = std::sin(line.glow * pi);
        if (alpha < 0.0f && alpha > -1e-5f) alpha = 0.0f;
        AssertOnce(0 <= alpha && alpha <= 1, "GameStatistics glow", line.caption);
        device.SetBlendMode(RenderDevice::BLEND_ADD);
        // The additive copy swells most at half glow: m = 1.1 makes it 1.1 times as wide and 1.2
        // times as high, moved down by 1.6 to stay over the text.
        const float m = 1.0f + 0.1f * std::sin(line.glow * pi);
        device.PushMatrix();
        device.Translate(0.0f, -16.0f * (m - 1.0f), 0.0f);
        device.Scale(m, 2.0f * m - 1.0f, 1.0f);
        device.PushAlpha(std::clamp(alpha, 0.0f, 1.0f));
        device.DrawString(0, 0, line.value, 1.0f, true, 2);
        device.PopAlpha();
        device.PopMatrix();
        // The blend mode is set, not pushed, so it has to be put back by hand for whatever is
        // drawn next.
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    }
    device.PopColor();
    device.PopAlpha();
    device.PopMatrix();
}

void GameStatistics::Draw() {
    RenderDevice& device = TheRenderDevice();
    const float a = _appear;
    device.PushColor(_color);
    AssertOnce(_background != NULL, "GameStatistics background", _name);
    // Once in place the panel stands opaque over all of its shadow but a rim.
    const bool standing = a == 1.0f && (device.GetCurrentColor() >> 24) == 0xFF;
    // The shadow, a little below and right of the panel.
    device.PushMatrix();
    device.Translate(float(_panelPos.x) + 8.0f * a, float(_panelPos.y) - 8.0f * a, 0.0f);
    device.ScaleUniform(1.0f - 0.08f * (1.0f - a));
    // The shadow is darkest at the bottom of the jolt: a = 0.5 gives 255 - 87 = 168, and at rest
    // it is 80.
    device.PushColor(Color(0, 0, 0, a <= 0.0f ? 255 : a >= 1.0f ? 80 : 255 - TruncateToInt(175.0 * a)));
    if (standing) {
        DrawShadowRim(_background, kShadowShift);
    } else {
        DrawCentred(_background);
    }
    device.PopColor();
    device.PopMatrix();

    const float panelScale = 1.0f - 0.05f * (1.0f - a);
    device.PushMatrix();
    device.Translate(float(_panelPos.x) - 8.0f * a, float(_panelPos.y) + 8.0f * a, 0.0f);
    device.ScaleUniform(panelScale);
    DrawCentred(_background);
    device.BindFont("NamePanel");
    device.DrawString(_captionPos.x, _captionPos.y, _caption, 1.0f, false, 2);
    device.DrawString(_tipPos.x, _tipPos.y, _tipTitle, 1.0f, false, 2);
    for (const StatLine& line : _lines) {
        // The outstanding row has no caption; its text is drawn as a value.
        if (line.caption.empty()) continue;
        device.BindFont(line.captionFont);
        device.DrawString(line.captionX, line.captionY, line.caption, 1.0f, true, 0);
    }
    _buttons.Draw(_panelPos, 1.0f - 0.08f * (1.0f - a));
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(float(_panelPos.x) - 8.0f * a, float(_panelPos.y) + 8.0f * a, 0.0f);
    device.ScaleUniform(panelScale);
    for (const StatLine& line : _lines) {
        // Landed values use the panel's own shift and scale, so they shake along with it.
        if (line.state == 1) DrawValue(line);
    }
    device.PopMatrix();

    device.PushMatrix();
    // Rows in flight use the resting offset without scale, so another row's landing does not jerk
    // them. At _appear = 1 both places agree, and a landing row does not jump.
    device.Translate(float(_panelPos.x) - 8.0f, float(_panelPos.y) + 8.0f, 0.0f);
    for (const StatLine& line : _lines) {
        if (line.state == 0) DrawValue(line);
    }
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(float(_panelPos.x), float(_panelPos.y) - 230.0f, 0.0f);
    // The container goes first, which puts what it holds behind the tip's letters.
    _textEffectsContainer.Draw();
    _textEffects.DrawAll(Point(0, 5));
    device.PopMatrix();

    // Drawn last to lie over panel and text, but still under the widget's colour, which is popped
    // only afterwards.
    _boomEffects.Draw();
    device.PopColor();
}
