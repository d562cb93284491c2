/*
 * Loads the Pantheon's carved stones from XML, then animates, draws and hit-tests them, breaks
 * them into fragments and fades copies of them. Read must come first, as it loads the pictures and
 * resets all timers and flags. The broken flag is the main switch: StartCrumble sets it, Update
 * then runs the timers and fragments, and Draw turns those timers into opacities. ShowDust and
 * DrawFragments give a second path that shows dust and fragments without breaking the stone.
 * MouseMove tests against the rectangle stored by the last Draw, so a stone has to be drawn before
 * it can be hovered correctly.
 */
#include "map/FonStone.h"

#include <algorithm>
#include <cmath>

#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/Log.h"
#include "fx/EffectsContainer.h"
#include "map/CountryLights.h"
#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "sound/SoundSystem.h"
#include "ui/TextResources.h"

using namespace Country;

namespace {

constexpr float kPi = 3.14159265f;
// Where the middle symbol of the Zeus stone sits, whatever the stone's own place.
const Point kMiddleSymbolPosition(280, 535);
constexpr float kHoverFade = 0.3f;

// A stone's or fragment's picture: linear filtering and clamped addressing, shared by every user.
RectangleTexture* StoneTexture(const Xml::TiXmlElement* elem, const char* attribute) {
    return CountryTexture(StringAttr(elem, attribute), true);
}

void DrawAt(const RectangleTexture* texture, const Point& p) {
    Menus::DrawPictureAt(texture, static_cast<float>(p.x), static_cast<float>(p.y));
}

}  // namespace

// ---- fragments ----

void FonStonePiece::Read(const Xml::TiXmlElement* elem) {
    texture = StoneTexture(elem, "tex");
    maxTime = FloatAttr(elem, "MAX_TIME");
    scale = FloatAttr(elem, "scale");
    alpha = FloatAttr(elem, "alpha");
    rotation = FloatAttr(elem, "rotation");
    position = ChildPoint(elem, "Position");
    toPosition = ChildPoint(elem, "ToPosition");
    time = 0.0f;
    state = Appear;
}

// Time restarts with each state. Appear stops at 1, where Swing gives practically no offset or
// turn, so the fragment comes to rest until StartCrumble sets Shake. Shake lasts one second and
// passes to Fall by itself. Fall lets time grow without limit, and Draw caps it against maxTime.
void FonStonePiece::Update(float dt) {
    switch (state) {
    case Appear:
        time = std::min(time + dt, 1.0f);
        break;
    case Shake:
        time += dt;
        if (time > 1.0f) {
            state = Fall;
            time = 0.0f;
        }
        break;
    default:
        time += dt;
        break;
    }
}

// Both states turn with sin(20 pi t), ten swings a second, under sin(pi t), which is 0 at t = 0
// and t = 1, so the motion starts and ends without a jump. The factor (t + 0.2) makes the later
// swings stronger than the early ones.
void FonStonePiece::Swing(float& offset, float& angle) const {
    const float t = time;
    if (state == Appear) {
        // The squared sine rises to 0.15 at t = 0.4 and is back at 0 at t = 0.8, so the cut to 0
        // after that does not show.
        const float s = std::sin(t / 0.8f * kPi);
        offset = t <= 0.8f ? 0.15f * s * s : 0.0f;
        angle = std::sin(20.0f * kPi * t) * 0.5f * std::sin(kPi * t) * (t + 0.2f);
    } else {
        // The offset climbs to 8 * sin(0.35 pi), about 7.13, at t = 0.7. The next branch starts
        // its return from the same value, so 0.7 and 0.35 must change together or the fragment
        // jumps.
        if (t <= 0.7f)
            offset = 8.0f * std::sin(t * kPi / 2.0f);
        else if (t <= 1.0f)
            offset = lerp<float>(0.0f, 8.0f * std::sin(0.35f * kPi), ease((1.0f - t) / 0.3f, 0.0f, 1.0f));
        else
            offset = 0.0f;
        angle = std::sin(20.0f * kPi * t) * 1.5f * std::sin(kPi * t) * (t + 0.2f);
    }
}

