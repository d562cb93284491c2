/*
 * Animates one message along six curves that are all sampled at the same effect time. SetMode
 * fills the curves, Update advances the time and starts the sample, and Draw turns the time into a
 * pose through PoseAt and writes the text twice, first as a dark shadow and then in white. The
 * constructor already builds mode 1, so a message can be drawn without further setup; a later
 * SetMode replaces the curves but leaves the time where it is.
 */
#include "match3/LetterTextNew.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "sound/SoundSystem.h"
#include "match3/EffectCurves.h"
#include "render/RenderDevice.h"
#include "render/Text.h"

using EffectCurves::Curve;

LetterTextNew::LetterTextNew(const std::string& text, const Point& position, const Point& textOffset, float startTime,
                             float speed)
    : GameEffectNew("LetterText", speed), _position(position), _text(text), _textOffset(textOffset) {
    // Multiplied by the speed because Update adds speed * dt: a start of -2 at speed 0.5 gives -1,
    // which takes 2 seconds to reach 0.
    _time = startTime * speed;
    SetMode(1);
}

void LetterTextNew::SetMode(int mode) {
    // The offsets are smoothed only where they move along a path of their own; elsewhere they hold.
    auto offsets = [this](std::initializer_list<float> dx, std::initializer_list<float> dy, bool prepare) {
        _dx = Curve(dx, prepare);
        _dy = Curve(dy, prepare);
    };
    switch (mode) {
        case 2:
            _scale = Curve({1, 1});
            _alpha = Curve({0, 1, 0.8f, 0});
            _rotation = Curve({0, 0});
            _stretch = Curve({1.2f, 1, 1.01f, 1.02f, 1.5f});
            offsets({0, 0}, {0, 0}, false);
            break;
        case 6:
            _scale = Curve({1.5f, 1, 1.02f, 1.03f, 1.5f});
            _alpha = Curve({0, 1, 1, 1, 0});
            _rotation = Curve({0, 0});
            _stretch = Curve({1.3f, 1, 1, 1, 1.3f});
            offsets({0, 0}, {0, 0}, false);
            break;
        case 8:
            _scale = Curve({0, 1, 1, 1.1f, 2, 5});
            _alpha = Curve({0, 1, 1, 1, 0});
            _rotation = Curve({0, 0});
            _stretch = Curve({1, 1});
            offsets({0, 0}, {0, 0}, false);
            break;
        case 9: {
            // The random end values are drawn once and stored in the curves, so the flight stays
            // steady from frame to frame; calling SetMode(9) again picks a new one.
            const float spin = RandomFloat(-70.0f, 70.0f);
            _scale = Curve({0.44f, 0.68f, 0.68f, 0.68f, 0.68f, 0.92f});
            _alpha = Curve({0, 1, 1, 1, 1, 0});
            _rotation = Curve({40, 0, 0, 0, 0, spin});
            _stretch = Curve({0.7f, 1.1f, 1, 1, 1, 1.5f});
            const float away = RandomFloat(-700.0f, 700.0f);
            const float upDown = RandomFloat(-500.0f, 500.0f);
            offsets({0, 0, 0, 0, 0, away}, {0, 0, 0, 0, 0, upDown}, false);
            break;
        }
        case 10:
            _scale = Curve({0, 1, 0.9f, 1, 1.1f, 0.5f});
            _alpha = Curve({0, 1, 1, 1, 1, 0});
            _rotation = Curve({0, 0});
            _stretch = Curve({0.3f, 1, 1, 1, 1, 1});
            offsets({0, 0}, {0, 50}, true);
            break;
        case 11:
            _scale = Curve({0.5f, 1.05f, 1, 1.1f, 0.5f});
            _alpha = Curve({0, 1, 1, 1, 1, 1, 0});
            _rotation = Curve({0, 0});
            _stretch = Curve({1, 1});
            offsets({0, 0}, {0, 0}, true);
            break;
        default:
            if (mode != 1) Log::ErrorOnce("LetterText mode", std::to_string(mode), "Match3", "Unknown letter text mode " + std::to_string(mode));
            // The fallback is also what gets stored, so Mode() returns 1 after an unknown number.
            mode = 1;
            _scale = Curve({0.5f, 1, 1, 1, 0.5f});
            _alpha = Curve({0, 1, 1, 1, 1, 0});
            _rotation = Curve({0, 0});
            _stretch = Curve({1, 1});
            offsets({0, 0}, {0, 0}, true);
            break;
    }
    _mode = mode;
}

