#pragma once

// A scene's slow motions advance together in steps of at least `least` seconds, each by the whole time gone since
// the last, so that no time is lost and the frames between steps draw the same. Every second step is also a wide
// one (for what covers most of the screen), by the time of both.
class SlowSteps {
public:
    explicit SlowSteps(float least) : _least(least) {}

    // Adds a frame's time; true when a step is due, with its length in `step` and, on a wide step, the wide
    // step's length in `wide` (0 on the others).
    bool Advance(float dt, float& step, float& wide) {
        _time += dt;
        if (_time < _least) return false;
        step = _time;
        _time = 0.0f;
        _wideTime += step;
        _wideDue = !_wideDue;
        wide = 0.0f;
        if (!_wideDue) {
            wide = _wideTime;
            _wideTime = 0.0f;
        }
        return true;
    }

private:
    float _least;
    float _time = 0.0f;      // gone since the last step
    float _wideTime = 0.0f;  // gone since the last wide step
    bool _wideDue = false;   // the next step is also a wide one
};
