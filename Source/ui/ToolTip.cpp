/*
 * Runs a hint window: text wrapped inside a nine-patch frame that fades in and out beside an
 * anchor. Show and Hide only start a fade and perhaps a wait; Update then moves _alpha, and Draw
 * derives both opacity and scale from it through two curves. Exclusive windows share _current,
 * through which a newly shown one takes over the alpha of the one before. Plain text goes through
 * Format, which wraps it and then fits _width to the result.
 */
#include "ui/ToolTip.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/ISpyConstants.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextureLookup.h"

ToolTip* ToolTip::_current = nullptr;

namespace {

constexpr float kDefaultShowDelay = 0.15f;

// No tool-tip comes up over an open training window.
bool TrainingWindowOnTop() {
    // The top layer is asked for only when there is one.
    if (Core::mainScreen.Layers().empty()) return false;
    Layer* top = Core::mainScreen.GetTopLayer();
    return top && top->IsWidgetExists("TrainWindow");
}

}  // namespace

ToolTip::ToolTip(const std::string& text, const std::string& windowTextureId, const Point& anchor,
                 const Point& rightOffset, const Point& leftOffset, int width, bool popIn)
    : _anchor(anchor),
      _width(width),
      _leftOffset(leftOffset),
      _rightOffset(rightOffset),
      _windowTex(FindTexture(windowTextureId)),
      _shadeTex(FindTexture("#HintWindowShade")),
      _wrapWidth(width) {
    _centreX = _anchor.x + (_leftOffset.x + _rightOffset.x) / 2;
    if (_shadeTex) _shadeTex->_addressMode = 1;
    _showDelay = ISpyConstants::GetCommon().GetFloat("TooltipShowDelayDefault", kDefaultShowDelay);
    if (windowTextureId == "#HintWindow") {
        _fixed = Ui::Borders{26, 25, 25, 18};
        _indent = Ui::Borders{21, 21, 20, 18};
    } else if (windowTextureId == "#ArtefactTooltip") {
        _fixed = Ui::Borders{50, 25, 46, 17};
        _indent = Ui::Borders{45, 17, 19, 17};
    } else {
        Assert(false);
    }
    Ui::CheckNinePatchGeometry(_windowTex, _fixed, _indent);
    Assert(_indent.left + _indent.right < _width);
    Format(text);
    if (popIn) {
        _scaleCurve.addKey(0.5f);
        _scaleCurve.addKey(0.9f);
    }
    // Without popIn this is the curve's only key, so the window keeps full size while it fades.
    _scaleCurve.addKey(1.0f);
    _scaleCurve.CalculateGradient(false);
    _alphaCurve.addKey(0.0f);
    _alphaCurve.addKey(1.0f);
    _alphaCurve.CalculateGradient(false);
}

ToolTip::~ToolTip() {
    if (_current == this) _current = nullptr;
}


void ToolTip::Format(const std::string& text) {
    // Wraps to _wrapWidth, the width first asked for, because UpdateWidth shrinks _width to fit;
    // wrapping to that would make each new text narrower.
    _text.SetText(text, _font, _wrapWidth - _indent.left - _indent.right, 1.0f);
    UpdateWidth();
}

void ToolTip::UpdateWidth() {
    // Never narrower than the two fixed borders plus one unit, so the frame keeps a middle part to
    // stretch.
    _width = std::max(_text.width + _indent.left + _indent.right, _fixed.left + _fixed.right + 1);
}

void ToolTip::SetText(const std::string& text) { Format(text); }

Point ToolTip::WindowSize() const {
    return Point(_width, std::max(_text.height + _indent.bottom + _indent.top, _fixed.bottom + _fixed.top));
}

void ToolTip::SetFormattedText(const Text& text) {
    // The text comes with its own line breaks and is not wrapped again; only the window adapts.
    _text = text;
    UpdateWidth();
}

void ToolTip::SetFont(const std::string& fontName) {
    _font = fontName;
    _text.SetFont(fontName);
}

// Tests the rectangle stored by the last Draw; the left and bottom edges belong to it, the right
// and top ones do not.
bool ToolTip::IsInTargetRect(const Point& p) const {
    return _targetRect.x <= p.x && p.x < _targetRect.x + _targetRect.width && _targetRect.y <= p.y &&
           p.y < _targetRect.y + _targetRect.height;
}

void ToolTip::StartFade(float to) {
    // Starts from the present alpha, so a fade reversed halfway turns round without a jump.
    _fadeFrom = _alpha;
    _fadeTo = to;
    _fadeClock = 0.0f;
    _fading = true;
}

void ToolTip::StartDelay(float limit) {
    _delaying = true;
    _delayLimit = limit;
    _delayClock = 0.0f;
}

void ToolTip::SwitchOff() {
    _shown = false;
    _fading = false;
    _delaying = false;
    _alpha = 0.0f;
}

