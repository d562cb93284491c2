// The built program as the desktop starts it: its exit code, its log, one copy at a time.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChildGame.h"
#include "GameDriver.h"

using namespace testing_support;

namespace {

// A game folder whose developer start script runs the real one and then leaves a mark,
// so that the test knows the game is up, its window open and its main menu pushed.
struct ProgramProcess : ::testing::Test {
    TempDir dir;
    std::string folder = CopyGameFolder(dir / "game");
    std::string home = dir / "home";
    std::string marker = dir / "started";

    void SetUp() override {
        WriteFile(folder + "/start_local.lua",
                  "dofile(\"start.lua\")\nlocal mark = io.open(\"" + marker + "\", \"w\")\nmark:close()\n");
    }

    // Started, and up with its main menu.
    void StartUp(ChildGame& game) {
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.WaitForFile(marker, 120)) << ReadFile(game.LogPath());
        EXPECT_TRUE(game.Running());
    }
    // Asked to quit, it ends with 0, and its log holds one start and one shut-down.
    void QuitAndCheck(ChildGame& game) {
        game.Terminate();
        EXPECT_EQ(game.Wait(120), 0);
        std::string log = ReadFile(game.LogPath());
        EXPECT_EQ(CountIn(log, "Application start!"), 1) << log;
        EXPECT_EQ(CountIn(log, "Application shutdown!"), 1) << log;
    }
};

TEST_F(ProgramProcess, RunsUntilAskedToQuitThenEndsWithZeroAndLogsItsStartAndEnd) {
    ChildGame game(folder + "/orvandel", home);
    StartUp(game);
    QuitAndCheck(game);
}

// The XML library reads nesting by recursion: a saved game of 300,000 nested elements overflowed the stack
// at every start, and was never moved out of the way.
TEST_F(ProgramProcess, ASavedGameNestedTooDeepIsKeptAsideAndTheGameStarts) {
    const std::string user = home + "/data/Kestomi Entertainment/Orvandel Quest";
    std::filesystem::create_directories(user);
    std::string deep = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < 300000; ++i) deep += "<GameInfo>";
    WriteFile(user + "/GameInfo.xml", deep);
    ChildGame game(folder + "/orvandel", home);
    StartUp(game);
    QuitAndCheck(game);
    EXPECT_EQ(ReadFile(user + "/GameInfo.xml.broken"), deep);
    const std::string saved = ReadFile(user + "/GameInfo.xml");
    EXPECT_NE(saved.find("<Profiles"), std::string::npos) << "the default state, saved at the close";
    EXPECT_EQ(CountIn(ReadFile(game.LogPath()), "nests its elements deeper than"), 1);
}

TEST_F(ProgramProcess, ASecondCopyEndsAtOnceAndTheFirstGoesOn) {
    ChildGame first(folder + "/orvandel", home);
    StartUp(first);

    ChildGame second(folder + "/orvandel", home);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Wait(120), 0);
    EXPECT_TRUE(first.Running());
    // The second copy wrote nothing: one start in the log so far.
    EXPECT_EQ(CountIn(ReadFile(first.LogPath()), "Application start!"), 1);
    QuitAndCheck(first);
}

// Where the saves would go stands a file, so the folder can't be made (whoever runs the test).
TEST_F(ProgramProcess, AUserFolderItCannotWriteInIsToldOnceAndTheGameStillPlays) {
    std::filesystem::create_directories(home);
    WriteFile(home + "/data", "not a folder");
    const std::string errors = dir / "errors.txt";
    ChildGame game(folder + "/orvandel", home);
    game.SetErrorFile(errors);
    StartUp(game);
    game.Terminate();
    EXPECT_EQ(game.Wait(120), 0);
    const std::string said = ReadFile(errors);
    EXPECT_EQ(CountIn(said, "your progress will not be saved and no log is kept"), 1) << said;
    EXPECT_NE(said.find(home + "/data/Kestomi Entertainment/Orvandel Quest"), std::string::npos) << said;
}

TEST_F(ProgramProcess, AWritableUserFolderIsNotWarnedAbout) {
    const std::string errors = dir / "errors.txt";
    ChildGame game(folder + "/orvandel", home);
    game.SetErrorFile(errors);
    StartUp(game);
    QuitAndCheck(game);
    EXPECT_EQ(CountIn(ReadFile(errors), "will not be saved"), 0);
}

TEST_F(ProgramProcess, TheConfigureSwitchOnlyTellsWhereToConfigure) {
    ChildGame game(folder + "/orvandel", home);
    ASSERT_TRUE(game.Start({"/c"}));
    EXPECT_EQ(game.Wait(120), 0);
    EXPECT_FALSE(FileExists(game.LogPath()));
}

TEST_F(ProgramProcess, TheScreensaverStaysOffUntilTheGameSwitchesItOn) {
    ChildGame game(folder + "/orvandel", home);
    ASSERT_TRUE(game.Start({"/s"}));
    EXPECT_EQ(game.Wait(120), 0);
    EXPECT_FALSE(FileExists(marker));
    EXPECT_EQ(CountIn(ReadFile(game.LogPath()), "Application start!"), 0);
}

}  // namespace
