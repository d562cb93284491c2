#pragma once

#include <cstdint>

namespace platform {

// A counter that never goes backwards and reads the same on every processor.
int64_t PerformanceCounter();

// Counter ticks per second.
int64_t PerformanceFrequency();

// Milliseconds since an arbitrary start; wraps around at 2^32, so only
// differences taken in unsigned arithmetic mean anything.
uint32_t TickCount();

}  // namespace platform
