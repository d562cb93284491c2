/*
 * Runs a hint button that is locked after use and refills over time. Update advances one running
 * clock, and the progress is the clock minus the moment of the last restart; Fill and Draw derive
 * the picture from that difference. Whether the button is ready is not stored here but read from
 * the inner button's inactive flag, which Restart sets and Update clears once the time is up.
 * Mouse events go to the inner button and also steer the tool-tip.
 */
#include "levels/ISpyHintButton.h"

#include <algorithm>
#include <cmath>

#include "core/Interpolation.h"
#include "core/Log.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "state/ISpyConstants.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"

namespace {

const int kToolTipWidth = 220;
const float kToolTipShowDelay = 0.5f;
const float kPi = 3.14159265f;

}  // namespace

ISpyHintButton::ISpyHintButton(Widget* owner, const ISpyConstants& constants)
    : _pos(constants.GetPoint("HintButtonPos")),
      _normal(FindTexture("#ButtonHintISpy")),
      _inactive(FindTexture("#ButtonHintISpyInactive")),
      _active(FindTexture("#ButtonHintISpyActive")),
      _pressed(FindTexture("#ButtonHintISpyPressed")) {
    // The constant covers the whole wait, so the fade is taken off to get the refill's share: with
    // 30 seconds and a fade of 2, _fillTime is 28. A constant of 2 or less trips the assertion.
    const float DELAY_SHOW_TIME = constants.GetFloat("HintFillTime") - _fadeTime;
    Assert(DELAY_SHOW_TIME > 0);
    _fillTime = DELAY_SHOW_TIME;
    // Without its own picture the used button shows the normal one, so that it still waits for the refill.
    _button.reset(new HandButtonSimple("HintButton", owner, _normal, _active, _pressed, _pos.x, _pos.y,
                                       _inactive ? _inactive : _normal));
    _toolTip.reset(new ToolTip(GetStringResource("HintReady"), "#HintWindow", _pos, Point(13, 0), Point(-13, 0),
                               kToolTipWidth, true));
    _toolTip->_showDelay = kToolTipShowDelay;
}

ISpyHintButton::~ISpyHintButton() = default;

bool ISpyHintButton::IsReady() const { return !_button->IsInactive(); }

float ISpyHintButton::Fill() const {
    if (IsReady()) return 1.0f;
    const float e = _clock - _restartTime;
    // Nothing is refilled during the fade, and the second test keeps the division below away from
    // zero.
    if (e < _fadeTime || _fillTime <= 0.0f) return 0.0f;
    // With a fade of 2 and a fill of 28 seconds, 16 seconds after the use gives (16 - 2) / 28 =
    // 0.5.
    return std::min(1.0f, (e - _fadeTime) / _fillTime);
}

void ISpyHintButton::Update(float dt) {
    _clock += dt;
    _button->Update(dt);
    // The readiness test makes this block run once per refill, since ResetInactive ends the
    // condition. After SetReady it is skipped for the same reason, so neither sample nor glow
    // follows.
    if (!IsReady() && _clock - _restartTime > _fillTime + _fadeTime) {
        _button->ResetInactive();
        _glowOn = true;
        _glowClock = 0.0f;
        Sound::soundSystem.PlaySample("hint_complete");
        _toolTip->SetText(GetStringResource("HintReady"));
        if (ParticleEffect* effect = _effects.AddEffect("HintIsActive")) {
            effect->posX = static_cast<float>(_pos.x);
            effect->posY = static_cast<float>(_pos.y);
            effect->Reset();
        }
    }
    if (_glowOn) {
        _glowClock += dt;
        if (_glowClock > _glowTime) _glowOn = false;
    }
    _toolTip->Update(dt);
}

