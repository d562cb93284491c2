/*
 * Checks two curve types made of Hermite sectors. SplinePath spreads its keys evenly over a global
 * time of 0 to 1 and needs CalculateGradient once the keys are in. TimeSpline gives each key its
 * own time and tangents, either supplied by the caller or derived by BuildTangents. Results are
 * compared with worked numbers, with the Hermite functions, or with the matching call on a single
 * sector.
 */
#include "core/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ReportLog.h"
#include "core/Interpolation.h"
#include "core/Math.h"

namespace {

SplinePath<float> Keys(std::initializer_list<float> values) {
    SplinePath<float> spline;
    for (float v : values) spline.addKey(v);
    return spline;
}

// A key's gradient shows as the slope at the ends of its sectors.
float GradientAtKey(const SplinePath<float>& s, int key) {
    // The last key starts no sector, so it is read at the end of the one before: with three keys,
    // key 2 is sector 1 at 1.0.
    return key < s.getSectors() ? s.getGradient(key, 0.0f) : s.getGradient(key - 1, 1.0f);
}

TEST(SplinePath, OpenGradientsAndGlobalFrames) {
    SplinePath<float> s = Keys({0, 10, 0});
    // An end key takes the step to its one neighbour, 10 - 0 = 10 and 0 - 10 = -10; the middle key
    // takes the mean of both steps, 0.
    s.CalculateGradient(false);
    EXPECT_EQ(s.getSectors(), 2);
    EXPECT_FLOAT_EQ(GradientAtKey(s, 0), 10.0f);
    EXPECT_FLOAT_EQ(GradientAtKey(s, 1), 0.0f);
    EXPECT_FLOAT_EQ(GradientAtKey(s, 2), -10.0f);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.5f), 10.0f);
    // 0.25 x 2 sectors is halfway through sector 0: the keys average 5, and the gradients add (10
    // - 0) / 8 = 1.25.
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.25f), 6.25f);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(0.0f), 0.0f);
}

TEST(SplinePath, TimeAtOrPastTheEndGivesTheLastKey) {
    SplinePath<float> s = Keys({1, 2, 7});
    s.CalculateGradient(false);
    EXPECT_EQ(s.getGlobalFrame(1.0f), 7.0f);
    EXPECT_EQ(s.getGlobalFrame(1.7f), 7.0f);
    // Far beyond the range of int, so the end must be recognised before the time is turned into a
    // sector number.
    EXPECT_EQ(s.getGlobalFrame(1.0e30f), 7.0f);
}

TEST(SplinePath, ClosedPathReturnsToItsStart) {
    SplinePath<float> s = Keys({0, 10, 20});
    s.CalculateGradient(true);
    EXPECT_EQ(s.getSectors(), 3);
    EXPECT_FLOAT_EQ(s.getGlobalFrame(1.0f), 0.0f);
    // Closing appends the first key again, giving 0, 10, 20, 0. The joint takes the mean of the
    // steps on its two sides, (10 - 20) / 2 = -5, and both ends share it so the loop closes
    // smoothly.
    const float expected[] = {-5, 10, -5, -5};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(GradientAtKey(s, k), expected[k]) << k;
    // Each closing call appends another key, so a repeat lengthens the path; close a set of keys
    // once.
    s.CalculateGradient(true);
    EXPECT_EQ(s.getSectors(), 4);
}

TEST(SplinePath, UncalculatedGradientsEqualTheKeys) {
    SplinePath<float> s = Keys({2, 4});
    EXPECT_FLOAT_EQ(s.getFrame(0, 0.5f), Hermite(2, 4, 2, 4, 0.5f));
    // (2 + 4) / 2 + (2 - 4) / 8 = 2.75.
    EXPECT_FLOAT_EQ(s.getFrame(0, 0.5f), 2.75f);
    s.Clear();
    EXPECT_EQ(s.getSectors(), -1);
}

TEST(SplinePath, EmptyCurveReportsAndGivesZero) {
    testing_support::ReportLog log;
    SplinePath<float> s;
    EXPECT_EQ(s.getGlobalFrame(0.5f), 0.0f);
    EXPECT_EQ(s.getFrame(0, 0.5f), 0.0f);
    EXPECT_EQ(s.getGradient(3, 0.0f), 0.0f);
    // With no first key to repeat, closing must add nothing, so the sector count stays at -1.
    s.CalculateGradient(true);
    s.CalculateGradient(false);
    EXPECT_EQ(s.getSectors(), -1);
    EXPECT_EQ(log.Count("!_keys.empty()"), 5);
}

TEST(SplinePath, OneKeyIsConstantForAnyTimeOrSector) {
    testing_support::ReportLog log;
    SplinePath<float> s = Keys({3});
    s.CalculateGradient(false);
    for (float t : {-5.0f, 0.0f, 0.5f, 1.0f, 9.0f}) EXPECT_EQ(s.getGlobalFrame(t), 3.0f) << t;
    // A single key answers before sectors matter, so 4 and -1 cause no report, unlike on a longer
    // path.
    EXPECT_EQ(s.getFrame(4, 0.5f), 3.0f);
    EXPECT_EQ(s.getFrame(-1, 0.5f), 3.0f);
    EXPECT_EQ(log.Total(), 0);
}