void LetterTextNew::SetTextBlock(std::shared_ptr<Text> text) {
    Assert(text.get() != NULL);
    _block = std::move(text);
}

void LetterTextNew::Update(float dt) {
    _time += _speed * dt;
    // The flag is cleared before playing, so the sample sounds once, and not before a delayed
    // text's time has reached 0.
    if (_samplePending && _time >= 0.0f) {
        _samplePending = false;
        Sound::soundSystem.PlaySample(_sample);
    }
}

// Depends only on t and the stored curves and changes nothing, so it can be asked for a time other
// than the current one.
LetterTextNew::Pose LetterTextNew::PoseAt(float t) const {
    Pose pose;
    const float s = _scale.getGlobalFrame(t);
    // Half of the curve's excess, keeping the area.
    const float f = 1.0f + (_stretch.getGlobalFrame(t) - 1.0f) / 2.0f;
    pose.x = float(_position.x) + _dx.getGlobalFrame(t);
    pose.y = float(_position.y) + _dy.getGlobalFrame(t);
    pose.scaleX = s * f;
    // Dividing by the factor that widens x keeps scaleX * scaleY at s * s. A stretch of 1.5 gives
    // f = 1.25, so the text is 1.25 times as wide and 0.8 times as high; a factor of 0 would
    // divide by zero and gives height 0.
    pose.scaleY = f != 0.0f ? s / f : 0.0f;
    pose.rotation = _rotation.getGlobalFrame(t);
    pose.alpha = EffectCurves::ClampAlpha(255.0f * _alpha.getGlobalFrame(t));
    return pose;
}

void LetterTextNew::Draw() {
    // Nothing shows during the delay, nor after time 1 if the last update overshot the end.
    if (_time < 0.0f || _time > 1.0f) return;
    RenderDevice& device = TheRenderDevice();
    const Pose pose = PoseAt(_time);
    const float s = _scale.getGlobalFrame(_time);
    auto write = [&](bool bindFont) {
        if (_block) {
            device.DrawText(_textOffset, *_block, 1, 2);
            return;
        }
        if (bindFont) device.BindFont(_font);
        device.DrawString(_textOffset.x, _textOffset.y, _text, 1.0f, true, 2);
    };
    device.PushMatrix();
    // The shadow goes first so that the white text covers it. Its own inner matrix keeps its
    // offset and 1.2 enlargement away from the text that follows.
    if (!_noShadow) {
        device.PushMatrix();
        device.Translate(pose.x, pose.y - 2.0f * (s + 5.0f), 0.0f);
        device.Scale(1.2f * pose.scaleX, 1.2f * pose.scaleY, 1.0f);
        device.Rotate(Vector3(0, 0, 1), pose.rotation);
        device.BindFont(_font);
        // The larger the text, the fainter its shadow: at scale 1 the divisor is 2.2, which turns
        // an alpha of 255 into about 115.
        const int shadow = EffectCurves::ClampAlpha(float(pose.alpha) / (1.5f * s + 0.7f));
        device.SetColor(Color(0, 0, 0, static_cast<unsigned char>(shadow)));
        write(false);
        device.PopMatrix();
    }
    device.Translate(pose.x, pose.y, 0.0f);
    device.Scale(pose.scaleX, pose.scaleY, 1.0f);
    device.Rotate(Vector3(0, 0, 1), pose.rotation);
    device.SetColor(Color(255, 255, 255, static_cast<unsigned char>(pose.alpha)));
    write(true);
    device.PopMatrix();
    device.ResetColor();
}
