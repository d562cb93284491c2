/*
 * Animates one caption or letter by reading six curves at a common animation time. SetMode fills
 * the curves, and the constructor already does so for MODE_POP, so a later SetMode replaces them
 * completely. Update only moves the time. Draw reads the curves, builds a transform about the
 * centre and paints the text twice, first as a dark shadow and then in white, both through
 * DrawCaption.
 */
#include "levels/LetterTextProcess.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/Color.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "render/RenderDevice.h"
#include "render/Text.h"

namespace {

// Keys whose gradients start equal to their values.
void SetKeys(SplinePath<float>& path, std::initializer_list<float> keys) {
    path.Clear();
    for (float key : keys) path.addKey(key);
}

// first, then `count` times middle, then last.
void SetKeys(SplinePath<float>& path, float first, float middle, int count, float last) {
    path.Clear();
    path.addKey(first);
    for (int i = 0; i < count; ++i) path.addKey(middle);
    path.addKey(last);
}

// Turning about z keeps the letter in the plane of the screen.
const Vector3 kScreenNormal(0.0f, 0.0f, 1.0f);

}  // namespace

// The delay is converted to animation time: a delay of -0.5 s at speed 0.5 starts at -0.25, which
// takes 0.5 s to reach 0.
LetterTextProcess::LetterTextProcess(const std::string& text, const Point& centre, float delay, float speed,
                                     const Point& offset)
    : _time(delay * speed), _speed(speed), _centre(centre), _text(text), _offset(offset) {
    SetMode(MODE_POP);
}

void LetterTextProcess::Update(float dt) { _time += _speed * dt; }

void LetterTextProcess::SetText(const std::shared_ptr<Text>& text) {
    Assert(text.get() != NULL);
    if (text) _textObject = text;
}

void LetterTextProcess::SetMode(int mode) {
    _mode = mode;
    // All curves are emptied before the mode is looked at, so nothing of the previous mode
    // survives, even when the new one is unknown.
    for (SplinePath<float>* path : {&_rotation, &_scale, &_alpha, &_stretch, &_driftX, &_driftY}) path->Clear();
    bool driftGradients = true;
    switch (mode) {
    case MODE_POP:
    case MODE_CAPTION:
        SetKeys(_rotation, {0.0f, 0.0f});
        if (mode == MODE_POP) {
            SetKeys(_scale, {0.45f, 0.95f, 0.9f, 1.0f, 0.5f});
        } else {
            SetKeys(_scale, {0.5f, 1.05f, 1.0f, 1.1f, 0.5f});
        }
        SetKeys(_alpha, 0.0f, 1.0f, 5, 0.0f);
        SetKeys(_stretch, {1.0f, 1.0f});
        SetKeys(_driftX, {0.0f, 0.0f});
        SetKeys(_driftY, {0.0f, 0.0f});
        break;
    case MODE_LEVEL_COMPLETE: {
        // The random values are taken in this order: the turn, then the drifts.
        const float turn = RandomFloat(-70.0f, 70.0f);
        const float driftX = RandomFloat(-700.0f, 700.0f);
        const float driftY = RandomFloat(-500.0f, 500.0f);
        SetKeys(_rotation, 40.0f, 0.0f, 6, turn);
        SetKeys(_scale, 0.55f, 0.85f, 6, 1.15f);
        SetKeys(_alpha, 0.0f, 1.0f, 6, 0.0f);
        SetKeys(_stretch, {0.7f, 1.1f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f});
        SetKeys(_driftX, 0.0f, 0.0f, 6, driftX);
        SetKeys(_driftY, 0.0f, 0.0f, 6, driftY);
        // The flight off keeps the gradients its keys started with.
        driftGradients = false;
        break;
    }
    default:
        Assert(false);
        return;
    }
    for (SplinePath<float>* path : {&_rotation, &_scale, &_alpha, &_stretch}) path->CalculateGradient(false);
    if (driftGradients) {
        _driftX.CalculateGradient(false);
        _driftY.CalculateGradient(false);
    }
}

// The offset is applied inside the transform, so letters sharing a centre move as one caption: at
// scale 1.1 a letter 100 units from the centre stands at 110.
void LetterTextProcess::DrawCaption() {
    RenderDevice& render = TheRenderDevice();
    if (_textObject) {
        render.DrawText(_offset, *_textObject, 1, 2);
    } else {
        render.DrawString(_offset.x, _offset.y, _text, 1.0f, true, 2);
    }
}

void LetterTextProcess::Draw() {
    const float t = _time;
    // Before 0 the start delay is still running. The condition is negated so that a time that is
    // not a number draws nothing either.
    if (!(t >= 0.0f && t <= 1.0f)) return;
    RenderDevice& render = TheRenderDevice();
    // Splines can overshoot their keys, so the value is clamped before it is narrowed to a byte,
    // where 256 would wrap to 0.
    const int alpha = std::min(std::max(TruncateToInt(_alpha.getGlobalFrame(t) * 255.0f), 0), 255);
    render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    render.PushMatrix();
    const float r = _scale.getGlobalFrame(t);
    const float e = _stretch.getGlobalFrame(t);
    // Half of the stretch's distance from 1 is used. Width is multiplied by s and height divided
    // by it, so the area stays the same: a stretch of 1.5 gives 1.25 times the width and 0.8 times
    // the height.
    float s = (e - 1.0f) * 0.5f + 1.0f;
    // A stretch the curves never reach would flatten the letter to nothing.
    if (s == 0.0f) s = 1.0f;
    const float rotation = _rotation.getGlobalFrame(t);
    const float driftX = _driftX.getGlobalFrame(t);
    const float driftY = _driftY.getGlobalFrame(t);

    if (!_noShadow) {
        render.PushMatrix();
        // The shadow's distance grows with the size: 12 units below at scale 1, 11 at scale 0.5.
        render.Translate(driftX, driftY - 2.0f * (r + 5.0f), 0.0f);
        render.Translate(static_cast<float>(_centre.x), static_cast<float>(_centre.y), 0.0f);
        render.Scale(1.2f * r * s, 1.2f * r / s, 1.0f);
        render.Rotate(kScreenNormal, rotation);
        // The larger the letter, the fainter its shadow: at scale 1 the divisor is 2.2, so an
        // alpha of 255 becomes 115. A divisor that is not positive leaves the alpha as it is.
        const float fade = 1.5f * r + 0.7f;
        const int shadowAlpha = fade > 0.0f ? std::min(std::max(TruncateToInt(alpha / fade), 0), 255) : alpha;
        render.BindFontAlpha(_font);
        render.SetColor(Color(0, 0, 0, static_cast<unsigned char>(shadowAlpha)));
        DrawCaption();
        render.PopMatrix();
    }

    render.Translate(_centre.x + driftX, _centre.y + driftY, 0.0f);
    render.Scale(r * s, r / s, 1.0f);
    render.Rotate(kScreenNormal, rotation);
    render.SetColor(Color(255, 255, 255, static_cast<unsigned char>(alpha)));
    // The shadow pass bound the font through BindFontAlpha, so the plain string needs its normal
    // binding again.
    if (!_textObject) render.BindFont(_font);
    DrawCaption();
    render.PopMatrix();
    render.ResetColor();
}
