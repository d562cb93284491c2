#include "platform/clock/Clock.h"

#include <chrono>
#include <gtest/gtest.h>

// The counter's units must agree with its frequency: a reading converted to
// nanoseconds falls between two readings of the steady clock taken around it.
TEST(Clock, CounterAndFrequencyAgreeWithSteadyClock) {
    using namespace std::chrono;
    int64_t frequency = platform::PerformanceFrequency();
    ASSERT_GT(frequency, 0);
    auto before = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    int64_t counter = platform::PerformanceCounter();
    auto after = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    long double ns = static_cast<long double>(counter) * 1e9L / static_cast<long double>(frequency);
    EXPECT_GE(ns, static_cast<long double>(before) - 1);
    EXPECT_LE(ns, static_cast<long double>(after) + 1);
}

TEST(Clock, CounterNeverGoesBackwards) {
    int64_t last = platform::PerformanceCounter();
    for (int i = 0; i < 10000; ++i) {
        int64_t now = platform::PerformanceCounter();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Clock, TickCountIsMillisecondsOfTheSameClock) {
    using namespace std::chrono;
    auto before = static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    uint32_t tick = platform::TickCount();
    auto after = static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    // Unsigned differences stay right across the wrap-around.
    EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before));
}
