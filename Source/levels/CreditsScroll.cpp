/*
 * Scrolls a text up a sheet of paper between two swaying rolled ends. Start chooses the text,
 * speed, target and end message; Update advances a progress from 0 to 1 and eases it into the
 * offset and the wobble time; Draw derives every position from those two. The offset falls from
 * _start to _target, and the distance fallen is how far the text has risen. Without a text Update
 * does nothing, so the roll stands still until Start is given one.
 */
#include "levels/CreditsScroll.h"

#include <cmath>

#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/MessageManager.h"
#include "core/Color.h"
#include "core/Geometry.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "render/Texture.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace {

constexpr int kPage = 512;  // the paper texture's rows: the text moves one of them per unit
constexpr int kStrips = 20;
constexpr int kPaperBottom = 44;  // where the paper stands, from _x + 20 across kPaperWidth, kPage high
constexpr int kPaperWidth = 590;
constexpr float kPi = 3.14159265f;

// The logos ask for clamping. The paper and the rolled ends must not, since their v coordinate
// follows the offset far outside 0..1 and relies on the picture repeating.
RectangleTexture* LinearTexture(const char* id, bool clamped) {
    RectangleTexture* texture = FindLinearTexture(id);
    if (texture && clamped) texture->_addressMode = 1;
    return texture;
}

// Alpha is clamped before the cast, because an unsigned char would wrap: 1.2 would give 306 and
// come out as 50.
Color White(float alpha) {
    return Color(255, 255, 255, static_cast<unsigned char>(std::lround(std::fmin(std::fmax(alpha, 0.0f), 1.0f) * 255.0f)));
}

}  // namespace

CreditsScroll::CreditsScroll()
    : _paper(LinearTexture("#CreditsPapper", false)),
      _paperSmall(LinearTexture("#CreditsPapperSmall", false)),
      _topShade(LinearTexture("#CreditsTopShade", false)),
      _bottomShade(LinearTexture("#CreditsBottomShade", false)),
      _allShade(LinearTexture("#CreditsAllShade", false)),
      _studioLogo(LinearTexture("#CreditsBrumvaleLogo", true)),
      _makerLogo(LinearTexture("#CreditsKestomiLogo", true)) {}

void CreditsScroll::Start(Text* text, bool final) {
    _text = text;
    _offset = 0.0f;
    // Starting at the text's height makes the rise zero at first. A text 2000 high runs from 2000
    // to -600 in a normal run, 2600 units in all.
    _start = text ? text->height : 0;
    _offset = static_cast<float>(_start);
    _wobbleTime = 0.0f;
    _progress = 0.0f;
    _isFinal = final;
    const GameplayConst& constants = gameInfo.Constants();
    if (final) {
        _speed = constants.finalScrollSpeed;
        _creditsText = GetTextResource("Credits");
        // The final run eases in but not out: it has to reach the change of text at full speed,
        // where the second pass, with no ease in, takes over.
        _easeIn = 0.01f;
        _easeOut = 0.0f;
        // One page below zero: the first text has then risen by its own height plus the 512 of the
        // viewport, and the paper stands on a whole page for the change.
        _target = -512.0f;
        _endMessage = "SkipMegaScroll";
    } else {
        _speed = constants.creditsScrollSpeed;
        _easeIn = _easeOut = 0.01f;
        _target = -600.0f;
        _endMessage = "Exit";
    }
}

void CreditsScroll::Update(float dt) {
    if (!_text) return;
    const GameplayConst& constants = gameInfo.Constants();
    // Set to 1 at the change of text, the blend falls to zero in ten seconds and brings the speed
    // from the final run's to the credits'; after five seconds it is halfway.
    if (_speedBlend > 0.0f) {
        _speedBlend -= 0.1f * dt;
        if (_speedBlend > 0.0f && _speedBlend < 1.0f)
            _speed = lerp(constants.creditsScrollSpeed, constants.finalScrollSpeed, _speedBlend);
    }
    // Speed sets the duration, not units per second: 1 takes thirty seconds and 2 takes fifteen,
    // whatever the text's height.
    _progress += dt * _speed / 30.0f;
    if (_progress > 1.0f) {
        if (_isFinal && _creditsText) {
            // The second pass starts on a whole page of the paper, so the paper goes on without a jump.
            _text = _creditsText;
            _target = -600.0f;
            // From here the run counts as a normal one, so the logos are drawn and the next end is
            // the last. The end message stays "SkipMegaScroll".
            _isFinal = false;
            // A height of 1300 gives 1536, three pages; an exact 1024 also gives 1536, so the
            // start is always above the text's height.
            _start = (_text->height / kPage + 1) * kPage;
            // The overshoot is carried into the new pass: 1.02 becomes 0.02, and no motion is lost
            // at the join.
            _progress -= 1.0f;
            _speedBlend = 1.0f;
            _easeIn = 0.0f;
            _easeOut = 0.01f;
        } else {
            _progress = 1.0f;
            Core::messageManager.putMessage(Message(_endMessage));
        }
    }
    const float e = ease(_progress, _easeIn, _easeOut);
    _offset = lerp(static_cast<float>(_start), _target, e);
    // Taken from the eased progress rather than from time, so the sway slows down and stops
    // together with the scroll.
    _wobbleTime = 20.0f * e;
}