TEST(SplinePath, SectorOutsideTheKeysIsReportedAndTheNearestUsed) {
    SplinePath<float> s = Keys({0, 10, 0});
    s.CalculateGradient(false);
    struct Case {
        int sector;
        int used;
    };
    // Three keys give sectors 0 and 1. The extreme numbers also catch a range check that does
    // overflowing arithmetic on the sector.
    const Case cases[] = {{-1, 0}, {-1000000, 0}, {2, 1}, {7, 1}, {Int::MAX_VALUE, 1}};
    for (const Case& c : cases) {
        // A new log for each case keeps the count at 2, one per out-of-range call; the calls with
        // the used sector are in range and add none.
        testing_support::ReportLog log;
        EXPECT_EQ(s.getFrame(c.sector, 0.3f), s.getFrame(c.used, 0.3f)) << c.sector;
        EXPECT_EQ(s.getGradient(c.sector, 0.3f), s.getGradient(c.used, 0.3f)) << c.sector;
        EXPECT_EQ(log.Count("0 <= sector && sector < sectors"), 2) << c.sector;
    }
}

TEST(SplinePath, NegativeTimeStaysInsideTheKeys) {
    SplinePath<float> s = Keys({4, 10, 0});
    s.CalculateGradient(false);
    // Within one sector before the start the first sector extrapolates.
    EXPECT_FLOAT_EQ(s.getGlobalFrame(-0.2f), s.getFrame(0, -0.4f));
    // -0.5 x 2 sectors is -1, a whole sector before the start; from there on the first key is held
    // instead of extrapolating.
    EXPECT_EQ(s.getGlobalFrame(-0.5f), 4.0f);
    EXPECT_EQ(s.getGlobalFrame(-3.0f), 4.0f);
    EXPECT_EQ(s.getGlobalFrame(-1.0e30f), 4.0f);
    // Comparisons with NaN are false, so it can slip past range checks; it must come out as NaN
    // and not pick a sector.
    EXPECT_TRUE(std::isnan(s.getGlobalFrame(std::numeric_limits<float>::quiet_NaN())));
}

TEST(SplinePath, PointAndVectorCurvesWorkPerCoordinate) {
    SplinePath<FPoint> path;
    path.addKey(FPoint(0.0f, 0.0f));
    path.addKey(FPoint(10.0f, 20.0f));
    path.addKey(FPoint(0.0f, 0.0f));
    path.CalculateGradient(false);
    // The x keys repeat the 0, 10, 0 path and give 6.25; the y keys are twice as large, hence
    // 12.5.
    FPoint p = path.getGlobalFrame(0.25f);
    EXPECT_FLOAT_EQ(p._x, 6.25f);
    EXPECT_FLOAT_EQ(p._y, 12.5f);

    SplinePath<Vector3> path3;
    path3.addKey(Vector3(0, 0, 0));
    path3.addKey(Vector3(10, 20, 30));
    path3.addKey(Vector3(20, 40, 60));
    path3.CalculateGradient(true);
    EXPECT_EQ(path3.getSectors(), 3);
    Vector3 start = path3.getGlobalFrame(0.0f);
    EXPECT_EQ(start, Vector3(0, 0, 0));
    Vector3 g = path3.getGradient(0, 0.0f);
    EXPECT_FLOAT_EQ(g.x, -5.0f);
    EXPECT_FLOAT_EQ(g.z, -15.0f);
}

// In each key the third number is the time and the last two are the in and out tangents. Sector 0
// therefore uses out tangent 2 and in tangent 3; as all six tangents differ, a mix-up shows.
TimeSpline ThreeKeys() {
    TimeSpline s;
    s.Keys().push_back({0.0f, 0.0f, 0.0f, 1.0f, 2.0f});
    s.Keys().push_back({5.0f, 5.0f, 1.0f, 3.0f, 4.0f});
    s.Keys().push_back({1.0f, 1.0f, 2.0f, 5.0f, 6.0f});
    return s;
}

