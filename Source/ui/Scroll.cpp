/*
 * Rolls a sheet of paper from one height to another while its old content fades out and the new
 * content fades in. SetContent and ChangeContent both let Measure work out the height; the first
 * shows the result at once, the second starts a change that Update then advances by time. Draw
 * changes none of this state: it draws paper and content through a clipping window centred on the
 * scroll, then lays the edge strips and rolls over the cut ends. Texts and pictures are held as
 * plain pointers, so they must outlive their stay here.
 */
#include "ui/Scroll.h"

#include <cmath>

#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "ui/TextureLookup.h"

namespace {

// Alpha per second: a full fade takes a third of a second each way.
constexpr float kTextFadeSpeed = 3.0f;
// Share of the way per second: 1 / 3.1 is about 0.32 s, so the paper reaches its new height at
// about the end of a full fade-out.
constexpr float kUnrollSpeed = 3.1f;
constexpr float kEdgeRollSpeed = 20.0f;
constexpr int kClipWidth = 210;

// a, b, c, e, f, g of each roll's sway.
constexpr float kTopSway[6] = {2.5f, 3.3f, 3.0f, 2.1f, 3.3f, 4.0f};
constexpr float kBottomSway[6] = {2.0f, 1.3f, 4.0f, 2.5f, 1.3f, 5.0f};

// A missing texture gives null. The drawing methods test for that, and the scroll is drawn without
// the piece.
RectangleTexture* ClampedTexture(const char* id) {
    RectangleTexture* texture = FindTexture(id);
    if (texture) texture->_addressMode = 1;
    return texture;
}

void DrawWhole(RectangleTexture* texture, int x, int y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuad(x, y, texture->_textureWidth, texture->_textureHeight);
}

}  // namespace

Scroll::Scroll(bool lower)
    : _topRollTex(ClampedTexture("#MapTopPapper")),
      _bottomRollTex(ClampedTexture("#MapBottomPapper")),
      _paperTex(ClampedTexture("#MapPapper")),
      _edgeTex(ClampedTexture("#MapPapperSmall")),
      _topShadeTex(ClampedTexture("#RollShadeTop")),
      _bottomShadeTex(ClampedTexture("#RollShadeBottom")),
      _y(lower ? 367 : 310) {}

// A text 100 high needs 140. With a picture 80 wide and 120 high that becomes 140 + 70 = 210, and
// the picture goes to (-40, 105 - 120 = -15), so its far edge meets the end of the paper at 105.
// Offsets count from the middle of the paper.
void Scroll::Measure(const Text* text, const RectangleTexture* picture) {
    _targetHeight = static_cast<float>((text ? text->height : 0) + 40);
    _pictureOffset = Point(0, 0);
    if (picture) {
        _targetHeight += static_cast<float>(picture->_imageHeight - 50);
        _pictureOffset = Point(-(picture->_imageWidth / 2),
                               static_cast<int>(_targetHeight) / 2 - picture->_imageHeight);
    }
}

// Ends a change in progress and ignores the hold set by HoldFor. With _unroll at 1, Update leaves
// the height alone.
void Scroll::SetContent(Text* text, RectangleTexture* picture) {
    _oldText = _newText = text;
    _oldPicture = _picture = picture;
    _state = STEADY;
    Measure(text, picture);
    _halfHeight = _targetHeight / 2.0f;
    _oldPictureOffset = _pictureOffset;
    _unroll = 1.0f;
    // Shown in full, so that the next change fades it out rather than cutting it.
    _alphaText = 1.0f;
}

// A refused text is not remembered, so the caller has to ask again. Only the text pointer is
// compared: the same text with another picture counts as already coming. The alpha is not reset,
// so a change during a fade goes on from the present alpha, and one during a fade-out merely
// replaces what comes next.
bool Scroll::ChangeContent(Text* text, RectangleTexture* picture) {
    if (_cooldown > 0.0f || text == _newText) return false;
    if (_state == FADING_IN) {
        // The half-shown content becomes the one that fades out.
        _oldText = _newText;
        _oldPicture = _picture;
        // Has to be copied before Measure overwrites _pictureOffset, or the outgoing picture would
        // jump.
        _oldPictureOffset = _pictureOffset;
    }
    _newText = text;
    _picture = picture;
    _state = FADING_OUT;
    Measure(text, picture);
    _unroll = 0.0f;
    // Starting from the present height, not the last target, keeps the paper from jumping when a
    // change interrupts another.
    _startHalfHeight = _halfHeight;
    return true;
}

// Passes through one fade state at most per call, however large dt is: an alpha of 0.05 with dt
// 0.1 falls to -0.25, is set to 0, and the fade-in begins with the next call.
void Scroll::Update(float dt) {
    if (_state == FADING_IN) {
        _alphaText += kTextFadeSpeed * dt;
        if (_alphaText > 1.0f) {
            _alphaText = 1.0f;
            _oldText = _newText;
            _oldPicture = _picture;
            _oldPictureOffset = _pictureOffset;
            _state = STEADY;
        }
    } else if (_state == FADING_OUT) {
        _alphaText -= kTextFadeSpeed * dt;
        if (_alphaText < 0.0f) {
            _alphaText = 0.0f;
            _state = FADING_IN;
        }
    }
    // The sway and edge clocks run only while the paper moves, so the rolls stop where they are
    // once it has its height.
    if (_unroll < 1.0f) {
        _swayTime += dt;
        _unroll += kUnrollSpeed * dt;
        if (_unroll > 1.0f) _unroll = 1.0f;
        _halfHeight = lerp(_startHalfHeight, _targetHeight / 2.0f, ease(_unroll, 0.2f, 0.2f));
        _edgePhase += kEdgeRollSpeed * dt;
    }
    if (_cooldown > 0.0f) _cooldown -= dt;
}

