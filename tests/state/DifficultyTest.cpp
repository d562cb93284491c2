// The automatic difficulty and the experience log behind it.
#include <cmath>
#include <filesystem>

#include "StateFixture.h"
#include "state/UsersGameExp.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;
using DifficultyTest = StateFixture;

// One row of the table: a player at this stage and cycle who used this much of the time should see
// the difficulty move by `change`.
struct DifficultyCase {
    int stage;
    int cycle;
    float used;  // percent of the level's time
    float change;
};

// Most rows sit on either side of a threshold, and a value exactly on one belongs to the slower
// band: at stage 1, cycle 1, 64.9 changes nothing and 65.0 takes off 0.2. The thresholds depend on
// stage and cycle, so 47.0 at stage 2 gives 0.2 in cycle 1 and 0.35 in cycle 2. A negative
// percentage counts as very fast.
TEST_F(DifficultyTest, TheTimeUsedMovesTheDifficulty) {
    const DifficultyCase cases[] = {
        {1, 1, 27.9f, 0.35f}, {1, 1, 28.0f, 0.2f},   {1, 1, 40.0f, 0.0f},  {1, 1, 64.9f, 0.0f},
        {1, 1, 65.0f, -0.2f}, {1, 1, 75.0f, -0.35f}, {1, 1, 99.9f, -0.35f}, {1, 1, 100.0f, -1.0f},
        {1, 1, 250.0f, -1.0f}, {1, 2, 52.9f, 0.35f}, {1, 2, 53.0f, 0.2f},  {2, 1, 47.0f, 0.2f},
        {2, 2, 47.0f, 0.35f}, {2, 2, 80.0f, -0.2f},  {5, 1, 61.9f, 0.2f},  {6, 3, 85.0f, -0.2f},
        {7, 1, 92.9f, -0.2f}, {7, 1, 93.0f, -0.35f}, {9, 1, 27.9f, 0.35f}, {9, 1, 28.0f, 0.2f},
        {3, 1, -5.0f, 0.35f},
    };
    for (const DifficultyCase& c : cases) {
        PlayerInfo& p = Place("Abe", c.stage, 1, 1, c.cycle);
        // The call adds to the current level, so each row starts again from 1.0. Results then run
        // from 0.0 to 1.35, far from the limits of 7, and clamping cannot hide a wrong step.
        p.difficultyLevel = 1.0f;
        info.ChangeDifficultyLevel(c.used);
        EXPECT_FLOAT_EQ(p.difficultyLevel, 1.0f + c.change)
            << "stage " << c.stage << ", cycle " << c.cycle << ", " << c.used << "%";
    }
}

TEST_F(DifficultyTest, TheDifficultyStaysWithinSeven) {
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    // The first two pairs would overshoot, 6.9 + 0.35 to 7.25 and -6.5 - 1.0 to -7.5; the last two
    // start on a limit and push outwards.
    const std::pair<float, float> cases[] = {{6.9f, 10.0f}, {-6.5f, 100.0f}, {7.0f, 0.0f}, {-7.0f, 100.0f}};
    for (const auto& [start, used] : cases) {
        p.difficultyLevel = start;
        info.ChangeDifficultyLevel(used);
        EXPECT_GE(p.difficultyLevel, -7.0f) << start;
        EXPECT_LE(p.difficultyLevel, 7.0f) << start;
    }
    // The loop accepts anything inside the range; these two check that an overshoot lands exactly
    // on the limit.
    p.difficultyLevel = 6.9f;
    info.ChangeDifficultyLevel(10.0f);
    EXPECT_FLOAT_EQ(p.difficultyLevel, 7.0f);
    p.difficultyLevel = -6.5f;
    info.ChangeDifficultyLevel(100.0f);
    EXPECT_FLOAT_EQ(p.difficultyLevel, -7.0f);
    info.ChangeDifficultyLevel(std::nanf(""));
    EXPECT_FLOAT_EQ(p.difficultyLevel, -7.0f) << "no number changes nothing";
}

