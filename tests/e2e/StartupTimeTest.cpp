// How long the game takes from its entry to its first frame of play, headless.
// The time is written out, not judged: scripts/startup-time runs this several
// times and reports the median.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "GameDriver.h"

using namespace testing_support;

TEST(StartupTime, FirstFrameIsDrawn) {
    GameDriver game(BuiltGameFolder());
    game.At(1, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    ASSERT_GT(game.SecondsToFirstFrame(), 0.0);
    std::printf("start to first frame: %.3f s\n", game.SecondsToFirstFrame());
    std::ofstream(OutputDir() + "/startup-times.txt", std::ios::app) << game.SecondsToFirstFrame() << "\n";
}
