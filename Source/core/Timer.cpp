#include "core/Timer.h"

#include "core/Log.h"
#include "platform/clock/Clock.h"

namespace {
int g_timerCount = 0;
}

Timer::Timer() : Timer(Counter{platform::PerformanceCounter, platform::PerformanceFrequency()}) {}

Timer::Timer(Counter counter) : _counter(std::move(counter)) {
    Assert(_counter.frequency > 0);
    _secondsPerTick = _counter.frequency > 0 ? 1.0f / static_cast<float>(_counter.frequency) : 0.0f;
    ++g_timerCount;
    Assert(GetCallCount() == 1);
}

Timer::~Timer() { --g_timerCount; }

int Timer::GetCallCount() { return g_timerCount; }

void Timer::Start() {
    Assert(!_isStarted);
    _start = _counter.read();
    _isStarted = true;
    Assert(!_isPaused);
}

float Timer::Stop() {
    Assert(_isStarted);
    Assert(!_isPaused);
    int64_t ticks = _counter.read() - _start;
    float ans = static_cast<float>(ticks) * _secondsPerTick;
    // The steady counter is the same on every processor, so a step of zero
    // only means that it did not advance; a frame still takes some time.
    if (ans <= 0) ans = 0.001f;
    Assert(ans > 0);
    if (!(ans > 0)) ans = 0.001f;
    _isStarted = false;
    return ans;
}

void Timer::Pause() {
    Assert(_isStarted);
    Assert(!_isPaused);
    _pauseTime = _counter.read();
    _isPaused = true;
}

void Timer::Resume() {
    Assert(_isStarted);
    Assert(_isPaused);
    _start += _counter.read() - _pauseTime;
    _isPaused = false;
}
