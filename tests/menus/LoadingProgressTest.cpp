/*
 * Checks that loading steps are counted only while switched on, and that a step hands the running
 * count to the view, if one is set.
 */
#include "core/LoadingProgress.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/GameInfo.h"

namespace {

struct LoadingProgressTest : ::testing::Test {
    std::vector<int> drawn;
    void SetUp() override {
        SetLoadingProgressView([this](int steps) { drawn.push_back(steps); });
    }
    void TearDown() override {
        SetLoadingProgressEnabled(false);
        // The view captures this fixture, so it must be gone before the fixture is destroyed.
        SetLoadingProgressView(nullptr);
    }
};

TEST_F(LoadingProgressTest, StepsCountOnlyWhileSwitchedOn) {
    SetLoadingProgressEnabled(false);
    // A baseline keeps the checks independent of steps counted earlier: from 5, the two enabled
    // steps must draw 6 and 7.
    int before = LoadingProgressStepsCounted();
    LoadingProgressStep();
    EXPECT_EQ(LoadingProgressStepsCounted(), before);
    EXPECT_TRUE(drawn.empty());

    SetLoadingProgressEnabled(true);
    LoadingProgressStep();
    LoadingProgressStep();
    EXPECT_EQ(LoadingProgressStepsCounted(), before + 2);
    EXPECT_EQ(drawn, (std::vector<int>{before + 1, before + 2})) << "each step redraws with the count so far";
}

TEST_F(LoadingProgressTest, AStepWithoutALoadScreenOnlyCounts) {
    // Replaces the recorder from SetUp, so the step runs with no view to call.
    SetLoadingProgressView(nullptr);
    SetLoadingProgressEnabled(true);
    int before = LoadingProgressStepsCounted();
    LoadingProgressStep();
    EXPECT_EQ(LoadingProgressStepsCounted(), before + 1);
}

}  // namespace