void FonStonePiece::Draw() const {
    if (!texture) return;
    RenderDevice& device = TheRenderDevice();
    const float w = static_cast<float>(texture->_imageWidth);
    const float h = static_cast<float>(texture->_imageHeight);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    if (state != Fall) {
        // The fragment's position, taken as a vector from the origin, gives the direction of the
        // offset: (300, 400) has length 500 and gives (0.6, 0.8). A fragment at (0, 0) has no
        // direction, so it only turns, and the test avoids a division by zero.
        const float length = std::sqrt(static_cast<float>(position.x) * position.x +
                                       static_cast<float>(position.y) * position.y);
        const float dx = length > 0.0f ? position.x / length : 0.0f;
        const float dy = length > 0.0f ? position.y / length : 0.0f;
        float a = 0.0f, angle = 0.0f;
        Swing(a, angle);
        device.PushMatrix();
        device.Translate(a * dx, a * dy, 0.0f);
        // The fragment swings about the point (w/2, h/2) of the drawing space, its position applied inside.
        device.Translate(w / 2.0f, h / 2.0f, 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle);
        device.Translate(-w / 2.0f, -h / 2.0f, 0.0f);
        device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
        DrawAt(texture, Point());
        device.PopMatrix();
        return;
    }
    // Share of the fall done, 0 to 1. With a maxTime of 0 or less the fragment is at its end point
    // at once, and after maxTime it stays there with its final scale, turn and opacity.
    const float f = maxTime > 0.0f ? std::clamp(time / maxTime, 0.0f, 1.0f) : 1.0f;
    device.PushAlpha(std::clamp(lerp<float>(1.0f, alpha, f), 0.0f, 1.0f));
    device.PushMatrix();
    device.Translate(lerp<float>(static_cast<float>(position.x), static_cast<float>(toPosition.x), f),
                     lerp<float>(static_cast<float>(position.y), static_cast<float>(toPosition.y), f), 0.0f);
    // Unlike the shake above, the fall turns and scales about the picture's own centre, because
    // the position is applied outside these steps.
    device.Translate(w / 2.0f, h / 2.0f, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), lerp<float>(0.0f, rotation, f));
    const float s = lerp<float>(1.0f, scale, f);
    device.Scale(s, s, 1.0f);
    device.Translate(-w / 2.0f, -h / 2.0f, 0.0f);
    DrawAt(texture, Point());
    device.PopMatrix();
    device.PopAlpha();
}

// ---- stones ----

FonStone::FonStone() : effects(std::make_unique<EffectsContainer>()) {}
// These are defaulted here and not in the header because unique_ptr needs the complete
// EffectsContainer to destroy it, and the header only declares that class. A stone can be moved
// but not copied, and a moved-from stone has no effects, so it must not be drawn or crumbled.
FonStone::FonStone(FonStone&&) noexcept = default;
FonStone& FonStone::operator=(FonStone&&) noexcept = default;
FonStone::~FonStone() = default;

// The length test also keeps substr from throwing on an id shorter than the prefix. An
// 18-character id ending in "Zeus" gives "Zeus", the name that Read and DrawSymbol compare with.
std::string FonStone::NameFromTextureId(const std::string& id) {
    return id.size() > kNamePrefixLength ? id.substr(kNamePrefixLength) : std::string();
}

// Reverses the direction of the turn and brings an input of 0..360 into -180..180: 90 gives 270
// and then -90, while 350 gives 10.
float FonStone::ElementRotation(float rotation) {
    float r = 360.0f - rotation;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

// A glow of 0.5 or less adds nothing, the resting glow of 1 gives 0.3, and full strength is
// reached at about 2.17.
float FonStone::GlowAlpha(float glow) { return std::clamp((glow - 0.5f) * 0.6f, 0.0f, 1.0f); }

FPoint FonStone::Centre() const {
    const float w = texture ? static_cast<float>(texture->_imageWidth) : 0.0f;
    const float h = texture ? static_cast<float>(texture->_imageHeight) : 0.0f;
    return FPoint(position.x + w / 2.0f, position.y + h / 2.0f);
}

// A null element leaves the stone as it was. Otherwise the run-time state is reset too, so a stone
// that is read again starts whole, unhovered and with its symbol visible.
void FonStone::Read(const Xml::TiXmlElement* elem) {
    if (!elem) return;
    const std::string textureId = StringAttr(elem, "texture");
    name = NameFromTextureId(textureId);
    texture = CountryTexture(textureId, true);
    const std::string overId = StringAttr(elem, "textureOver");
    textureOver = overId.empty() ? nullptr : CountryTexture(overId, true);
    if (textureOver) positionOver = ChildPoint(elem, "positionOver");
    symbolTexture = StoneTexture(elem, "texSimvol");
    middleSymbolTexture = name == "Zeus" ? CountryTexture("#PhanteonSimvolMiddle", true) : nullptr;
    elementTexture = StoneTexture(elem, "texElement");
    fallTextureName = StringAttr(elem, "texFall");
    scrollTexture = StoneTexture(elem, "texScroll");
    const std::string textId = StringAttr(elem, "text");
    text = textId.empty() ? nullptr : GetTextResource(textId);
    soundName = StringAttr(elem, "soundName");
    position = ChildPoint(elem, "position");
    symbolPosition = ChildPoint(elem, "posSimvol");
    elementPosition = ChildPoint(elem, "posElement");
    const Xml::TiXmlElement* full = elem->FirstChildElement("ElementFullParam");
    // Limited before the cast, since converting a float outside int's range is undefined: 3e9
    // becomes 1000000.
    elementX = static_cast<int>(std::clamp(FloatAttr(full, "x"), -1.0e6f, 1.0e6f));
    elementY = static_cast<int>(std::clamp(FloatAttr(full, "y"), -1.0e6f, 1.0e6f));
    elementRotation = ElementRotation(FloatAttr(full, "rotation"));
    elementWidth = FloatAttr(full, "width");
    number = IntAttr(elem, "Number");

    hovered = false;
    symbolAlpha = 255.0f;
    symbolFading = false;
    glow = 1.0f;
    fragmentAlpha = 1.0f;
    breakTimer = 0.0f;
    fallTimer = 0.0f;
    broken = false;
    falling = false;
    symbolVisible = true;

    // The fragments are "Section" records inside an outer element that is also called "Section".
    Menus::ReadRecords(elem->FirstChildElement("Section"), "Section", pieces);
}

void FonStone::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonStone>& list) {
    Menus::ReadRecords(outer, "Stone", list);
}

