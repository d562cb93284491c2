/*
 * Turns mouse input into queued "down", "press" and "up" messages and shows the matching picture.
 * The handlers build on one another: Draw computes the hit rectangle, MouseMove tests it and sets
 * the hover flag, MouseDown needs that flag and sets the pressed flag, and MouseUp needs both for
 * a click. Until the first Draw the rectangle is not in place. Update drives the cross-fade and
 * the phase of the shine sweep.
 */
#include "ui/HandButtonSimple.h"

#include <cmath>

#include "core/CursorSet.h"
#include "core/Log.h"
#include "core/MessageManager.h"
#include "render/SmoothTextureChanger.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace {

constexpr std::uint32_t kCaptionColor = 0xFFFFFFFF;
constexpr int kShineStrips = 25;
constexpr float kBlinkEnd = 2.0f;

void Clamp(RectangleTexture* texture) {
    if (texture) texture->_addressMode = 1;
}

}  // namespace

HandButtonSimple::HandButtonSimple(const std::string& name, Widget* parent, RectangleTexture* normal,
                                   RectangleTexture* active, RectangleTexture* pressed, int x, int y,
                                   RectangleTexture* inactive)
    : HandButton(name, parent),
      _smooth(new SmoothTextureChanger(normal)),
      _normalTex(normal),
      _activeTex(active),
      _pressedTex(pressed),
      _inactiveTex(inactive),
      _hasInactiveState(inactive != nullptr) {
    _x = x;
    _y = y;
    Clamp(normal);
    Clamp(active);
    Clamp(pressed);
    Clamp(inactive);
}

// Defined here because deleting through the unique_ptr needs the complete SmoothTextureChanger
// type, which the header only declares.
HandButtonSimple::~HandButtonSimple() { Assert(_smooth != NULL); }

void HandButtonSimple::ChangeImage(RectangleTexture* texture, float captionScale) {
    // A picture the resources lacked was reported when it was looked up.
    if (!texture) return;
    if (_hasText) {
        _smooth->ChangeTo(texture, _text, _font, captionScale, kCaptionColor, _textPos.x, _textPos.y);
    } else {
        _smooth->ChangeTexture(texture);
    }
}

bool HandButtonSimple::InputFrozen() const {
    if (!_isInactive) return false;
    Assert(_hasInactiveState);
    return true;
}

void HandButtonSimple::Draw(const Point& origin, float scale) {
    // No point passes the half-open test in MouseMove against an empty rectangle, so a button
    // without a normal image cannot gain hover.
    if (!_enabled || !_normalTex) {
        _hitRect = Rect(0, 0, 0, 0);
        return;
    }
    const int w = _normalTex->_imageWidth, h = _normalTex->_imageHeight;
    const int left = _x - w / 2, bottom = _y - h / 2;
    _smooth->alphaFactor = _alpha;
    _smooth->Draw(left, bottom);
    // At phase -1 and below the sweep is resting or waiting out its pause, so no shine is drawn.
    if (_blinking && _blinkPhase > -1.0f) {
        RenderDevice& render = TheRenderDevice();
        render.PushMatrix();
        render.Translate(static_cast<float>(left), static_cast<float>(bottom), 0.0f);
        render.PushAlpha(_alpha);
        Texture::Bind(_normalTex);
        render.DrawShineStrips(static_cast<float>(w), static_cast<float>(h),
                               static_cast<float>(_normalTex->_textureWidth),
                               static_cast<float>(_normalTex->_textureHeight), kShineStrips, _blinkPhase);
        render.PopAlpha();
        render.PopMatrix();
    }
    // With origin 100, scale 0.5, _x 40 and an image 20 wide, the left edge is 100 + floor(0.5 *
    // 30) = 115 and the width is 10.
    _hitRect.x = origin.x + static_cast<int>(std::floor(scale * (_x - w * 0.5f)));
    _hitRect.y = origin.y + static_cast<int>(std::floor(scale * (_y - h * 0.5f)));
    _hitRect.width = static_cast<int>(std::floor(scale * w));
    _hitRect.height = static_cast<int>(std::floor(scale * h));
}