TEST(TimeSpline, PicksTheSectorHoldingTheTime) {
    TimeSpline s = ThreeKeys();
    struct Case {
        float x;
        float expected;
    };
    // Time is made local to the sector: 1.25 lies in the one from 1 to 2 and is read at 0.25.
    const Case cases[] = {
        {0.0f, Hermite(0, 5, 2, 3, 0.0f)},   {0.5f, Hermite(0, 5, 2, 3, 0.5f)}, {1.0f, Hermite(0, 5, 2, 3, 1.0f)},
        {1.25f, Hermite(5, 1, 4, 5, 0.25f)}, {2.0f, Hermite(5, 1, 4, 5, 1.0f)},
        // Outside the keys the first sector extrapolates.
        {3.0f, Hermite(0, 5, 2, 3, 3.0f)},   {-1.0f, Hermite(0, 5, 2, 3, -1.0f)},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(s.getValue(c.x), c.expected) << c.x;
    EXPECT_FLOAT_EQ(s.getValue(1.0f), 5.0f);
}

TEST(SplinePath, TheGlobalGradientIsTheSlopeOfTheSectorHoldingT) {
    SplinePath<float> s = Keys({0, 10, 0});
    s.CalculateGradient(false);
    struct Case {
        float t;
        int sector;
        float local;
    };
    // Past the last sector: the last sector's slope at its end.
    const Case cases[] = {{0.0f, 0, 0.0f}, {0.25f, 0, 0.5f}, {0.5f, 1, 0.0f}, {0.75f, 1, 0.5f}, {1.0f, 1, 1.0f},
                          {3.0f, 1, 1.0f}};
    // A time on a joint belongs to the sector that starts there: 0.5 x 2 = 1, so sector 1 at 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(s.getGlobalGradient(c.t), s.getGradient(c.sector, c.local)) << c.t;
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.25f), HermiteGradient(0, 10, 10, 0, 0.5f));
    EXPECT_EQ(Keys({4}).getGlobalGradient(0.5f), 0.0f);
    EXPECT_EQ(SplinePath<float>().getGlobalGradient(0.5f), 0.0f);
}

TEST(TimeSpline, TangentsComeFromTheNeighboursValuesAndTimes) {
    TimeSpline s;
    // Given out of order: building sorts them by time.
    s.Keys().push_back({8.0f, 8.0f, 1.0f, 0.0f, 0.0f});
    s.Keys().push_back({2.0f, 2.0f, 0.0f, 0.0f, 0.0f});
    s.Keys().push_back({4.0f, 4.0f, 0.25f, 0.0f, 0.0f});
    s.BuildTangents();
    const auto& k = s.Keys();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].time, 0.0f);
    EXPECT_EQ(k[2].time, 1.0f);
    // An end tangent is half the step to the neighbour times the sector's length in time: 1 x 0.25
    // = 0.25 for the first key and 2 x 0.75 = 1.5 for the last.
    EXPECT_FLOAT_EQ(k[0].outTangent, (4.0f - 2.0f) / 2 * 0.25f);
    EXPECT_FLOAT_EQ(k[2].inTangent, (8.0f - 4.0f) / 2 * 0.75f);
    // The middle key adds both half steps, 1 + 2 = 3, and shares out twice that by sector length:
    // 1.5 in and 4.5 out. Divided by the lengths 0.25 and 0.75 both give 6, so the speed does not
    // jump at the key.
    const float g = (4.0f - 2.0f) / 2 + (8.0f - 4.0f) / 2;
    EXPECT_FLOAT_EQ(k[1].inTangent, g * 2 * 0.25f / 1.0f);
    EXPECT_FLOAT_EQ(k[1].outTangent, g * 2 * 0.75f / 1.0f);
    // 0.125 and 0.625 are the midpoints of the sectors 0 to 0.25 and 0.25 to 1. The slope is per
    // unit of local time, not divided by the sector's length.
    EXPECT_FLOAT_EQ(s.getGradient(0.125f), HermiteGradient(2, 4, k[0].outTangent, k[1].inTangent, 0.5f));
    EXPECT_FLOAT_EQ(s.getGradient(0.625f), HermiteGradient(4, 8, k[1].outTangent, k[2].inTangent, 0.5f));
}

TEST(TimeSpline, KeysThatShareATimeGiveNumbersNotInfinities) {
    TimeSpline s;
    // With all times at 0.5, both sectors and the whole span have length zero, so an unguarded
    // division by any of them would give infinity or NaN.
    for (float v : {1.0f, 5.0f, 9.0f}) s.Keys().push_back({v, v, 0.5f, 0.0f, 0.0f});
    s.BuildTangents();
    for (float x : {0.0f, 0.5f, 1.0f}) {
        EXPECT_TRUE(std::isfinite(s.getValue(x))) << x;
        EXPECT_TRUE(std::isfinite(s.getGradient(x))) << x;
    }
    EXPECT_EQ(s.getValue(0.5f), 1.0f) << "a sector of no length is read at its start";
}

TEST(TimeSpline, FewerThanTwoKeysStayInside) {
    testing_support::ReportLog log;
    TimeSpline s;
    EXPECT_EQ(s.getValue(0.5f), 0.0f);
    s.Keys().push_back({7.0f, 7.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_EQ(s.getValue(0.5f), 7.0f);
    // A sector needs two keys, so both reads report; the result falls back to 0 with no key and to
    // the key's value with one.
    EXPECT_EQ(log.Count("_keys.size() >= 2"), 2);
}

}  // namespace