void FonStone::Update(float dt) {
    // Runs after ShowDust has lowered fragmentAlpha. It rises by 1 a second, so from 0 the
    // fragments take one second to become opaque, and they tremble only during that time unless
    // the stone is broken.
    if (fragmentAlpha < 1.0f) {
        fragmentAlpha = std::min(fragmentAlpha + dt, 1.0f);
        for (FonStonePiece& piece : pieces) piece.Update(dt);
    }
    if (broken) {
        breakTimer += dt;
        for (FonStonePiece& piece : pieces) piece.Update(dt);
        if (falling) fallTimer += dt;
    }
}

void FonStone::Draw() {
    RenderDevice& device = TheRenderDevice();
    // On a broken stone the element and highlight stay invisible until falling is set, then fade
    // in over half a second: a fallTimer of 0.25 gives sin(pi / 4), about 0.71. An unbroken stone
    // ignores this value.
    const float elementAlpha = falling ? std::sin(std::min(fallTimer * 2.0f, 1.0f) * kPi / 2.0f) : 0.0f;
    auto drawElementAndOver = [&]() {
        if (broken) device.PushAlpha(std::clamp(elementAlpha, 0.0f, 1.0f));
        DrawAt(elementTexture, elementPosition);
        DrawAt(textureOver, positionOver);
        if (broken) device.PopAlpha();
    };
    // The stone picture fades back in over 4 seconds after the break.
    if (broken) device.PushAlpha(std::clamp(std::sin(std::min(breakTimer * 0.25f, 1.0f) * kPi / 2.0f), 0.0f, 1.0f));
    DrawAt(texture, position);
    drawElementAndOver();

    // The same pictures are drawn again additively to brighten the stone by its glow. Normal
    // blending has to be restored, or whatever is drawn next would be added as well.
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.PushAlpha(GlowAlpha(glow));
    DrawAt(texture, position);
    drawElementAndOver();
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);

    // Without a texture the rectangle is empty, so MouseMove can never find the mouse inside it.
    hitRect = Rect(position.x, position.y, texture ? texture->_imageWidth : 0, texture ? texture->_imageHeight : 0);
    if (broken) {
        // Matches the push made above under the same flag, so broken must not change during Draw.
        // Dust and fragments come after the pop to stay out of the stone's own fade-in.
        device.PopAlpha();
        effects->Draw();
        for (const FonStonePiece& piece : pieces) piece.Draw();
    }
}

void FonStone::DrawFragments() {
    RenderDevice& device = TheRenderDevice();
    // ShowDust stores its argument unchecked, so the value is brought into range here before it is
    // used.
    fragmentAlpha = std::clamp(fragmentAlpha, 0.0f, 1.0f);
    device.PushAlpha(fragmentAlpha);
    for (const FonStonePiece& piece : pieces) piece.Draw();
    effects->Draw();
    device.PopAlpha();
}

void FonStone::DrawSymbol() const {
    if (!symbolVisible) return;
    RenderDevice& device = TheRenderDevice();
    const float a = symbolAlpha / 255.0f;
    // symbolAlpha counts only while symbolFading is set; otherwise the symbol is drawn at full
    // opacity whatever the field holds.
    if (symbolFading) {
        AssertOnce(0 <= a && a <= 1, "stone symbol fade", name);
        device.PushAlpha(std::clamp(a, 0.0f, 1.0f));
    }
    auto drawSymbols = [&]() {
        if (name == "Zeus") DrawAt(middleSymbolTexture, kMiddleSymbolPosition);
        DrawAt(symbolTexture, symbolPosition);
    };
    drawSymbols();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.PushAlpha(GlowAlpha(glow));
    drawSymbols();
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    if (symbolFading) device.PopAlpha();
}