void HandButtonSimple::MouseMove(const Point& p) {
    if (!_enabled) return;
    const bool inside = _hitRect.x <= p.x && p.x < _hitRect.x + _hitRect.width && _hitRect.y <= p.y &&
                        p.y < _hitRect.y + _hitRect.height;
    if (inside) {
        if (!_mouseOver && !_pressed) Sound::soundSystem.PlaySample("MouseOverButton");
        _mouseOver = true;
        // Hover is recorded even while inactive, so that ResetInactive can tell whether to bring
        // back the hovered look.
        if (_isInactive) return;
        if (Core::cursorSet) Core::cursorSet->ShowActive();
        if (_blinking) {
            // Under the pointer a running sweep may finish, while a waiting one jumps to the end,
            // where Update holds it as long as repeating is off.
            _blinkRepeat = false;
            if (_blinkPhase <= -1.0f) _blinkPhase = kBlinkEnd;
        }
        ChangeImage(_pressed ? _pressedTex : _activeTex);
    } else {
        _mouseOver = false;
        if (_isInactive) return;
        ChangeImage(_normalTex);
        _blinkRepeat = true;
    }
}

bool HandButtonSimple::MouseDown(const Point& p) {
    if (!_enabled || InputFrozen() || !_mouseOver) return false;
    Sound::soundSystem.PlaySample("ButtonClick");
    if (Core::cursorSet) Core::cursorSet->ShowPress();
    _pressed = true;
    Core::messageManager.putMessage(Message(_name, "down"));
    // The caption shrinks a little while the button is held.
    ChangeImage(_pressedTex, 0.97f);
    return true;
}

void HandButtonSimple::MouseUp(const Point& p) {
    if (!_enabled || InputFrozen()) return;
    // Releasing away from the button cancels the click: the pressed flag is cleared, but no
    // message is queued.
    if (_mouseOver && _pressed) {
        Core::messageManager.putMessage(Message(_name, "press"));
        Core::messageManager.putMessage(Message(_name, "up"));
        if (Core::cursorSet) Core::cursorSet->ShowActive();
        ChangeImage(_activeTex);
    }
    _pressed = false;
}

void HandButtonSimple::Update(float dt) {
    _smooth->Update(dt);
    if (!_blinking) return;
    _blinkPhase += _blinkSpeed * dt;
    if (_blinkPhase >= kBlinkEnd) _blinkPhase = _blinkRepeat ? _blinkRest : kBlinkEnd;
}

void HandButtonSimple::SetBlinking(bool on, float speed, float pause) {
    if (on && _blinkPhase <= -1.0f) {
        _blinkPhase = -1.0f;
        _blinking = true;
        _blinkSpeed = speed;
        _blinkRepeat = true;
        // With speed 1.5 and pause 3 this is -4: the phase climbs unseen to -1 in 2 seconds, then
        // the sweep up to 2 takes another 2 seconds.
        _blinkRest = -pause - 1.0f;
    } else {
        _blinkRepeat = false;
    }
}

void HandButtonSimple::SetText(Point offset, std::string text, std::string font) {
    const int w = _normalTex ? _normalTex->_imageWidth : 0, h = _normalTex ? _normalTex->_imageHeight : 0;
    // An offset of (0, 5) on a 100 by 40 image gives (50, 25), measured from the image's corner.
    _textPos = Point(w / 2 + offset.x, h / 2 + offset.y);
    _text = text;
    _font = font;
    _hasText = true;
    // A new changer drops any cross-fade in progress and starts again from the normal image.
    _smooth.reset(new SmoothTextureChanger(_normalTex, _text, _font, 1.0f, kCaptionColor, _textPos.x, _textPos.y));
}

void HandButtonSimple::SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed) {
    _normalTex = normal;
    _activeTex = active;
    _pressedTex = pressed;
}

void HandButtonSimple::SetInactive(bool resetCursor) {
    Assert(_hasInactiveState);
    _isInactive = true;
    Assert(_inactiveTex != NULL);
    if (_inactiveTex) _smooth->Reset(_inactiveTex);
    if (resetCursor && Core::cursorSet) Core::cursorSet->Reset();
}

void HandButtonSimple::ResetInactive() {
    Assert(_hasInactiveState);
    Assert(_isInactive);
    _isInactive = false;
    _smooth->Reset(_normalTex);
    // The rectangle's own corner counts as inside, so this queues the hovered image again; hover
    // is already set, so no sound plays. The inactive flag must be cleared before, or MouseMove
    // would return early.
    if (_mouseOver) MouseMove(Point(_hitRect.x, _hitRect.y));
}
