#include "platform/gpu/FramePacer.h"

#include <gtest/gtest.h>

using platform::gpu::FramePacer;

TEST(FramePacer, AFastSwapWaitsOutTheRestOfTheDisplaysFrame) {
    FramePacer pacer;
    pacer.SetRefreshRate(50);
    EXPECT_DOUBLE_EQ(pacer.AfterSwap(10.000, 0.0001, false), 0.0) << "the first frame sets the beat";
    EXPECT_NEAR(pacer.AfterSwap(10.001, 0.0001, false), 0.019, 1e-9);
    // The sleep is over and the next frame took 5 ms to draw.
    EXPECT_NEAR(pacer.AfterSwap(10.025, 0.0001, false), 0.015, 1e-9);
    // 100 frames drawn as fast as possible still take two seconds.
    double now = 10.040, slept = 0.0;
    for (int i = 0; i < 100; ++i) {
        const double wait = pacer.AfterSwap(now, 0.0001, false);
        slept += wait;
        now += wait + 0.001;
    }
    EXPECT_NEAR(now - 10.040, 2.0, 0.01);
    EXPECT_GT(slept, 1.8);
}

TEST(FramePacer, LeavesTheWaitingToASwapThatWaitedForTheDisplay) {
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    pacer.AfterSwap(1.0, 0.016, true);
    EXPECT_DOUBLE_EQ(pacer.AfterSwap(1.0167, 0.016, true), 0.0);
    // Vertical sync asked for but refused in effect: the swap came back at once.
    pacer.AfterSwap(2.0, 0.0001, true);
    EXPECT_GT(pacer.AfterSwap(2.001, 0.0001, true), 0.015);
}

TEST(FramePacer, ALongFrameStartsANewBeatInsteadOfABurst) {
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    pacer.AfterSwap(1.0, 0.0, false);
    EXPECT_DOUBLE_EQ(pacer.AfterSwap(1.5, 0.0, false), 0.0);
    EXPECT_NEAR(pacer.AfterSwap(1.501, 0.0, false), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacer, OffWhileTheFramesAreDrivenFromOutsideAndSixtyHertzWhenUnknown) {
    FramePacer pacer;
    pacer.SetRefreshRate(0);
    EXPECT_DOUBLE_EQ(pacer.Period(), 1.0 / 60);
    pacer.SetEnabled(false);
    pacer.AfterSwap(1.0, 0.0, false);
    EXPECT_DOUBLE_EQ(pacer.AfterSwap(1.001, 0.0, false), 0.0);
    pacer.SetEnabled(true);
    pacer.AfterSwap(2.0, 0.0, false);
    pacer.SetEnabled(true);  // asked again every frame: the beat stays
    EXPECT_GT(pacer.AfterSwap(2.001, 0.0, false), 0.015);
}
