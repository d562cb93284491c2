/*
 * Draws random values from one shared state that RandomRaw advances by a step per call, so the
 * same seed and the same order of calls repeat the same sequence.
 */
#include "core/Random.h"

#include <cstdint>

#include "core/Math.h"

namespace {

std::uint32_t g_state = 1;

}  // namespace

void RandomSeed(unsigned int seed) { g_state = seed; }

int RandomRaw() {
    // A linear congruential step whose upper bits give exactly 15 random bits.
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

double RandomUnit() { return RandomRaw() / static_cast<double>(RANDOM_MAX); }

int RandomInt(int lo, int hi) {
    double u = RandomUnit();
    // For 2 and 5, u = 1 gives 2.999, cut to 2, so 4 is the top; u = 0 gives 2.
    return TruncateToInt(lo + TruncateToInt(u * (static_cast<double>(hi) - lo - 0.001)));
}

int RandomIndex(int n) { return TruncateToInt(RandomUnit() * (n - 0.001)); }

float RandomFloat(float lo, float hi) {
    float u = static_cast<float>(RandomUnit());
    float span = (hi - lo) - 0.001f;
    return lo + u * span;
}

Vector3 RandomVector3(const Vector3& lo, const Vector3& hi) {
    float z = RandomFloat(lo.z, hi.z);
    float y = RandomFloat(lo.y, hi.y);
    float x = RandomFloat(lo.x, hi.x);
    return Vector3(x, y, z);
}
