// The level's run in time on its own: the intro's phases, the chips' wait, the clock and the hurry-up.
#include <gtest/gtest.h>

#include <cmath>

#include "match3/LevelFlow.h"

namespace {

// One frame at 60 frames per second.
constexpr float kStep = 1.0f / 60.0f;

TEST(LevelFlow, TheIntroBumpsThenSlidesThenFadesTheShade) {
    Match3Parts::LevelFlow flow;
    flow.StartIntro();
    EXPECT_FLOAT_EQ(flow.VerticalOffset(), 100.0f);
    EXPECT_FLOAT_EQ(flow.AppearOffset(), 300.0f);
    EXPECT_FLOAT_EQ(flow.ShadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(flow.GlobalAlpha(), 0.0f);

    // The bump (0.5 s of timer at 0.7 per second) runs first; the side panels wait off screen.
    flow.UpdateIntro(0.5f);
    EXPECT_TRUE(flow.IsBumping());
    // After 0.5 s the timer has lost 0.35 of its 0.5, leaving 0.15: 100 * sin(0.15 * pi) is about
    // 45.4. At the full 0.5 the sine is 1, which gives the starting offset of 100.
    EXPECT_NEAR(flow.VerticalOffset(), 100.0f * std::sin(3.14159265f * 0.15f), 1e-3f);
    EXPECT_FLOAT_EQ(flow.AppearOffset(), 300.0f);
    // Counted across both loops below, so a phase that never ends fails the test rather than
    // hanging it.
    int frames = 0;
    while (flow.IsBumping() && frames < 1000) flow.UpdateIntro(kStep), ++frames;
    EXPECT_FLOAT_EQ(flow.VerticalOffset(), 0.0f);
    EXPECT_TRUE(flow.IsSliding());
    EXPECT_FLOAT_EQ(flow.ShadeAlpha(), 0.0f) << "the shade waits for the slide";
    while (flow.IsSliding() && frames < 2000) flow.UpdateIntro(kStep), ++frames;
    EXPECT_FLOAT_EQ(flow.AppearOffset(), 0.0f);
    // Two seconds of frames, enough for both fades to finish.
    for (int k = 0; k < 120; ++k) flow.UpdateIntro(kStep);
    EXPECT_FLOAT_EQ(flow.ShadeAlpha(), 1.0f);
    EXPECT_NEAR(flow.SecondFade(), 1.0f, 1e-3f);
}

TEST(LevelFlow, ARestoredLevelSkipsTheIntro) {
    Match3Parts::LevelFlow flow;
    flow.StartIntro();
    // Called after StartIntro on purpose: it has to undo the offsets and the chips' wait that the
    // start has just set.
    flow.SkipIntro();
    EXPECT_FALSE(flow.IsBumping());
    EXPECT_FALSE(flow.IsSliding());
    EXPECT_FLOAT_EQ(flow.AppearOffset(), 0.0f);
    EXPECT_FLOAT_EQ(flow.ShadeAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(flow.GlobalAlpha(), 1.0f);
    EXPECT_TRUE(flow.UpdateChipStart(kStep, false)) << "the chips move at once";
}

TEST(LevelFlow, ChipsWaitOneAndAHalfSecondsThenFadeInAndFadeOutAtTheEnd) {
    Match3Parts::LevelFlow flow;
    flow.StartIntro();
    EXPECT_FALSE(flow.UpdateChipStart(0.5f, false));
    EXPECT_FLOAT_EQ(flow.GlobalAlpha(), 0.0f) << "still waiting at -1.3";
    EXPECT_FALSE(flow.UpdateChipStart(0.8f, false));
    // From -1.3, another 0.8 s leaves -0.5, and the alpha is one plus that value: 0.5. Below -1 it
    // stays at 0.
    EXPECT_NEAR(flow.GlobalAlpha(), 0.5f, 1e-5f);
    // The step overshoots and stops at 0. The chips are fully visible by then but may move only
    // from the next call.
    EXPECT_FALSE(flow.UpdateChipStart(1.0f, false)) << "the last waiting step reaches 0";
    EXPECT_FLOAT_EQ(flow.GlobalAlpha(), 1.0f);
    EXPECT_TRUE(flow.UpdateChipStart(kStep, false));

    // The level's end fades them out over one second, and they keep moving.
    EXPECT_TRUE(flow.UpdateChipStart(0.25f, true));
    EXPECT_FLOAT_EQ(flow.GlobalAlpha(), 0.75f);
    // Far longer than the fade needs, so the alpha must stop at 0 instead of going negative.
    EXPECT_TRUE(flow.UpdateChipStart(5.0f, true));
    EXPECT_FLOAT_EQ(flow.GlobalAlpha(), 0.0f);
}

TEST(LevelFlow, TheClockStopsAtZeroAndWarnsBelowFifteenPercent) {
    Match3Parts::LevelFlow flow;
    // With a level time of zero the share of time left means nothing, so this case must not warn.
    EXPECT_FALSE(flow.IsHurryUpTime()) << "no level time, no warning";
    flow.SetLevelTime(100.0f);
    flow.Time().SetNow(100.0f);
    flow.CountDown(85.0f);
    EXPECT_FLOAT_EQ(flow.Time().Target(), 15.0f);
    // Exactly 15 of 100 is not yet a warning, as the limit is strict; the next half second brings
    // it to 14.5.
    EXPECT_FALSE(flow.IsHurryUpTime());
    flow.CountDown(0.5f);
    EXPECT_TRUE(flow.IsHurryUpTime());
    EXPECT_FALSE(flow.IsTimeOut());
    // Takes 60 from the 14.5 left, so the result has to be held at zero.
    flow.CountDown(60.0f);
    EXPECT_FLOAT_EQ(flow.Time().Target(), 0.0f) << "never below zero";
    EXPECT_TRUE(flow.IsTimeOut());
    flow.CountDown(1.0f);
    EXPECT_FLOAT_EQ(flow.Time().Target(), 0.0f);
}

TEST(LevelFlow, TheRelaxedLabelFadesInAndOutInHalfASecond) {
    Match3Parts::LevelFlow flow;
    flow.UpdateRelaxedLabel(0.25f, true);
    // The fade runs at 2 per second: 0.25 s gives 0.5, and later 0.1 s takes 0.2 off the full
    // alpha.
    EXPECT_FLOAT_EQ(flow.RelaxedLabelAlpha(), 0.5f);
    flow.UpdateRelaxedLabel(1.0f, true);
    EXPECT_FLOAT_EQ(flow.RelaxedLabelAlpha(), 1.0f);
    flow.UpdateRelaxedLabel(0.1f, false);
    EXPECT_FLOAT_EQ(flow.RelaxedLabelAlpha(), 0.8f);
    // Setting the label directly skips the fade: the alpha drops from 0.8 to 0 with no update
    // between.
    flow.SetRelaxedLabel(false);
    EXPECT_FLOAT_EQ(flow.RelaxedLabelAlpha(), 0.0f);
}

}  // namespace
