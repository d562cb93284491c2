/*
 * Checks a seeded generator of integers from 0 to 32767 and the unit, int, index, float and vector
 * draws built on it. The generator's state is shared by all these functions, so a test seeds it
 * before the draws it compares. To hit the exact ends of a range, a search finds a seed whose
 * first draw is 0 or 32767.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// The first seed whose first draw is the given generator value.
unsigned SeedGiving(int raw) {
    // A match is the only way out, so raw must be some seed's first draw. The generator is left
    // one draw past that seed, hence callers seed again.
    for (unsigned seed = 0;; ++seed) {
        RandomSeed(seed);
        if (RandomRaw() == raw) return seed;
    }
}

TEST(RandomGenerator, RunsExactlyOverZeroTo32767) {
    RandomSeed(12345);
    int lo = RANDOM_MAX, hi = 0;
    for (int i = 0; i < 1000000; ++i) {
        int r = RandomRaw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
}

TEST(RandomGenerator, SeedFixesTheSequence) {
    RandomSeed(7);
    int a[8];
    for (int& v : a) v = RandomRaw();
    RandomSeed(7);
    for (int v : a) EXPECT_EQ(RandomRaw(), v);
    RandomSeed(8);
    int same = 0;
    // Chance matches at some positions are fine; matching at all eight would mean the seed had no
    // effect.
    for (int v : a) same += RandomRaw() == v;
    EXPECT_LT(same, 8);
}

TEST(RandomGenerator, LeavesTheCLibraryGeneratorAlone) {
    std::srand(5);
    int first = std::rand();
    std::srand(5);
    RandomSeed(5);
    for (int i = 0; i < 10; ++i) RandomRaw();
    EXPECT_EQ(std::rand(), first);
}

TEST(RandomGenerator, UnitDrawReachesBothEnds) {
    RandomSeed(SeedGiving(0));
    EXPECT_EQ(RandomUnit(), 0.0);
    RandomSeed(SeedGiving(32767));
    EXPECT_EQ(RandomUnit(), 1.0);
}

TEST(RandomFunctions, TopDrawStopsShortOfTheUpperBound) {
    unsigned top = SeedGiving(32767);
    RandomSeed(top);
    EXPECT_EQ(RandomInt(0, 10), 9);
    RandomSeed(top);
    EXPECT_EQ(RandomIndex(4), 3);
    RandomSeed(top);
    EXPECT_FLOAT_EQ(RandomFloat(1.0f, 2.0f), 1.999f);
    unsigned bottom = SeedGiving(0);
    RandomSeed(bottom);
    EXPECT_EQ(RandomInt(-3, 10), -3);
    RandomSeed(bottom);
    EXPECT_EQ(RandomFloat(1.0f, 2.0f), 1.0f);
}

TEST(RandomFunctions, StayInRangeAndReachEveryValue) {
    RandomSeed(3);
    std::set<int> indices, ints;
    for (int i = 0; i < 20000; ++i) {
        int k = RandomIndex(4);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        indices.insert(k);
        int v = RandomInt(5, 8);
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 7);
        ints.insert(v);
        float f = RandomFloat(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // The top draw gives the upper bound less 0.001, here 0.999; 1e-6 allows for rounding.
        ASSERT_LE(f, 1.0f - 0.001f + 1e-6f);
    }
    EXPECT_EQ(indices.size(), 4u);
    EXPECT_EQ(ints.size(), 3u);
    // An empty range gives its lower bound.
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(RandomIndex(1), 0);
}

TEST(RandomFunctions, VectorDrawsZThenYThenX) {
    RandomSeed(42);
    // Replays by hand the order the vector draw must keep; drawing x first would swap x and z.
    float z = RandomFloat(0.0f, 100.0f);
    float y = RandomFloat(0.0f, 100.0f);
    float x = RandomFloat(0.0f, 100.0f);
    RandomSeed(42);
    Vector3 v = RandomVector3(Vector3(0, 0, 0), Vector3(100, 100, 100));
    EXPECT_EQ(v, Vector3(x, y, z));
}

}  // namespace