// Each product of sines stays within its factor, 3 across and 4 up or down, and is zero at time 0.
// Both ends share the fast sine but not the slow one, so they do not sway in step.
CreditsScroll::Sway CreditsScroll::SwayAt(float t) {
    Sway sway;
    sway.x = static_cast<int>(std::lround(3.0f * std::sin(7.0f * t) * std::sin(2.1f * t + 2.3f)));
    sway.y = static_cast<int>(std::lround(4.0f * std::sin(8.0f * t) * std::sin(2.4f * t + 0.9f)));
    sway.bx = static_cast<int>(std::lround(3.0f * std::sin(7.0f * t) * std::sin(3.1f * t + 1.3f)));
    sway.by = static_cast<int>(std::lround(4.0f * std::sin(8.0f * t) * std::sin(3.4f * t + 1.9f)));
    return sway;
}

// With a start of 800 and an offset of 797.4 the rise is 2.6, floored to 2, and the drawn offset
// is 798. Draw floors the same rise for the text; rounding it differently would make text and
// paper slip by a unit.
float CreditsScroll::DrawnOffset() const { return static_cast<float>(_start) - std::floor(Risen()); }

void CreditsScroll::DrawShade(RectangleTexture* texture, int dx, int dy, float alpha) const {
    if (!texture) return;
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PushAlpha(alpha);
    Texture::Bind(texture);
    device.DrawTexturedQuad(_x + dx, _y + dy, texture->_textureWidth, texture->_textureHeight);
    device.PopAlpha();
}

void CreditsScroll::DrawAllShade(float alpha, float sx, float sy) const {
    if (!_allShade) return;
    // The hole spares painting shade that the paper covers anyway. The caller's matrix already
    // holds the sway, so it is subtracted here: with sx 3 a left edge of 106 is passed as 103 and
    // lands on 106.
    const PaperHole hole = HiddenUnderPaper(alpha);
    if (hole.empty) {
        DrawShade(_allShade, -33, -_y, alpha);
        return;
    }
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PushAlpha(alpha);
    Texture::Bind(_allShade);
    // The shade sways with the roll while the paper stands still: the hole moves against the shade.
    device.DrawTexturedQuadAround(static_cast<float>(_x - 33), 0.0f, static_cast<float>(_allShade->_textureWidth),
                                  static_cast<float>(_allShade->_textureHeight), hole.x0 - sx, hole.y0 - sy,
                                  hole.x1 - sx, hole.y1 - sy);
    device.PopAlpha();
}

CreditsScroll::PaperHole CreditsScroll::HiddenUnderPaper(float alpha) const {
    PaperHole hole;
    // The paper is painted opaque: drawn whole and at full alpha it hides what lies under it. A pixel in from
    // its edges keeps rounding at the edges from showing a seam.
    if (alpha < 1.0f || !_paper || _paper->_textureWidth <= 0 || _paper->_textureHeight <= 0) return hole;
    hole.empty = false;
    // With _x at 85 the hole spans 106 to 694 across and 45 to 555 up. It must follow the
    // rectangle Draw gives the paper, or a gap would open in the shade.
    hole.x0 = static_cast<float>(_x + 20 + 1);
    hole.y0 = static_cast<float>(kPaperBottom + 1);
    hole.x1 = static_cast<float>(_x + 20 + kPaperWidth - 1);
    hole.y1 = static_cast<float>(kPaperBottom + kPage - 1);
    return hole;
}

void CreditsScroll::DrawRolledEnd(float alpha, float bulge) const {
    const RectangleTexture* texture = _paperSmall;
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    Texture::Bind(const_cast<RectangleTexture*>(texture));
    const float w = static_cast<float>(texture->_imageWidth), half = texture->_imageHeight / 2.0f;
    const float t = static_cast<float>(texture->_textureHeight), uRight = w / texture->_textureWidth;
    const float offset = DrawnOffset();
    const Color white = White(alpha);
    // A cylinder: each strip's upper edge bulges out and up a little more, and the texture turns with the text.
    auto edge = [&](int i, float& y, float& left, float& right, float& v) {
        // The angle goes from 0 to pi over the strips. With a bulge of 4 the middle edge is 8
        // wider on both sides and raised by 4; the last is back to the plain width and raised by
        // 8.
        const float a = i * kPi / kStrips;
        y = i * half / kStrips + bulge * (1.0f - std::cos(a));
        left = -8.0f * std::sin(a);
        right = w + 8.0f * std::sin(a);
        v = i * half / kStrips / t - offset / 128.0f;
    };
    float y0, l0, r0, v0;
    edge(0, y0, l0, r0, v0);
    for (int i = 1; i <= kStrips; ++i) {
        float y1, l1, r1, v1;
        edge(i, y1, l1, r1, v1);
        TheRenderDevice().DrawGradientQuad(Vector3(l0, y0, 0.0f), Vector3(r0, y0, 0.0f), Vector3(l1, y1, 0.0f),
                                           Vector3(r1, y1, 0.0f), white, white, white, white, 0.0f, uRight, v0, v1);
        // The next strip starts on this one's upper edge, so no gap can open between them.
        y0 = y1;
        l0 = l1;
        r0 = r1;
        v0 = v1;
    }
}

