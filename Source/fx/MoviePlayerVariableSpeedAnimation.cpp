/*
 * Turns elapsed time and a changing speed into whole frame steps. Update adds the frames due to a
 * phase, calls Step once for each whole one and keeps the fraction for the next update. Step moves
 * the current frame by the flags SetMode has set and stops play when a run that does not loop has
 * ended. Draw shows whatever frame that leaves.
 */
#include "fx/MoviePlayerVariableSpeedAnimation.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "fx/MovieXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace {

// Beyond this many steps in one update whole turns through the frames change nothing but the time it takes.
constexpr float kManySteps = 1048576.0f;

}  // namespace

MoviePlayerVariableSpeedAnimation::MoviePlayerVariableSpeedAnimation(const std::vector<RectangleTexture*>* frames,
                                                                     float startSpeed)
    : _frames(frames) {
    Assert(startSpeed > 0.0f);
    _lastSpeed = startSpeed;
    // No list or an empty one gives -1, which Update reports; a single frame gives 0, and Update
    // quietly does nothing.
    _lastFrame = frames ? static_cast<int>(frames->size()) - 1 : -1;
}

void MoviePlayerVariableSpeedAnimation::SetMode(int mode) {
    switch (mode) {
    case 0: _pingPong = false, _loop = false; break;
    case 2: _pingPong = true, _loop = false, _forward = true; break;
    case 4: _pingPong = false, _loop = true; break;
    case 6: _pingPong = true, _loop = true, _forward = true; break;
    default: MOVIE_CHECK(false, "false"); return;
    }
    // Phase and playing state are kept, so a stopped animation needs SetPlaying to run again.
    _currentFrame = _firstFrame;
}

void MoviePlayerVariableSpeedAnimation::Update(float dt, float speed) {
    Assert(dt > 0);
    if (!_playing || _firstFrame == _lastFrame) return;
    if (!MOVIE_CHECK(_firstFrame < _lastFrame, "_firstFrame < _lastFrame")) return;
    // The mean of the last and the new speed: from 10 to 20 over half a second makes 7.5 frames.
    const float advance = dt * (speed + _lastSpeed) * 0.5f;
    // A speed that is no number would leave the phase no number for good.
    if (!std::isfinite(advance) || !std::isfinite(speed)) return;
    _phase += advance;
    _lastSpeed = speed;
    if (_phase >= kManySteps) {
        const int span = _lastFrame - _firstFrame;
        const double cycle = _pingPong ? 2.0 * span : span + 1.0;
        const double whole = std::floor(static_cast<double>(_phase));
        // Looping keeps the remainder plus one cycle: with frames 0 to 4, 1048577 steps become 2 +
        // 5 = 7 and end on the same frame. Without a loop, slightly more than there and back is
        // enough to reach the end. Above 2^25 taking 1 from a float changes nothing, and the loop
        // below would hang.
        const double steps = _loop ? std::fmod(whole, cycle) + cycle : std::min(whole, 2.0 * span + 2.0);
        _phase = static_cast<float>(steps + (_phase - whole));
    }
    while (_phase >= 1.0f && _playing) {
        _phase -= 1.0f;
        Step();
    }
}

void MoviePlayerVariableSpeedAnimation::Step() {
    if (_pingPong) {
        if (_forward) {
            ++_currentFrame;
            Assert(_currentFrame <= _lastFrame);
            // Turning on arrival shows an end frame for one step: 0 1 2 1 0 1, a cycle of twice
            // the span.
            if (_currentFrame >= _lastFrame) _forward = false;
        } else {
            --_currentFrame;
            Assert(_currentFrame >= _firstFrame);
            if (_currentFrame <= _firstFrame) {
                _forward = true;
                if (!_loop) _playing = false;
            }
        }
        return;
    }
    // Going from last to first costs a step of its own, hence the cycle of span + 1. A run that
    // ended here starts over this way when set playing again.
    if (_currentFrame >= _lastFrame) {
        _currentFrame = _firstFrame;
        return;
    }
    ++_currentFrame;
    if (_currentFrame >= _lastFrame && !_loop) _playing = false;
}

void MoviePlayerVariableSpeedAnimation::Draw() const {
    if (!_frames || _currentFrame < 0 || _currentFrame >= static_cast<int>(_frames->size())) return;
    const RectangleTexture* frame = (*_frames)[static_cast<size_t>(_currentFrame)];
    if (!frame) return;
    Texture::Bind(frame);
    TheRenderDevice().DrawTexturedQuad(0, 0, frame->_textureWidth, frame->_textureHeight);
}
