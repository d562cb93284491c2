/*
 * Turns an hour into a tint and a day amount by straight ramps between fixed key hours.
 */
#include "map/DayColor.h"

namespace Country {

namespace {
const Color kNight(0, 0, 100);
const Color kDawn(255, 30, 20);
const Color kWhite(255, 255, 255);
const Color kDusk(255, 25, 20);
}  // namespace

float DayAmountAt(float h) {
    if (h < 4.0f) return 0.0f;
    // Hour 6 lies halfway up this ramp and gives 127.5; hour 18.5 gives the same on the way down.
    if (h < 8.0f) return 255.0f * (h - 4.0f) / 4.0f;
    if (h < 17.0f) return 255.0f;
    if (h < 20.0f) return 255.0f * (1.0f - (h - 17.0f) / 3.0f);
    return 0.0f;
}

Color DayColorAt(float h) {
    Color tint = kNight;
    if (h < 3.0f) tint = kNight;
    else if (h < 5.0f) tint = lerp<Color>(kNight, kDawn, (h - 3.0f) / 2.0f);
    else if (h < 10.0f) tint = lerp<Color>(kDawn, kWhite, (h - 5.0f) / 5.0f);
    else if (h < 14.0f) tint = kWhite;
    else if (h < 19.0f) tint = lerp<Color>(kWhite, kDusk, (h - 14.0f) / 5.0f);
    else if (h < 20.0f) tint = lerp<Color>(kDusk, kNight, h - 19.0f);
    // Replaces whatever alpha the blending left; 127.5 is cut to 127.
    tint.alpha = static_cast<unsigned char>(static_cast<int>(DayAmountAt(h)));
    return tint;
}

}  // namespace Country