// Needs _normal to be non-null and already bound, as Draw ensures. Whole rows are drawn as one
// strip and the fraction as a single fainter row on its far edge, so the refill grows smoothly
// instead of jumping a row at a time: 30.25 rows give 30 solid rows and one at a quarter of the
// alpha.
void ISpyHintButton::DrawRows(float rows, float alpha) {
    RenderDevice& render = TheRenderDevice();
    render.PushAlpha(alpha);
    const int w = _normal->_imageWidth, h = _normal->_imageHeight;
    // The picture may fill only part of its texture, so coordinates are divided by the texture's
    // size, kept at 1 or more to avoid dividing by zero.
    const float tw = static_cast<float>(std::max(_normal->_textureWidth, 1));
    const float th = static_cast<float>(std::max(_normal->_textureHeight, 1));
    const float full = std::floor(rows);
    const Rect strip(_pos.x - w / 2, _pos.y - h / 2, w, static_cast<int>(full));
    if (strip.height > 0) render.DrawTexturedQuadUV(strip, 0.0f, w / tw, 0.0f, full / th);
    const float heightRest = rows - full;
    Assert(0.f <= heightRest && heightRest <= 1.f);
    // At full height there is no row left to add, and one more would read past the picture.
    if (heightRest > 0.0f && full < h) {
        render.PushAlpha(std::min(heightRest, 1.0f));
        render.DrawTexturedQuadUV(Rect(strip.x, strip.y + strip.height, w, 1), 0.0f, w / tw, full / th,
                                  (full + 1.0f) / th);
        render.PopAlpha();
    }
    render.PopAlpha();
}

void ISpyHintButton::Draw() {
    RenderDevice& render = TheRenderDevice();
    _effects.Draw();
    _button->Draw(Point(0, 0), 1.0f);
    if (_normal) {
        const int w = _normal->_imageWidth, h = _normal->_imageHeight;
        if (!IsReady()) {
            const float e = _clock - _restartTime;
            Texture::Bind(_normal);
            if (e < _fadeTime) {
                DrawRows(static_cast<float>(h), std::max(0.0f, 1.0f - e / _fadeTime));
            } else if (e < _fadeTime + _fillTime) {
                DrawRows(h * Fill(), 1.0f);
            }
        }
        if (_glowOn) {
            // Half a sine wave over the glow's life: 0 at the start, 1 after 1.05 of the 2.1
            // seconds, 0 again at the end.
            const float s = std::sin(_glowClock * kPi / _glowTime);
            const float q = ease(std::min(std::max(s, 0.0f), 1.0f), 1.0f, 0.0f);
            render.SetBlendMode(RenderDevice::BLEND_ADD);
            render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
            render.PushMatrix();
            render.PushAlpha(q);
            // Moving the origin to the button's centre first makes the scaling grow the picture
            // evenly around it; the quad is therefore placed from minus half its size.
            render.Translate(static_cast<float>(_pos.x), static_cast<float>(_pos.y), 0.0f);
            render.ScaleUniform(1.0f + q / 4.0f);
            Texture::Bind(_normal);
            render.DrawTexturedQuadUV(Rect(-w / 2, -h / 2, w, h), 0.0f,
                                      w / static_cast<float>(std::max(_normal->_textureWidth, 1)), 0.0f,
                                      h / static_cast<float>(std::max(_normal->_textureHeight, 1)));
            render.PopAlpha();
            render.PopMatrix();
            // Blend mode, alpha and matrix are all put back, or the tool-tip and whatever is drawn
            // next would inherit them.
            render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        }
    }
    _toolTip->Draw();
}

bool ISpyHintButton::MouseDown(const Point& p) {
    _toolTip->Hide();
    return _button->MouseDown(p);
}

void ISpyHintButton::MouseUp(const Point& p) {
    _toolTip->Hide();
    _button->MouseUp(p);
}

void ISpyHintButton::MouseMove(const Point& p) {
    _button->MouseMove(p);
    // While the mouse is held, the tip is left as the press put it: hidden.
    if (!_toolTipsOn || Input::Record().pressed) return;
    if (_button->IsMouseOver()) {
        _toolTip->ShowAt(p);
    } else {
        _toolTip->Hide();
    }
}

void ISpyHintButton::Restart(bool resetCursor) {
    // The clock is never rewound here; noting its present value starts the wait from zero.
    _restartTime = _clock;
    _button->SetInactive(resetCursor);
    _effects.Clear();
    _toolTip->SetText(GetStringResource("HintNotReady"));
}

void ISpyHintButton::SetReady() {
    if (IsReady()) return;
    _button->ResetInactive();
    _toolTip->SetText(GetStringResource("HintReady"));
}

void ISpyHintButton::ResetNearlyReady() {
    _glowOn = false;
    _glowClock = 0.0f;
    _restartTime = 0.0f;
    _button->SetInactive(true);
    _toolTip->SetText(GetStringResource("HintNotReady"));
    // With the restart at 0, a clock set to _fillTime leaves just the fade's length to wait. For a
    // fill of 28 and a fade of 2 the picture starts at 26 / 28, about 0.93.
    _clock = _fillTime;
}
