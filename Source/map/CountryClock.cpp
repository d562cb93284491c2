/*
 * Gives the UTC hour and minute from the clock set by SetUtcClock or, without one, from the
 * system. UtcDayTime makes them a fraction: 18:30 is 18.5 / 24, about 0.771.
 */
#include "map/CountryClock.h"

#include <ctime>
#include <utility>

namespace Country {

namespace {
UtcClock& Clock() {
    static UtcClock clock;
    return clock;
}
}  // namespace

void SetUtcClock(UtcClock clock) { Clock() = std::move(clock); }

void ReadUtcClock(int& hour, int& minute) {
    if (Clock()) {
        Clock()(hour, minute);
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    hour = utc.tm_hour;
    minute = utc.tm_min;
}

float UtcDayTime() {
    int hour = 0;
    int minute = 0;
    ReadUtcClock(hour, minute);
    return (static_cast<float>(hour) + static_cast<float>(minute) / 60.0f) / 24.0f;
}

}  // namespace Country
