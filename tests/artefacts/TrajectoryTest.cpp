// The flight of an assembled artefact into its slot, asked at chosen times, and where its bulge may lie.
#include <gtest/gtest.h>

#include <cmath>

#include "ReportLog.h"
#include "artefacts/ArtefactTrajectory.h"
#include "core/Random.h"

namespace {

// The first GetPosition call is what starts the flight: the state is WAITING before it and FLYING
// after, even at time 0. A fixed seed makes the randomly placed bulge the same on each run.
TEST(Trajectory, StartsAtTheStartWithFullSizeAndNoLift) {
    testing_support::ReportLog log;
    RandomSeed(7);
    ArtefactTrajectory flight(Point(300, 500), Point(700, 200), 0.4f);
    EXPECT_EQ(flight.GetState(), ArtefactTrajectory::STATE_WAITING);
    const FPoint p = flight.GetPosition(0.0f);
    EXPECT_EQ(flight.GetState(), ArtefactTrajectory::STATE_FLYING);
    EXPECT_NEAR(p._x, 300.0f, 1e-3f);
    EXPECT_NEAR(p._y, 500.0f, 1e-3f);
    EXPECT_FLOAT_EQ(flight.GetScale(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(flight.GetLift(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(flight.GetOpacity(0.0f), 1.0f);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

struct TimeCase {
    float t;
    float lift;
    float scale;  // with end scale 0.4
};

class TrajectoryTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TrajectoryTimes, LiftAndScaleFollowTheFlightsTime) {
    ArtefactTrajectory flight(Point(300, 500), Point(700, 200), 0.4f);
    EXPECT_NEAR(flight.GetLift(GetParam().t), GetParam().lift, 1e-5f);
    EXPECT_NEAR(flight.GetScale(GetParam().t), GetParam().scale, 1e-5f);
}

// The scale falls linearly from 1 to 0.4, reaching it at 1.6 s: at 0.32 s a fifth is gone, so 1 -
// 0.6 * 0.2 = 0.88. The lift climbs to 1 by 0.64 s, holds through 0.96 s and is back to a half at
// 1.28 s.
INSTANTIATE_TEST_SUITE_P(Flight, TrajectoryTimes,
                         ::testing::Values(TimeCase{0.32f, 0.5f, 0.88f}, TimeCase{0.64f, 1.0f, 0.76f},
                                           TimeCase{0.8f, 1.0f, 0.7f}, TimeCase{0.96f, 1.0f, 0.64f},
                                           TimeCase{1.28f, 0.5f, 0.52f}));

TEST(Trajectory, ArrivesAtTheFlyTimeAndThenAnswersNothing) {
    testing_support::ReportLog log;
    ArtefactTrajectory flight(Point(300, 500), Point(700, 200), 0.4f);
    const FPoint late = flight.GetPosition(1.59f);
    EXPECT_NEAR(late._x, 700.0f, 2.0f);
    EXPECT_NEAR(late._y, 200.0f, 2.0f);
    // Arrival is a state of its own: the normalized time must stay below 1 even now, and a scale
    // asked past the end is 0 with one report.
    flight.Update(ArtefactTrajectory::FLY_TIME);
    EXPECT_EQ(flight.GetState(), ArtefactTrajectory::STATE_ARRIVED);
    EXPECT_LT(flight.GetNormalizedTime(), 1.0f);
    EXPECT_EQ(flight.GetScale(1.7f), 0.0f);
    EXPECT_EQ(log.Count("false"), 1);
    flight.Update(1.0f);
    EXPECT_EQ(log.Count("t >= FLY_TIME"), 1);
}

TEST(Trajectory, AHorizontalFlightBulgesStraightUpOrDownAtMostTwiceTheHalfChord) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        RandomSeed(seed);
        ArtefactTrajectory flight(Point(200, 300), Point(600, 300), 0.5f);
        const Point c = flight.GetControlPoint();
        // The control point lies on the perpendicular through the chord's middle, so x is exactly
        // (200 + 600) / 2. The chord is 400 long, so twice its half is the 400 allowed below.
        EXPECT_EQ(c.x, 400) << seed;
        EXPECT_LE(std::abs(c.y - 300), 400) << seed;
    }
}

TEST(Trajectory, NoControlPointLiesAtTheLeftEdge) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomSeed(seed);
        // A steep flight near the edge bulges almost sideways: from the middle at x = 150 an
        // offset of up to about 400 could reach x = -250, so many seeds would break the rule if
        // the edge were ignored.
        ArtefactTrajectory flight(Point(120, 500), Point(180, 100), 0.5f);
        EXPECT_GT(flight.GetControlPoint().x, ArtefactTrajectory::kLeftEdge) << seed;
    }
}

TEST(Trajectory, AFlightWhoseEveryBulgeWouldReachTheEdgeStillStarts) {
    // Horizontal with its middle at x = 40: every control point the rule allows lies at x = 40.
    ArtefactTrajectory flight(Point(10, 300), Point(70, 300), 0.5f);
    // One past the edge is the smallest whole x that meets the strict bound of the test above.
    EXPECT_EQ(flight.GetControlPoint().x, ArtefactTrajectory::kLeftEdge + 1);
    const FPoint middle = flight.GetPosition(0.8f);
    EXPECT_TRUE(std::isfinite(middle._x) && std::isfinite(middle._y));
}

}  // namespace