// Entered and Left are each answered once per visit, with Still and Outside in between. The cheap
// rectangle test comes first, so the picture is only asked about points within its bounds; its
// right and bottom edges are excluded, so a width of 100 at x 50 covers 50 to 149.
int FonStone::MouseMove(const Point& mouse, bool disabled) {
    const bool inside = hitRect.x <= mouse.x && mouse.x < hitRect.x + hitRect.width && hitRect.y <= mouse.y &&
                        mouse.y < hitRect.y + hitRect.height;
    if (!disabled && inside && Menus::PictureSolidAt(texture, Point(mouse.x - position.x, mouse.y - position.y))) {
        if (hovered) return Still;
        Sound::soundSystem.FadeInTrack(soundName, kHoverFade, true);
        hovered = true;
        return Entered;
    }
    if (!disabled && hovered) {
        Sound::soundSystem.FadeOutTrack(soundName, kHoverFade);
        hovered = false;
        return Left;
    }
    // A stone that loses the mouse to an earlier one fades its track out but answers Outside, not
    // Left, so the caller gets no Left for it.
    if (disabled && hovered) Sound::soundSystem.FadeOutTrack(soundName, kHoverFade);
    hovered = false;
    return Outside;
}

// Falls by 100 a second, so a full 255 takes 2.55 seconds. Setting exactly 0 at the end makes the
// first test stop later calls, which is why true comes only once.
bool FonStone::UpdateSymbolFade(float dt) {
    if (symbolAlpha == 0.0f || !symbolFading) return false;
    symbolAlpha -= 100.0f * dt;
    if (symbolAlpha <= 0.0f) {
        symbolAlpha = 0.0f;
        return true;
    }
    return false;
}

// Puts every fragment into Shake from time 0, wherever its tremble had got to. Setting broken
// makes Update advance the fragments and Draw show them.
void FonStone::StartCrumble() {
    for (FonStonePiece& piece : pieces) {
        piece.time = 0.0f;
        piece.state = FonStonePiece::Shake;
    }
    const FPoint c = Centre();
    StartEffectAt(*effects, "DustStone", c._x, c._y);
    broken = true;
}

// An alpha below 1 also starts the fade-in and tremble in Update; with 1 or more only the dust
// starts.
void FonStone::ShowDust(float alpha) {
    fragmentAlpha = alpha;
    const FPoint c = Centre();
    StartEffectAt(*effects, "DustStone", c._x, c._y);
}

// ---- intro copies ----

FonIntroStone::FonIntroStone(const FonStone& stone, float pause)
    : texture(stone.texture),
      textureOver(stone.textureOver),
      symbolTexture(stone.symbolTexture),
      elementTexture(stone.elementTexture),
      position(stone.position),
      positionOver(stone.positionOver),
      symbolPosition(stone.symbolPosition),
      elementPosition(stone.elementPosition),
      progress(pause) {}

// Runs in three phases chosen by progress. A start of -2 waits two seconds, then 0 to 1 takes
// about 1.1 seconds, and from 1 on the copy fades while progress creeps to its limit of 2. Draw
// looks only at alpha, so the copy is fully opaque through the first two phases.
void FonIntroStone::Update(float dt) {
    if (symbolFading) symbolAlpha = std::max(symbolAlpha - 40.0f * dt, 0.0f);
    if (progress < 0.0f) {
        progress += dt;
    } else if (progress < 1.0f) {
        progress += 0.9f * dt;
    } else {
        if (fadeTime != 0.0f) {
            fadeTime = std::max(fadeTime - dt, 0.0f);
            // Goes from 1 to 0 over 1.5 seconds, slowly at first: with 0.75 seconds left alpha is
            // still about 0.71. The divisor must equal fadeTime's starting value, or the fade
            // would begin with a jump.
            alpha = std::sin(fadeTime / 1.5f * kPi / 2.0f);
        }
        progress = std::min(progress + 0.2f * dt, 2.0f);
    }
}

void FonIntroStone::Draw() const {
    RenderDevice& device = TheRenderDevice();
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    device.PushAlpha(a);
    DrawAt(texture, position);
    device.PopAlpha();
    device.PushAlpha(a);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    DrawAt(elementTexture, elementPosition);
    device.PopMatrix();
    device.PopAlpha();
    device.PushAlpha(a);
    DrawAt(textureOver, positionOver);
    device.PopAlpha();
}
