// A game killed outright (SIGKILL: no shut-down, no save) in the middle of a level, on the map or in the
// middle of a save starts again where its last save stands: the saved game whole, read from its main file,
// and nothing half-written left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <string>
#include <vector>

#include "ChildGame.h"
#include "GameDriver.h"

using namespace testing_support;

namespace {

// The names in a folder that hold `piece`.
std::vector<std::string> NamesWith(const std::string& folder, const std::string& piece) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            if (std::string(entry->d_name).find(piece) != std::string::npos) names.push_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return names;
}

struct KilledGame : ::testing::Test {
    TempDir dir;
    std::string folder = CopyGameFolder(dir / "game");
    std::string home = dir / "home";
    std::string user = home + "/data/Kestomi Entertainment/Orvandel Quest";
    std::string marker = dir / "marker";

    // The game's own start, then `then`. The test's helpers: TestMark(text) leaves the marker whole,
    // TestState() tells where the active player stands, and a transition to the screen named in WaitFor
    // leaves that as the marker once it has brought the screen (after the screen's own end handler).
    void StartScript(const std::string& then) {
        WriteFile(folder + "/start_local.lua",
                  "dofile(\"start.lua\")\n"
                  "function TestMark(text)\n"
                  "    local part = io.open(\"" + marker + ".part\", \"w\")\n"
                  "    part:write(text)\n"
                  "    part:close()\n"
                  "    os.rename(\"" + marker + ".part\", \"" + marker + "\")\n"
                  "end\n"
                  "function TestState()\n"
                  "    return table.concat({ gameInfo:getName(), gameInfo:getStage(), gameInfo:getLevel(),\n"
                  "        gameInfo:getNumber(), gameInfo:getLives(), gameInfo:getScore(),\n"
                  "        gameInfo:GetCurrentGameType() }, \" \")\n"
                  "end\n"
                  "local transition = Transition\n"
                  "function Transition(kind, settings)\n"
                  "    if settings.Layer1 == WaitFor then\n"
                  "        TestAfter = settings.EndHandler\n"
                  "        settings.EndHandler = \"TestArrived\"\n"
                  "    end\n"
                  "    transition(kind, settings)\n"
                  "end\n"
                  "function TestArrived()\n"
                  "    if TestAfter then _G[TestAfter]() end\n"
                  "    TestMark(TestState())\n"
                  "end\n" +
                      then);
    }

    // Runs the game until the marker stands, then kills it; the marker's text.
    std::string RunAndKill(const std::string& then) {
        StartScript(then);
        ChildGame game(folder + "/orvandel", home);
        EXPECT_TRUE(game.Start());
        EXPECT_TRUE(game.WaitForFile(marker, 180)) << ReadFile(game.LogPath());
        const std::string text = ReadFile(marker);
        EXPECT_TRUE(game.Kill()) << "the game ended before it was killed";
        return text;
    }

    // Starts the game again; where its player stands once it is up. It is then closed as a player closes it.
    std::string StateAtNextStart() {
        ::unlink(marker.c_str());
        StartScript("TestMark(TestState())\n");
        ChildGame game(folder + "/orvandel", home);
        EXPECT_TRUE(game.Start());
        EXPECT_TRUE(game.WaitForFile(marker, 180)) << ReadFile(game.LogPath());
        const std::string state = ReadFile(marker);
        game.Terminate();
        EXPECT_EQ(game.Wait(120), 0);
        const std::string log = ReadFile(game.LogPath());
        EXPECT_EQ(CountIn(log, "Broken or unreadable"), 0) << log;
        EXPECT_EQ(CountIn(log, "Using the backup"), 0) << log;
        EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
        EXPECT_FALSE(FileExists(user + "/GameInfo.xml.broken"));
        return state;
    }
};

// A new player presses "Continue" and is killed in his first level: the next start has him, on that level.
TEST_F(KilledGame, InTheMiddleOfALevelTheNextStartHasThePlayerOnThatLevel) {
    const std::string inLevel = RunAndKill(
        "WaitFor = \"StageLayer_1\"\n"
        "LoadingHandler(Message(\"Start\"))\n"
        "MainMenuHandler(Message(\"continue\", \"press\"))\n");
    EXPECT_EQ(inLevel, "Player 1 1 1 3 0 Match3");
    EXPECT_EQ(StateAtNextStart(), inLevel);
}

// A saved player between levels: "Continue" leads to the map, where he is killed; the next start finds him as
// his last save left him.
TEST_F(KilledGame, OnTheMapTheNextStartHasThePlayerWhereHisLastSaveStands) {
    const std::string onMap = RunAndKill(
        "gameInfo:AddNewPlayer(\"Tess\")\n"
        "gameInfo:setStage(1)\n"
        "gameInfo:setLevel(2)\n"
        "gameInfo:setNumber(1)\n"
        "gameInfo:setLives(2)\n"
        "gameInfo:setScore(777)\n"
        "gameInfo:SetCurrentGameType(\"Map\")\n"
        "gameInfo:Save()\n"
        "WaitFor = \"Map\"\n"
        "LoadingHandler(Message(\"Start\"))\n"
        "MainMenuHandler(Message(\"continue\", \"press\"))\n");
    EXPECT_EQ(onMap, "Tess 1 2 1 2 777 Map") << "Continue leads to the map, the player where he stood";
    EXPECT_EQ(StateAtNextStart(), onMap);
}

// The game saves over and over, each finished save told by the marker, and is killed while a save's file is
// being written: the next start has the last finished save or the one under way, never less, never broken,
// and the unfinished file is gone.
TEST_F(KilledGame, DuringASaveTheNextStartHasTheLastFinishedSaveOrTheNewOne) {
    StartScript(
        "gameInfo:AddNewPlayer(\"Tess\")\n"
        "for i = 1, 100000000 do\n"
        "    gameInfo:setScore(i)\n"
        "    gameInfo:Save()\n"
        "    TestMark(tostring(i))\n"
        "end\n");
    ChildGame game(folder + "/orvandel", home);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForFile(marker, 180)) << ReadFile(game.LogPath());
    // Caught with its temporary file standing: the kill falls inside a save.
    bool caught = false;
    for (int look = 0; look < 2000000 && !caught && game.Running(); ++look) {
        caught = !NamesWith(user, "GameInfo.xml.tmp").empty();
    }
    ASSERT_TRUE(caught) << "no save was seen under way";
    ASSERT_TRUE(game.Kill());
    const int finished = std::atoi(ReadFile(marker).c_str());
    ASSERT_GT(finished, 0);

    // Name, stage, level, number, lives, score, game type.
    std::vector<std::string> state;
    std::istringstream words(StateAtNextStart());
    for (std::string word; words >> word;) state.push_back(word);
    ASSERT_EQ(state.size(), 7u);
    EXPECT_EQ(state[0], "Tess");
    const int saved = std::atoi(state[5].c_str());
    EXPECT_TRUE(saved == finished || saved == finished + 1) << "score " << saved << " after save " << finished;
    EXPECT_EQ(NamesWith(user, ".tmp"), std::vector<std::string>{}) << "the unfinished save is left behind";
}

}  // namespace
