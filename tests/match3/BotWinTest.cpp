// A bot plays a stage-1 level with the mouse until its artefact's pieces are home: the level is won, the
// progress moves on and is saved, and the next start of the game finds it.
#include "BotFixture.h"

#include <algorithm>

namespace {

constexpr const char* kBotLevels = R"(<?xml version="1.0"?>
<Levels>
  <Level name="Plain" time="1000" chips="1234" sun_inc4="0.2" sun_inc5="0.3" sun_inc6="0.4">
    <Line>111111</Line><Line>111111</Line><Line>111111</Line><Line>1A11A1</Line><Line>111111</Line><Line>111111</Line>
  </Level>
</Levels>)";

class BotWin : public BotFixture {
protected:
    void SetUp() override {
        BotFixture::SetUp();
        testing_support::WriteFile(game / "levelnew.xml", kBotLevels);
    }
};

TEST_F(BotWin, ABotPlaysAStageOneLevelToAWinAndTheNextStartFindsTheProgress) {
    // The statistics logs are kept (an option of the settings).
    gameInfo.setSaveStat(true);
    LoadLevel();
    ASSERT_EQ(field->PieceTotal(), 2);
    int swaps = 0;
    for (; swaps < 80 && !field->IsLevelOver(); ++swaps) {
        ASSERT_TRUE(RunUntilSettled() || field->IsLevelOver());
        if (field->IsLevelOver()) break;
        Point a, b;
        ASSERT_TRUE(ChooseSwap(a, b)) << "a settled field always has a move";
        const int moves = field->MovesMade();
        Click(a);
        Click(b);
        EXPECT_EQ(field->MovesMade(), moves + 1);
    }
    ASSERT_TRUE(field->IsLevelOver()) << "both pieces out after " << swaps << " swaps";
    for (float t = 0.0f; t < 6.0f && !field->IsLevelEnded(); t += kStep) Frame();
    ASSERT_TRUE(field->IsLevelEnded());
    EXPECT_EQ(field->CollectedPieces(), 3);
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 1);
    EXPECT_EQ(gameInfo.ActivePlayer().number, 2);
    EXPECT_TRUE(testing_support::FileExists(user / "GameInfo.xml"));
    EXPECT_TRUE(testing_support::FileExists(user / "users_game_exp.xml"));
    EXPECT_TRUE(testing_support::FileExists(user / "Log/StatMatch3_Bot.ods"));
    TakeMessages();
    Run(7.2f);
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ShowStatistics"), 1);

    // The next start reads what the win saved.
    field.reset();
    gameInfo.ActivePlayer().number = 1;
    gameInfo.ActivePlayer().score = 0;
    gameInfo.Load();
    gameInfo.setActivePlayer("Bot");
    EXPECT_EQ(gameInfo.ActivePlayer().number, 2);
    EXPECT_GT(gameInfo.ActivePlayer().score, 0);
    usersGameExp.Clear();
    usersGameExp.Load();
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 1);
    gameInfo.setSaveStat(false);
}

}  // namespace
