/*
 * Checks the in-memory side of the game state, with no folder set and nothing loaded or saved.
 * Each test builds its own GameInfo, so none depends on another. Adding a player also makes that
 * player the active one, and the tests of stages and hints rely on this, since those calls work on
 * whoever is active.
 */
#include "state/GameInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(GameInfoTest, DefaultsOfANewGameState) {
    GameInfo info;
    EXPECT_FALSE(info.isScreensaver());
    EXPECT_FALSE(info.isScreensaverPreview());
    EXPECT_FALSE(info.getFullscreen());
    EXPECT_FALSE(info.getCustomCursor());
    EXPECT_EQ(info.getEnvironmentVolume(), 0);
    EXPECT_FALSE(info.getScriptsStarted());
    EXPECT_EQ(info.getDebugScreen(), 0);
    EXPECT_TRUE(info.NoPlayers());
    EXPECT_EQ(info.getName(), "");
}

// Four readings are needed to see the wrap: 0, 1, 2 and then 0 again.
TEST(GameInfoTest, DebugScreenCyclesThroughThreeModes) {
    GameInfo info;
    int seen[4];
    for (int& mode : seen) {
        mode = info.getDebugScreen();
        info.ToggleDebugScreen();
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 0);
}

TEST(GameInfoTest, EnvironmentVolumeStaysWithinPercent) {
    GameInfo info;
    info.setEnvironmentVolume(140);
    EXPECT_EQ(info.getEnvironmentVolume(), 100);
    info.setEnvironmentVolume(-3);
    EXPECT_EQ(info.getEnvironmentVolume(), 0);
    info.setEnvironmentVolume(35);
    EXPECT_EQ(info.getEnvironmentVolume(), 35);
}

TEST(GameInfoTest, PlayersAndTheDefaultRecord) {
    GameInfo info;
    EXPECT_TRUE(info.AddNewPlayer("Anna"));
    EXPECT_FALSE(info.AddNewPlayer("Anna"));
    EXPECT_EQ(info.getName(), "Anna");
    EXPECT_EQ(info.GetPlayer("Anna").name, "Anna");
    // Addresses are compared because an unknown name yields one shared record instead of a failure
    // or a new player.
    EXPECT_EQ(&info.GetPlayer("Nobody"), &info.GetPlayer("Somebody else")) << "both get the default record";
    EXPECT_NE(&info.GetPlayer("Anna"), &info.GetPlayer("Nobody"));
}

TEST(GameInfoTest, MaxStageIsSevenAfterTheFirstPass) {
    GameInfo info;
    info.AddNewPlayer("Anna");
    // In the first cycle the result follows the active player's stage; from cycle 2 on it is 7,
    // even though the stage is still 3.
    info.GetPlayer("Anna").stage = 3;
    EXPECT_EQ(info.getMaxStage(), 3);
    info.GetPlayer("Anna").cycle = 2;
    EXPECT_EQ(info.getMaxStage(), 7);
}

TEST(GameInfoTest, HintsAreRememberedPerPlayer) {
    GameInfo info;
    info.ShowHint("FirstMatch");
    EXPECT_FALSE(info.IsHintShow("FirstMatch")) << "nobody to remember it for";
    info.AddNewPlayer("Anna");
    info.ShowHint("FirstMatch");
    EXPECT_TRUE(info.IsHintShow("FirstMatch"));
    // Hint names are case-sensitive.
    EXPECT_FALSE(info.IsHintShow("firstmatch"));
    info.AddNewPlayer("Boris");
    EXPECT_FALSE(info.IsHintShow("FirstMatch"));
    info.setActivePlayer("Anna");
    EXPECT_TRUE(info.IsHintShow("FirstMatch"));
}

TEST(GameInfoTest, HiScoreLinesCountFromOneAndAreBounded) {
    GameInfo info;
    info.HiScores().push_back({"Anna", 900, 3, 2, 1, 17});
    info.HiScores().push_back({"Boris", 400, 1, 1, 1, 18});
    EXPECT_EQ(info.getHiScoresLine(1).name, "Anna");
    EXPECT_EQ(info.getHiScoresLine(1).uid, 17);
    EXPECT_EQ(info.getHiScoresLine(2).score, 400);
    // Lines are numbered from 1, so 0 and 3 lie just outside a table of two. Such a line gives an
    // empty element, not an error.
    for (int line : {0, -1, 3, 1000}) {
        HiScoresElem empty = info.getHiScoresLine(line);
        EXPECT_EQ(empty.name, "") << line;
        EXPECT_EQ(empty.score, 0) << line;
    }
}

}  // namespace