void ToolTip::Show() {
    if (_shown || TrainingWindowOnTop()) return;
    _shown = true;
    StartFade(1.0f);
    // Only a window that is fully gone waits before it appears.
    if (_alpha == 0.0f) StartDelay(_showDelay);
    if (!_exclusive) return;
    if (_current && _current != this) {
        // The window seems to move over: it goes on from the other's alpha.
        _alpha = _fadeFrom = _current->_alpha;
        // Must follow the copying of the alpha, as SwitchOff sets it to 0.
        _current->SwitchOff();
        if (_alpha > 0.0f) _delaying = false;
    }
    _current = this;
}

void ToolTip::ShowAt(const Point& p) {
    Show();
    _anchor = p;
    _centreX = _anchor.x + (_leftOffset.x + _rightOffset.x) / 2;
}

void ToolTip::Hide() {
    if (!_shown) return;
    _shown = false;
    StartFade(0.0f);
    if (_alpha == 1.0f) StartDelay(_hideDelay);
}

void ToolTip::Update(float dt) {
    if (!_fading) return;
    if (_delaying) {
        _delayClock += dt;
        if (_delayClock > _delayLimit) {
            // The fade keeps its direction: a hide that waited fades out, silently.
            if (_shown && !_silent) Sound::soundSystem.PlaySample("ShowTooltip");
            _delaying = false;
            _delayClock = 0.0f;
        }
        return;
    }
    _fadeClock += dt;
    const float distance = std::fabs(_fadeTo - _fadeFrom);
    // The time is scaled by the distance, so the speed stays the same: a fade from 0.25 to 1 takes
    // three quarters of _fadeTime. With no distance or no time, 2 ends the fade at once.
    const float t = distance > 0.0f && _fadeTime > 0.0f ? _fadeClock / distance / _fadeTime : 2.0f;
    if (t > 1.0f) {
        _fading = false;
        _alpha = _fadeTo;
        // Released only when fully faded out, so a window shown in the meantime can still take
        // over the remaining alpha.
        if (_alpha == 0.0f && _current == this) _current = nullptr;
    } else {
        _alpha = lerp(_fadeFrom, _fadeTo, t);
    }
}

void ToolTip::Draw() {
    const float a = std::min(_alphaCurve.getGlobalFrame(_alpha), 1.0f);
    if (a <= 0.0f) return;
    int x = _anchor.x + _rightOffset.x;
    int y = _anchor.y + _rightOffset.y;
    // Turns to the other side when it would pass 810: x 700 with width 120 reaches 820 and is
    // mirrored.
    const bool mirrored = _mirrored || x + _width > 810;
    if (mirrored) y = _anchor.y + _leftOffset.y;
    const int h = WindowSize().y;
    // Kept below the top edge; no other edge is clamped.
    if (y + h > 595) y = 595 - h;

    const float s = _scaleCurve.getGlobalFrame(_alpha);
    // Also keeps the division by s below from meeting zero.
    if (s <= 0.0f) return;
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    // Grows around its lower-left corner.
    render.Scale(s, s, 1.0f);
    // Keeps the corner in place under the scaling: with s 0.5 and x 100 the shift is 100, and (100
    // + 100) * 0.5 is 100 again.
    render.Translate((1.0f / s - 1.0f) * x, (1.0f / s - 1.0f) * y, 0.0f);
    render.PushAlpha(a);

    _targetRect = Rect(x, y, _width + _extraWidth, h + _extraHeight);
    Assert(_targetRect.width >= _fixed.left + _fixed.right);
    Assert(_targetRect.height >= _fixed.bottom + _fixed.top);

    Point shadeOffset = _shadeOffset;
    if (mirrored) {
        render.PushMatrix();
        // Together with the scale this maps x to 2 * _centreX - x. With anchor 100 and offsets -20
        // and 20, a window starting at 120 ends at 80 instead.
        render.Translate(2.0f * _centreX, 0.0f, 0.0f);
        render.Scale(-1.0f, 1.0f, 1.0f);
        // The shadow still falls to the right.
        shadeOffset.x = -shadeOffset.x;
    }
    if (_windowTex) {
        render.PushMatrix();
        render.Translate(static_cast<float>(shadeOffset.x), static_cast<float>(shadeOffset.y), 0.0f);
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        if (_shadeTex) Texture::Bind(_shadeTex);
        Ui::DrawNinePatch(*_windowTex, _fixed, _targetRect);
        render.PopMatrix();
        _windowTex->_addressMode = 1;
        Texture::Bind(_windowTex);
        Ui::DrawNinePatch(*_windowTex, _fixed, _targetRect);
    }

    // The middle between the indents: 45 and 17 in a width of 200 give x + 114.
    int tx = x + (_indent.left + _targetRect.width - _indent.right) / 2;
    const int ty = y + _indent.bottom +
                   (_targetRect.height - _indent.bottom - _text.height - _indent.top + _extraHeight) / 2;
    if (mirrored) {
        render.PopMatrix();
        // The text is never drawn mirrored.
        tx = 2 * _centreX - tx;
    }
    if (!_text.Lines().empty()) render.DrawText(Point(tx, ty), _text, 2, 2);
    render.PopAlpha();
    render.PopMatrix();
}
