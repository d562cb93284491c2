#pragma once

#include <cstdint>
#include <functional>

// Measures the real time between two frames. Operations that block for a
// noticeable time pause and resume it, so that their time stays out of the
// next frame's step. Only one may exist.
class Timer {
public:
    // Where the ticks come from: the platform counter in the game.
    struct Counter {
        std::function<int64_t()> read;
        int64_t frequency;  // ticks per second
    };

    Timer();
    explicit Timer(Counter counter);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Start();
    // Seconds since Start, paused time left out; never 0 or less.
    float Stop();
    void Pause();
    void Resume();

    bool IsStarted() const { return _isStarted; }
    bool IsPaused() const { return _isPaused; }

    // How many timers exist now.
    static int GetCallCount();

private:
    Counter _counter;
    int64_t _start = 0;
    int64_t _pauseTime = 0;
    float _secondsPerTick;
    bool _isStarted = false;
    bool _isPaused = false;
};
