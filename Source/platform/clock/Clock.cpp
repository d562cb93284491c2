/*
 * Reads std::chrono::steady_clock, both as raw ticks with their rate and as milliseconds.
 */
#include "platform/clock/Clock.h"

#include <chrono>

namespace platform {

using Clock = std::chrono::steady_clock;

int64_t PerformanceCounter() { return Clock::now().time_since_epoch().count(); }

// Inverts the tick length: ticks of 1/1000000000 second give 1000000000.
int64_t PerformanceFrequency() { return Clock::period::den / Clock::period::num; }

uint32_t TickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, which makes the wrap.
    return static_cast<uint32_t>(ms);
}

}  // namespace platform