TEST_F(DifficultyTest, TheExperienceLogKeepsWholeSecondsAndNamedRecords) {
    UsersGameExp store;
    store.SetFolder(user.Path());
    State::LevelExp& record = store.Get("Abe", "Level_1_1");
    // The map key does not fill in Name. Save leaves out a record whose Name is empty, so it has
    // to be set here.
    record.Name = "Level_1_1";
    record.Failed = 2;
    record.Win = 1;
    // Times lose their fraction when written rather than being rounded: 61.8 becomes "61", which
    // is also what comes back on loading.
    record.WinTime = 61.8f;
    record.TotalTime = 200.2f;
    record.LevelTime = 160.0f;
    record.LevelTimeAutoCorrect = 140.0f;
    record.AutoTime = -20.0f;
    record.AutoDif = 1.0f;
    record.FlashBonus = 3;
    record.TimeBonus = 1;
    // Asking for a record creates it in memory, but without a Name it must not reach the file.
    store.Get("Abe", "Never named");
    store.Get("Bea", "Level_1_2").Name = "Level_1_2";
    store.Save();
    EXPECT_EQ(ReadFile(user / "users_game_exp.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Players>\n"
              "    <Player Name=\"Abe\">\n        <Levels>\n"
              "            <Level Name=\"Level_1_1\" Failed=\"2\" Win=\"1\" WinTime=\"61\" TotalTime=\"200\" AutoTime=\"-20\" "
              "AutoDif=\"1\" LevelTime=\"160\" LevelTimeAutoCorrect=\"140\" FlashBonus=\"3\" BombBonus=\"0\" SwapBonus=\"0\" "
              "TimeBonus=\"1\" />\n"
              "        </Levels>\n    </Player>\n"
              "    <Player Name=\"Bea\">\n        <Levels>\n"
              "            <Level Name=\"Level_1_2\" Failed=\"0\" Win=\"0\" WinTime=\"0\" TotalTime=\"0\" AutoTime=\"0\" "
              "AutoDif=\"0\" LevelTime=\"0\" LevelTimeAutoCorrect=\"0\" FlashBonus=\"0\" BombBonus=\"0\" SwapBonus=\"0\" "
              "TimeBonus=\"0\" />\n"
              "        </Levels>\n    </Player>\n</Players>\n");

    UsersGameExp again;
    again.SetFolder(user.Path());
    again.Load();
    const State::LevelExp& read = again.Get("Abe", "Level_1_1");
    EXPECT_EQ(read.WinTime, 61.0f);
    EXPECT_EQ(read.Failed, 2);
    EXPECT_EQ(read.AutoTime, -20.0f);
    // This looks through Players() because Get would create the record it is asked for.
    EXPECT_EQ(again.Players().at("Abe").count("Never named"), 0u);
}

TEST_F(DifficultyTest, TheLaterOfTwoRecordsOfALevelWins) {
    UsersGameExp store;
    // The second "L" overlays the first attribute by attribute: Failed goes from 1 to 5, while Win
    // keeps its 1. The level without a name is dropped, and the player without a name is dropped
    // together with its level "M".
    ASSERT_TRUE(store.LoadFromText(R"(<Players><Player Name="Abe"><Levels>
        <Level Name="L" Failed="1" Win="1" WinTime="10"/><Level Name="L" Failed="5"/>
        <Level Failed="9"/></Levels></Player><Player><Levels><Level Name="M" Win="3"/></Levels></Player></Players>)"));
    EXPECT_EQ(store.Get("Abe", "L").Failed, 5);
    EXPECT_EQ(store.Get("Abe", "L").Win, 1) << "a value the later one lacks stays";
    EXPECT_EQ(store.Players().at("Abe").size(), 1u);
    EXPECT_EQ(store.Players().size(), 1u) << "records without names are left out";
}

TEST_F(DifficultyTest, AMissingOrBrokenLogGivesAnEmptyStore) {
    UsersGameExp store;
    store.SetFolder(user.Path());
    store.Load();
    EXPECT_TRUE(store.Players().empty());
    WriteFile(user / "users_game_exp.xml", "<Players><Player Name=\"Abe\"><Lev");
    store.Load();
    EXPECT_TRUE(store.Players().empty());
    EXPECT_EQ(log.Total(), 0);
    // The broken file is named in the log and kept where the next save cannot make it the backup.
    EXPECT_EQ(ReadFile(user / "users_game_exp.xml.broken"), "<Players><Player Name=\"Abe\"><Lev");
    // The broken file is moved, not copied, so the next Save finds nothing at the old place to
    // turn into a backup.
    EXPECT_FALSE(std::filesystem::exists(user / "users_game_exp.xml"));
    EXPECT_NE(log.Text().find("users_game_exp.xml.broken"), std::string::npos) << log.Text();
}

TEST_F(DifficultyTest, ABrokenLogFallsBackToItsBackupAndTheGoodCopyStaysTheBackup) {
    UsersGameExp store;
    store.SetFolder(user.Path());
    store.Get("Abe", "Level_1_1").Name = "Level_1_1";
    store.Get("Abe", "Level_1_1").Win = 4;
    store.Save();
    store.Save();  // the good copy is now the backup too
    WriteFile(user / "users_game_exp.xml", "<Players><Pla");
    UsersGameExp again;
    again.SetFolder(user.Path());
    again.Load();
    // The main file is cut off in the middle of a tag, so the 4 can only come from the backup.
    EXPECT_EQ(again.Get("Abe", "Level_1_1").Win, 4);
    again.Save();
    // A third store reads what was saved after the fallback, which shows that recovery leaves a
    // readable log behind.
    UsersGameExp third;
    third.SetFolder(user.Path());
    third.Load();
    EXPECT_EQ(third.Get("Abe", "Level_1_1").Win, 4);
    EXPECT_TRUE(std::filesystem::exists(user / "users_game_exp.xml.broken"));
}

}  // namespace
