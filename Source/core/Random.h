#pragma once

#include "core/Geometry.h"

// The game's one random generator. Its values run 0..32767 on every platform,
// because many formulas divide by 32767 and expect both ends to be reachable.
constexpr int RANDOM_MAX = 32767;

// Seeded once at start; before that the sequence is the one of seed 1.
void RandomSeed(unsigned int seed);
// 0..RANDOM_MAX.
int RandomRaw();
// RandomRaw() / 32767: 0..1 with both ends reachable.
double RandomUnit();

// lo..hi-1 (lo when hi == lo).
int RandomInt(int lo, int hi);
// 0..n-1.
int RandomIndex(int n);
// lo..hi-0.001.
float RandomFloat(float lo, float hi);
// Each component as RandomFloat, drawn z, y, x.
Vector3 RandomVector3(const Vector3& lo, const Vector3& hi);