void Scroll::DrawContent(const Text* text, RectangleTexture* picture, const Point& pictureOffset) {
    DrawWhole(picture, pictureOffset.x, pictureOffset.y);
    if (!text) return;
    const Point at = picture ? Point(0, pictureOffset.y + 20) : Point(0, 65);
    TheRenderDevice().DrawText(at, *text, 0, 2);
}

// The window is 2 * hh high and the paper is drawn at a fixed size behind it, so a growing hh
// uncovers more instead of stretching it.
void Scroll::DrawPaper(float dx, int d, int hh) {
    RenderDevice& render = TheRenderDevice();
    if (_paperTex) Texture::Bind(_paperTex);
    render.Begin2DViewport(_x + d - 2, render.LogicalHeight() - (_y + hh), kClipWidth, 2 * hh);
    render.PushMatrix();
    // Subtracting d cancels the window's own shift: the content's middle stays at _x + 98 + dx
    // even when Draw has held the window back.
    render.Translate(100.0f + dx - static_cast<float>(d), static_cast<float>(hh), 0.0f);
    // Drawn before the alpha is pushed, so the fade touches the content alone.
    DrawWhole(_paperTex, -103, -128);
    if (_state == STEADY) {
        DrawContent(_oldText, _oldPicture, _oldPictureOffset);
    } else {
        Assert(0 <= _alphaText && _alphaText <= 1);
        render.PushAlpha(_alphaText < 0.0f ? 0.0f : _alphaText > 1.0f ? 1.0f : _alphaText);
        if (_state == FADING_OUT) {
            DrawContent(_oldText, _oldPicture, _oldPictureOffset);
        } else {
            DrawContent(_newText, _picture, _pictureOffset);
        }
        render.PopAlpha();
    }
    render.PopMatrix();
    render.ResetViewport();
    render.End2D();
}

void Scroll::Draw(float dx) {
    RenderDevice& render = TheRenderDevice();
    const int hh = static_cast<int>(std::floor(_halfHeight));
    // With _x = 577 and dx = 20 the right edge would be 805, so d becomes 14 and the edge 799.
    int d = static_cast<int>(std::floor(dx));
    // The clipping window stays on screen.
    if (_x + d + 208 > 800) d = 591 - _x;

    // A paper rolled up to nothing has no clipping window to draw into.
    if (hh > 0) DrawPaper(dx, d, hh);

    if (_edgeTex && _edgeTex->_textureWidth > 0 && _edgeTex->_textureHeight > 0) {
        Texture::Bind(_edgeTex);
        const float uRight = static_cast<float>(_edgeTex->_imageWidth) / _edgeTex->_textureWidth;
        const float vHeight = static_cast<float>(_edgeTex->_imageHeight) / _edgeTex->_textureHeight;
        const float shift = _edgePhase / 16.0f;
        render.PushMatrix();
        // Both strips follow the unrounded half height, and their texture shifts run in opposite
        // directions as the paper rolls.
        render.Translate(0.0f, _halfHeight, 0.0f);
        render.DrawTexturedQuadUV(Rect(_x, _y - 20, 202, 16), 0.0f, uRight, shift, vHeight + shift);
        render.PopMatrix();
        render.PushMatrix();
        render.Translate(0.0f, -_halfHeight, 0.0f);
        render.DrawTexturedQuadUV(Rect(_x, _y - 15, 202, 16), 0.0f, uRight, -shift, vHeight - shift);
        render.PopMatrix();
    }

    DrawRoll(_topRollTex, -6, _halfHeight - 35.0f, kTopSway);
    render.SetBlendMode(RenderDevice::BLEND_NORMAL);
    // Each shade takes the same sway numbers as its roll, so the two move together.
    DrawRoll(_topShadeTex, -6, _halfHeight - 29.0f, kTopSway);
    DrawRoll(_bottomRollTex, -6, -_halfHeight - 32.0f, kBottomSway);
    render.SetBlendMode(RenderDevice::BLEND_NORMAL);
    DrawRoll(_bottomShadeTex, -6, -_halfHeight - 24.0f, kBottomSway);
}

// Skews the quad by two products of sines, each within 1.3 either way. Both are 0 at time 0, so
// the roll starts out straight. The size test also guards the divisions by the texture size below.
void Scroll::DrawRoll(RectangleTexture* texture, int xOffset, float yOffset, const float sway[6]) {
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    const float a = sway[0], b = sway[1], c = sway[2], e = sway[3], f = sway[4], g = sway[5];
    // The added 1.3 equals the largest sway, so no corner falls below _y + yOffset.
    const float x0 = static_cast<float>(_x + xOffset), y0 = static_cast<float>(_y) + yOffset + 1.3f;
    const float w = static_cast<float>(texture->_imageWidth), h = static_cast<float>(texture->_imageHeight);
    const float t = _swayTime;
    const float d1 = 1.3f * std::sin(c * t) * std::sin(a * t + b);
    const float d2 = 1.3f * std::sin(g * t) * std::sin(e * t + f);
    const Color white(255, 255, 255, 255);
    Texture::Bind(texture);
    TheRenderDevice().DrawGradientQuad(Vector3(x0 - d2, y0 - d1, 0.0f), Vector3(x0 + w - d2, y0 - d1, 0.0f),
                                       Vector3(x0 + d1, y0 + h - d1, 0.0f), Vector3(x0 + w + d2, y0 + h - d2, 0.0f),
                                       white, white, white, white, 0.0f, w / texture->_textureWidth, 0.0f,
                                       h / texture->_textureHeight);
}
