#pragma once

#include <functional>

namespace Country {

// The wall clock the country screens follow in the screensaver preview: the hour and minute of the day in
// Coordinated Universal Time. Tests put a clock of their own in its place; null goes back to the system's.
using UtcClock = std::function<void(int& hour, int& minute)>;
void SetUtcClock(UtcClock clock);
void ReadUtcClock(int& hour, int& minute);

// The time of day as a fraction of 24 hours, seconds left out.
float UtcDayTime();

}  // namespace Country
