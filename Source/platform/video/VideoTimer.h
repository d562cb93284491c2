#pragma once

#include <atomic>

namespace platform {
namespace video {

// A clip's clock in seconds. It stands still until Play; the main thread moves it on with each frame's step,
// and the decoding thread reads it to leave out pictures that would be too late to show anyway.
class VideoTimer {
public:
    void Play() { _paused = false; }
    void Pause() { _paused = true; }
    bool IsPaused() const { return _paused; }
    float GetTime() const { return _time; }

    // A paused clock stays; so does any step that is not a finite number above 0.
    void Update(float dt);

private:
    std::atomic<float> _time{0.0f};
    std::atomic<bool> _paused{true};
};

}  // namespace video
}  // namespace platform
