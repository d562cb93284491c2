/*
 * Samples the movement curves that BuildLayerPath and BuildMenuStepPath fill in and compares them
 * with expected offsets and angles for times from 0 to 1. The caller owns the path and passes it
 * in to be filled, so one path can be built more than once. A table of sample points covers the
 * known motions and types; the remaining tests look at the tilt of the side slides, the fallback
 * for unknown types, the replacing of old keys and the menu steps.
 */
#include "ui/SliderPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The angle is not at one of its keys there.
const float kOffKey = 1e9f;

// One sample of a curve: x and y are offsets from the layer's place, so 0, 0 is at rest, a
// positive y is above and a negative x is to the left. The text in what names the row when a check
// fails.
struct PathPoint {
    Ui::SlideMotion motion;
    int type;
    float t;
    float x, y, angle;
    const char* what;
};

// Values at the keys, where the curves pass exactly.
const PathPoint kPoints[] = {
    {Ui::SlideMotion::FadePushIn, 0, 0.0f, 0, 600, 90, "drops from 600 above, turned 90 degrees"},
    {Ui::SlideMotion::FadePushIn, 0, 1.0f / 3, 0, 600, 90, "still above at a third"},
    {Ui::SlideMotion::FadePushIn, 0, 1.0f, 0, 0, 0, "ends in place"},
    {Ui::SlideMotion::FadePushIn, 1, 0.0f, -800, 0, 0, "starts left of the screen"},
    {Ui::SlideMotion::FadePushIn, 1, 0.5f, 0, 0, kOffKey, "reaches x 0 halfway"},
    {Ui::SlideMotion::FadePushIn, 1, 1.0f, 0, 0, 0, "ends in place"},
    {Ui::SlideMotion::FadePushIn, 2, 0.0f, 0, -600, 0, "starts below"},
    {Ui::SlideMotion::FadePushIn, 2, 0.5f, 0, 0, 0, "up halfway"},
    {Ui::SlideMotion::FadePopOut, 0, 0.0f, 0, 0, 0, "starts in place"},
    {Ui::SlideMotion::FadePopOut, 0, 1.0f, 0, 600, 90, "leaves at the top, turned"},
    {Ui::SlideMotion::FadePopOut, 1, 0.5f, 0, 0, kOffKey, "x 0 halfway"},
    {Ui::SlideMotion::FadePopOut, 1, 1.0f, -800, 0, 0, "ends left of the screen"},
    {Ui::SlideMotion::FadePopOut, 2, 1.0f, 0, -600, 0, "ends below"},
    {Ui::SlideMotion::CrossOutgoing, 1, 0.0f, 0, 0, 0, "outgoing starts in place"},
    {Ui::SlideMotion::CrossOutgoing, 1, 1.0f, 0, -600, 0, "outgoing leaves downwards"},
    {Ui::SlideMotion::CrossIncoming, 1, 0.0f, 0, 600, 0, "incoming starts above"},
    {Ui::SlideMotion::CrossIncoming, 1, 1.0f, 0, 0, 0, "incoming ends in place"},
    {Ui::SlideMotion::CrossOutgoing, 2, 1.0f, 0, 600, 0, "type 2 outgoing leaves upwards"},
    {Ui::SlideMotion::CrossIncoming, 2, 0.0f, 0, -600, 0, "type 2 incoming starts below"},
};

}  // namespace

TEST(SliderPathsTest, CurvesPassTheirKeys) {
    for (const PathPoint& p : kPoints) {
        Ui::LayerPath path;
        Ui::BuildLayerPath(p.motion, p.type, path);
        // A third has no exact float value, so such a time falls slightly beside its key and needs
        // a tolerance rather than equality.
        EXPECT_NEAR(path.x.getGlobalFrame(p.t), p.x, 1e-3) << p.what;
        EXPECT_NEAR(path.y.getGlobalFrame(p.t), p.y, 1e-3) << p.what;
        if (p.angle != kOffKey) {
            EXPECT_NEAR(path.angle.getGlobalFrame(p.t), p.angle, 1e-3) << p.what;
        }
    }
}