void CreditsScroll::Draw(float alpha) {
    RenderDevice& device = TheRenderDevice();
    const Sway sway = SwayAt(_wobbleTime);
    const float sx = static_cast<float>(sway.x), sy = static_cast<float>(sway.y);
    const float bx = static_cast<float>(sway.bx), by = static_cast<float>(sway.by);

    device.PushMatrix();
    device.Translate(sx, sy, 0.0f);
    // Drawn before the alpha is pushed below, since it pushes its own.
    DrawAllShade(alpha, sx, sy);
    device.PopMatrix();

    device.PushAlpha(alpha);
    if (_paper && _paper->_textureWidth > 0 && _paper->_textureHeight > 0) {
        Texture::Bind(_paper);
        // One texture height for 512 units of offset keeps the paper level with the text; an
        // offset of 1536 gives v 3.
        const float v = DrawnOffset() / kPage;
        device.DrawTexturedQuadUV(Rect(_x + 20, kPaperBottom, kPaperWidth, kPage), 0.0f,
                                  static_cast<float>(_paper->_imageWidth) / _paper->_textureWidth, v,
                                  v + static_cast<float>(_paper->_imageHeight) / _paper->_textureHeight);
    }
    if (_text) {
        // The viewport has the paper's height and width but starts at _x, 20 to the left of it.
        // The text's x of 315 is therefore the paper's middle: 20 plus half of 590.
        device.Begin2DViewport(_x, 44, 590, 512);
        const int h = static_cast<int>(std::floor(Risen()));
        if (!_isFinal) {
            if (_makerLogo) {
                Texture::Bind(_makerLogo);
                device.DrawTexturedQuad(60, h + _makerLogo->_imageHeight - 300, _makerLogo->_textureWidth,
                                        _makerLogo->_textureHeight);
            }
            if (_studioLogo) {
                Texture::Bind(_studioLogo);
                device.DrawTexturedQuad(200, h - 310, _studioLogo->_textureWidth, _studioLogo->_textureHeight);
            }
            device.DrawText(Point(315, h - 150), *_text, 0, 2);
        } else {
            device.DrawText(Point(315, h), *_text, 0, 2);
        }
        device.ResetViewport();
        device.End2D();
    }
    device.PopAlpha();

    device.PushAlpha(alpha);
    device.PushMatrix();
    device.Translate(sx, sy, 0.0f);
    device.PushMatrix();
    device.Translate(static_cast<float>(_x + 11), static_cast<float>(_y + 205), 0.0f);
    // The ends come after the text and overlap the paper, covering the places where lines enter
    // and leave. Alpha is already pushed, so 1 is passed.
    DrawRolledEnd(1.0f, 4.0f);
    device.PopMatrix();
    DrawShade(_topShade, 5, 165, 1.0f);
    device.PopMatrix();

    // The strip under the lower end closes the row between it and the paper.
    device.PushMatrix();
    device.Translate(bx, by, 0.0f);
    device.PushMatrix();
    device.Translate(static_cast<float>(_x + 12), static_cast<float>(_y) - 279.0f, 0.0f);
    DrawRolledEnd(1.0f, 3.0f);
    device.PopMatrix();
    if (_paperSmall && _paperSmall->_textureHeight > 0) {
        Texture::Bind(_paperSmall);
        // The middle of the picture's last row, 63.5/64 for a 64-row picture. Used for both v
        // values it stretches that single row, and the half texel keeps filtering from mixing in
        // what lies beyond.
        const float last = (_paperSmall->_imageHeight - 0.5f) / _paperSmall->_textureHeight;
        device.DrawTexturedQuadUV(Rect(_x + 15, _y - 280, 595, 1), 0.0f,
                                  static_cast<float>(_paperSmall->_imageWidth) / _paperSmall->_textureWidth, last, last);
    }
    DrawShade(_bottomShade, -9, -288, 1.0f);
    device.PopMatrix();
    device.PopAlpha();
}
