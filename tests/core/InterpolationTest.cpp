/*
 * Checks the curve functions: Hermite with its gradient, ease, and lerp for float and int.
 * Expected values are worked out by hand from the formulas, mostly at the ends and at the joins
 * between parts of a curve. Where arguments are bad, the tests want a report and still a usable
 * number.
 */
#include "core/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ReportLog.h"

namespace {

TEST(Hermite, EndsAreTheKeysAndSlopesTheTangents) {
    EXPECT_FLOAT_EQ(Hermite(3, 8, -2, 5, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(Hermite(3, 8, -2, 5, 1.0f), 8.0f);
    EXPECT_FLOAT_EQ(HermiteGradient(3, 8, -2, 5, 0.0f), -2.0f);
    EXPECT_FLOAT_EQ(HermiteGradient(3, 8, -2, 5, 1.0f), 5.0f);
    // The straight line from 0 to 10 with matching tangents.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        EXPECT_FLOAT_EQ(Hermite(0, 10, 10, 10, t), 10.0f * t) << t;
        EXPECT_FLOAT_EQ(HermiteGradient(0, 10, 10, 10, t), 10.0f) << t;
    }
}

TEST(Hermite, PointFormIsCheckedForRange) {
    testing_support::ReportLog log;
    FPoint p = Hermite(FPoint(0.0f, 0.0f), FPoint(1.0e7f, 2.0f), FPoint(0.0f, 0.0f), FPoint(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(p._x, 1.0e7f);
    EXPECT_EQ(log.Total(), 0);
    // At t = 3 the weight of the end point is 3 * 9 - 2 * 27 = -27, so x is -2.7e8 and out of
    // range, while y stays 0.
    Hermite(FPoint(0.0f, 0.0f), FPoint(1.0e7f, 0.0f), FPoint(0.0f, 0.0f), FPoint(0.0f, 0.0f), 3.0f);
    EXPECT_EQ(log.Count("-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE"), 1);
}

TEST(Ease, SpeedsUpRunsEvenlyAndSlowsDown) {
    testing_support::ReportLog log;
    EXPECT_FLOAT_EQ(ease(0.5f, 0.2f, 0.2f), 0.5f);
    // Inside the speeding-up part the result is t * t / (2 - a - b) / a, here 0.01 / 1.6 / 0.2 =
    // 0.03125.
    EXPECT_FLOAT_EQ(ease(0.1f, 0.2f, 0.2f), 0.03125f);
    EXPECT_FLOAT_EQ(ease(0.0f, 0.2f, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ(ease(1.0f, 0.2f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(ease(0.2f, 0.2f, 0.2f), 0.2f / 1.6f);
    EXPECT_FLOAT_EQ(ease(0.9f, 0.2f, 0.2f), 1.0f - 0.1f * 0.1f / 1.6f / 0.2f);
    EXPECT_FLOAT_EQ(ease(0.3f, 0.0f, 0.0f), 0.3f);
    EXPECT_EQ(log.Total(), 0);
}

TEST(Ease, ReportsEachBadArgumentAndStillAnswers) {
    struct Case {
        float t, a, b;
        const char* expression;
    };
    const Case cases[] = {
        {0.5f, 0.7f, 0.5f, "a + b <= 1.0f"},
        {1.5f, 0.2f, 0.2f, "0.0f <= t && t <= 1.0f"},
        {-0.1f, 0.2f, 0.2f, "0.0f <= t && t <= 1.0f"},
        {0.5f, -0.2f, 0.2f, "0.0f <= a && a <= 1.0f"},
        {0.5f, 0.2f, 1.2f, "0.0f <= b && b <= 1.0f"},
    };
    for (const Case& c : cases) {
        testing_support::ReportLog log;
        float v = ease(c.t, c.a, c.b);
        // Counted by expression and not in total, since one bad argument can break two rules: b =
        // 1.2 also makes a + b = 1.4.
        EXPECT_EQ(log.Count(c.expression), 1) << c.expression;
        EXPECT_FALSE(std::isnan(v)) << c.expression;
    }
}

TEST(Lerp, FloatAndIntClampAndInterpolate) {
    EXPECT_FLOAT_EQ(lerp(1.0f, 3.0f, 0.25f), 1.5f);
    EXPECT_EQ(lerp(1.0f, 3.0f, -2.0f), 1.0f);
    EXPECT_EQ(lerp(1.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_EQ(lerp(0, 5, 0.5f), 2);
    // Gives 3 and not 2, because the step of -2.5 is cut to -2 before it is added to 5.
    EXPECT_EQ(lerp(5, 0, 0.5f), 3);
    EXPECT_EQ(lerp(0, 10, 0.0f), 0);
    EXPECT_EQ(lerp(0, 10, 2.0f), 10);
    // The distance of 4000000000 does not fit in a 32-bit int, so it must not be computed as one.
    EXPECT_EQ(lerp(-2000000000, 2000000000, 0.5f), 0);
}

}  // namespace