TEST(SliderPathsTest, SideSlidesSwingByThreeDegrees) {
    Ui::LayerPath in, out;
    Ui::BuildLayerPath(Ui::SlideMotion::FadePushIn, 1, in);
    Ui::BuildLayerPath(Ui::SlideMotion::FadePopOut, 1, out);
    // The two tilts mirror each other in time and sign: -3 degrees a third after the start on the
    // way in, 3 degrees a third before the end on the way out.
    EXPECT_NEAR(in.angle.getGlobalFrame(1.0f / 3), -3.0f, 1e-3);
    EXPECT_NEAR(out.angle.getGlobalFrame(2.0f / 3), 3.0f, 1e-3);
    // Between the keys the drop from above moves steadily down.
    Ui::LayerPath drop;
    Ui::BuildLayerPath(Ui::SlideMotion::FadePushIn, 0, drop);
    // The table has this curve at 600 at a third and at 0 at the end, so halfway it must lie
    // strictly between them.
    float mid = drop.y.getGlobalFrame(0.5f);
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 600.0f);
}

// The default depends on the motion: 0 for the two fades, 1 for the two crossings, where 0 is
// itself an unknown type. Values below the range and far above it are tried too.
TEST(SliderPathsTest, UnknownTypesTakeTheDefaultCurves) {
    struct Case {
        Ui::SlideMotion motion;
        int unknown;
        int expectedDefault;
    } cases[] = {
        {Ui::SlideMotion::FadePushIn, 3, 0},  {Ui::SlideMotion::FadePushIn, -1, 0}, {Ui::SlideMotion::FadePopOut, 99, 0},
        {Ui::SlideMotion::CrossOutgoing, 0, 1}, {Ui::SlideMotion::CrossIncoming, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Ui::IsKnownSlideType(c.motion, c.unknown)) << c.unknown;
        EXPECT_EQ(Ui::DefaultSlideType(c.motion), c.expectedDefault);
        Ui::LayerPath unknown, fallback;
        // An unknown type still fills the path. Comparing it at five times with one built from the
        // default type shows that the whole curve is the same, not just its ends.
        Ui::BuildLayerPath(c.motion, c.unknown, unknown);
        Ui::BuildLayerPath(c.motion, c.expectedDefault, fallback);
        for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
            EXPECT_FLOAT_EQ(unknown.x.getGlobalFrame(t), fallback.x.getGlobalFrame(t));
            EXPECT_FLOAT_EQ(unknown.y.getGlobalFrame(t), fallback.y.getGlobalFrame(t));
            EXPECT_FLOAT_EQ(unknown.angle.getGlobalFrame(t), fallback.angle.getGlobalFrame(t));
        }
    }
}

// Builds two types into one path. Were the keys added to the old ones, x would have more than its
// single sector, and y would not start at the second type's -600.
TEST(SliderPathsTest, RebuildingReplacesTheKeys) {
    Ui::LayerPath path;
    Ui::BuildLayerPath(Ui::SlideMotion::FadePushIn, 1, path);
    Ui::BuildLayerPath(Ui::SlideMotion::FadePushIn, 2, path);
    EXPECT_EQ(path.x.getSectors(), 1);
    EXPECT_EQ(path.y.getSectors(), 2);
    EXPECT_NEAR(path.y.getGlobalFrame(0.0f), -600.0f, 1e-3);
}

// True builds the way in, from 400 and 500 down to 0, and false the way out, which runs back. The
// 120 near the middle is a third after the start going in and a third before the end going out.
TEST(SliderPathsTest, MenuStepsRunBetweenTheScreenEdgeAndZero) {
    Ui::MenuStepPath in, out;
    Ui::BuildMenuStepPath(true, in);
    Ui::BuildMenuStepPath(false, out);
    EXPECT_NEAR(in.stepX.getGlobalFrame(0.0f), 400.0f, 1e-3);
    EXPECT_NEAR(in.stepY.getGlobalFrame(0.0f), 500.0f, 1e-3);
    EXPECT_NEAR(in.stepX.getGlobalFrame(1.0f / 3), 120.0f, 1e-3);
    EXPECT_NEAR(in.stepX.getGlobalFrame(1.0f), 0.0f, 1e-3);
    EXPECT_NEAR(in.stepY.getGlobalFrame(1.0f), 0.0f, 1e-3);
    EXPECT_NEAR(out.stepX.getGlobalFrame(0.0f), 0.0f, 1e-3);
    EXPECT_NEAR(out.stepY.getGlobalFrame(2.0f / 3), 120.0f, 1e-3);
    EXPECT_NEAR(out.stepX.getGlobalFrame(1.0f), 400.0f, 1e-3);
    EXPECT_NEAR(out.stepY.getGlobalFrame(1.0f), 500.0f, 1e-3);
}
