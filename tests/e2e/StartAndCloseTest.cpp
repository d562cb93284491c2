// What the program's own start-up and shut-down must get right: every hook the floors need is installed by
// the start itself, a profile's hidden-object statistics survive a start and a close, the game state reaches
// the rain, the experience log is read where its problems are logged, and a close right after
// leaving a level releases nothing in use, and a second start in the same process reads the game afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "app/Registration.h"
#include "artefacts/Artefacts.h"
#include "fx/PlaneRain.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/PlayerInfo.h"
#include "ui/ControllerManager.h"
#include "ui/IController.h"

using namespace testing_support;

namespace {

// The main menu's "Play" and the field's "Menu", window pixels from the top-left.
const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"
const int kMenuX = 511, kMenuY = 600 - 580;

const char kStatElement[] =
    "<ISpyStat levelTime=\"95\" hits=\"12\" missed=\"3\" hints=\"1\" bonus1Time=\"40\" bonus1Hits=\"6\" "
    "bonus1Missed=\"2\" bonus1Hints=\"0\" type=\"ispy\" missedBeforeHit=\"1\" hintsBeforeHit=\"0\" "
    "hitsInSuccession=\"4\" bonus1HitsInSuccession=\"2\" />";

// The shipped default game state with one saved profile, "Tess", whose record holds hidden-object statistics.
std::string SavedGameWithStatistics() {
    std::string text = ReadFile(BuiltGameFolder() + "/GameInfoDefault.xml");
    const std::string player = std::string("<Profiles><Player name=\"Tess\" uid=\"77\" stage=\"1\" level=\"1\" ") +
                               "number=\"1\" cycle=\"1\" currentGameType=\"Match3\">" + kStatElement +
                               "</Player></Profiles>";
    text.replace(text.find("<Profiles />"), std::string("<Profiles />").size(), player);
    text.replace(text.find("<ActivePlayer name=\"\" />"), std::string("<ActivePlayer name=\"\" />").size(),
                 "<ActivePlayer name=\"Tess\" />");
    return text;
}

// The element as the saved game holds it after a run: its attributes, without the spacing.
std::string StatElementOf(const std::string& savedGame) {
    const size_t from = savedGame.find("<ISpyStat");
    if (from == std::string::npos) return "";
    const size_t to = savedGame.find("/>", from);
    return savedGame.substr(from, to == std::string::npos ? std::string::npos : to + 2 - from);
}

TEST(StartAndClose, ASavedProfilesHiddenObjectStatisticsSurviveAStartAndAClose) {
    GameDriver game(BuiltGameFolder());
    std::filesystem::create_directories(game.UserDataFolder());
    WriteFile(game.UserDataFolder() + "/GameInfo.xml", SavedGameWithStatistics());
    bool hasRecord = false;
    game.At(2, [&] { hasRecord = gameInfo.GetPlayer("Tess").iSpyStat != nullptr; });
    EXPECT_EQ(game.Run(10), 0);
    EXPECT_TRUE(hasRecord) << "the loaded profile has its record";
    const std::string saved = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
    EXPECT_EQ(StatElementOf(saved), std::string(kStatElement)) << saved;
}

// The program's own start installs every hook the floors call up through, with nothing installed by the test.
TEST(StartAndClose, TheStartInstallsEveryHookTheFloorsNeed) {
    std::vector<std::string> missing = {"not asked"};
    GameDriver game(BuiltGameFolder());
    game.At(1, [&] { missing = MissingProgramSeams(); });
    EXPECT_EQ(game.Run(2), 0);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// A start after a close in the same process (a test program runs many) finds the game as a first start does: the
// close has let go of what the start read, the artefact catalogue among it, so nothing is read twice over it.
TEST(StartAndClose, ASecondStartInTheSameProcessReadsTheGameAfresh) {
    int catalogue[2] = {-1, -1};
    std::string logs[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameDriver game(BuiltGameFolder());
        game.At(2, [&catalogue, run] { catalogue[run] = artefacts.Count(); });
        EXPECT_EQ(game.Run(10), 0);
        logs[run] = game.LogText();
    }
    EXPECT_GT(catalogue[0], 0);
    EXPECT_EQ(catalogue[1], catalogue[0]) << "the same catalogue, read once again";
    EXPECT_EQ(artefacts.Count(), 0) << "the close empties it";
    for (const std::string& log : logs) EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
}

TEST(StartAndClose, TheGameStateReachesTheRain) {
    float rateAfterLevelStart = 0.0f;
    bool dryAfterLevelStart = false;
    int stateRainVolume = -1;
    bool showered = false;
    float maxIntensity = -1.0f;

    TempDir copy;
    const std::string folder = CopyGameFolder(copy / "game");
    // The first level rains at the middle volume.
    std::string levels = ReadFile(folder + "/levelnew.xml");
    const std::string first = "<Level name=\"Level_1_1\" ";
    ASSERT_NE(levels.find(first), std::string::npos);
    levels.replace(levels.find(first), first.size(), first + "rainVolume=\"2\" ");
    WriteFile(folder + "/levelnew.xml", levels);

    GameDriver game(folder);
    game.At(1, [&] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.At(4, [&] {
        // A shower the level's start must end with a dry spell.
        ThePlaneRain()._raining = true;
        ThePlaneRain()._phase = 0.5f;
    });
    game.ClickAt(6, kPlayX, kPlayY);
    game.At(300, [&] {
        rateAfterLevelStart = ThePlaneRain().Rate();
        dryAfterLevelStart = !ThePlaneRain()._raining;
        stateRainVolume = gameInfo.GetLevelRainVolume();
        // The dry spell is over: the next frame starts a shower.
        ThePlaneRain()._phase = 1.0f;
    });
    game.At(302, [&] {
        showered = ThePlaneRain()._raining;
        maxIntensity = ThePlaneRain()._maxIntensity;
        // Into the middle of the shower, rather than waiting for it.
        ThePlaneRain()._phase = 0.3f;
    });
    game.CaptureAt(299);
    game.CaptureAt(330);
    EXPECT_EQ(game.Run(340), 0);

    // A new level starts a dry spell: in the first round of the first stage it lasts 1000 s.
    EXPECT_TRUE(dryAfterLevelStart);
    EXPECT_FLOAT_EQ(rateAfterLevelStart, 1.0f / 1000.0f);
    EXPECT_EQ(stateRainVolume, 2);
    EXPECT_TRUE(showered);
    EXPECT_GE(maxIntensity, 0.3625f) << "volume 2 gives a light or a medium shower";
    EXPECT_LT(maxIntensity, 0.675f);

    // The shower falls over the scenery beside the field.
    const platform::gpu::FrameImage* dry = game.Captured(299);
    const platform::gpu::FrameImage* wet = game.Captured(330);
    ASSERT_NE(dry, nullptr);
    ASSERT_NE(wet, nullptr);
    platform::gpu::WritePng(*wet, OutputDir() + "/level-in-the-rain.png");
    int changed = 0;
    // Window pixels below the field and beside it, where the scenery shows.
    for (int y = 450; y < 575; y += 2) {
        for (int x = 270; x < 730; x += 2) {
            if (!SameColour(dry->PixelRgba(x, y), wet->PixelRgba(x, y), 12)) ++changed;
        }
    }
    EXPECT_GT(changed, 200) << "streaks and drops over the scenery";
}

// Frames from the press of the field's "Menu" to the close: the way back to the main menu has begun, is
// half way, is nearly done; the level's layer and its panels are still about.
class CloseAfterLeavingALevel : public ::testing::TestWithParam<int> {};

TEST_P(CloseAfterLeavingALevel, ReleasesNothingInUse) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> layersAtClose;
    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.ClickAt(320, kMenuX, kMenuY);
    game.At(323 + GetParam(), [&] {
        layersAtClose = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(500), 0);
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_FALSE(layersAtClose.empty());
    EXPECT_NE(game.LogText().find("Application shutdown!"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(StartAndClose, CloseAfterLeavingALevel, ::testing::Values(2, 10, 25));

TEST(StartAndClose, ABrokenExperienceLogIsLoggedAndKeptAside) {
    GameDriver game(BuiltGameFolder());
    std::filesystem::create_directories(game.UserDataFolder());
    const std::string path = game.UserDataFolder() + "/users_game_exp.xml";
    WriteFile(path, "<Players><Player Name=\"Tess\"><Levels><Level Name=\"Level_1_1\" Win=\"1\"");
    EXPECT_EQ(game.Run(5), 0);
    EXPECT_EQ(ReadFile(path + ".broken"), "<Players><Player Name=\"Tess\"><Levels><Level Name=\"Level_1_1\" Win=\"1\"");
    const std::string log = game.LogText();
    EXPECT_NE(log.find("users_game_exp.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("users_game_exp.xml.broken"), std::string::npos) << log;
}

}  // namespace
