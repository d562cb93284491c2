/*
 * Blends two values by a fraction and returns the end values exactly; the integer versions cut the
 * fraction off through TruncateToInt.
 */
#include "core/Lerp.h"

#include "core/Math.h"

template <>
float lerp<float>(const float& a, const float& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + t * (b - a);
}

template <>
int lerp<int>(const int& a, const int& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    // The product is taken in float, as the game's formulas were tuned with it.
    float step = t * static_cast<float>(static_cast<long long>(b) - a);
    return TruncateToInt(static_cast<double>(a) + TruncateToInt(step));
}

template <>
unsigned char lerp<unsigned char>(const unsigned char& a, const unsigned char& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    // Counting up from the smaller value makes both directions agree: 10 to 13 and 13 to 10 at 0.5
    // each give 10 + 1 = 11.
    if (a <= b) return static_cast<unsigned char>(a + TruncateToInt(t * (b - a)));
    float rest = 1.0f - t;
    return static_cast<unsigned char>(b + TruncateToInt(rest * (a - b)));
}
