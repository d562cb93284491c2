// The game-state operations that also move the rain: the level's dry spell, the screensaver's rain modes
// and the one background without rain.
#include <gtest/gtest.h>

#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "fx/PlaneRain.h"
#include "levels/GameRain.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Drives the rain operations of the level code and checks the flags they leave on the one plane
// rain that all the tests share. SetUp gives the game state two temporary folders and a player far
// enough along for the backgrounds to be drawn, then puts the rain into a known state. A test sets
// the options, runs one operation and reads the flags back. The rain and the GUI manager outlive
// each test, so TearDown has to put both back.
struct GameRainTest : ::testing::Test {
    TempDir game;
    TempDir user;
    testing_support::ReportLog log;
    GameInfo info;

    void SetUp() override {
        info.SetFolders(game.Path(), user.Path());
        Core::guiManager.AddProperty("ActivePlayer");
        info.AddNewPlayer("Rain");
        PlayerInfo& player = info.GetPlayer("Rain");
        player.stage = 7;
        player.cycle = 2;  // every country's background may show
        ThePlaneRain()._forced = false;
        ThePlaneRain()._enabled = true;
    }
    void TearDown() override {
        Core::guiManager.Release();
        ThePlaneRain()._forced = false;
        ThePlaneRain()._enabled = false;
        ThePlaneRain()._raining = false;
        ThePlaneRain()._intensity = 0.0f;
    }

    // Shows the first background of the selection, however the draws fall.
    Message FirstBackground() {
        // A draw may come back with an empty publisher, so it is repeated, at most 50 times. If
        // nothing comes up, the empty message is returned and the caller's check of its data
        // fails.
        Message shown;
        for (int i = 0; i < 50 && shown.publisher.empty(); ++i) shown = Levels::GameRain::RunFirstScreensaverBG(info);
        return shown;
    }
};

TEST_F(GameRainTest, ALevelsStartEndsTheShower) {
    ThePlaneRain()._raining = true;
    ThePlaneRain()._intensity = 0.7f;
    Levels::GameRain::ResetRain();
    EXPECT_FALSE(ThePlaneRain()._raining);
    EXPECT_EQ(ThePlaneRain()._intensity, 0.0f);
    EXPECT_GT(ThePlaneRain().Rate(), 0.0f) << "the dry spell has a length";
}

TEST_F(GameRainTest, TheDryCountryTurnsTheRainOffAndTheOthersOn) {
    RandomSeed(3);
    // Only index 4 is on and the layer names count from 1, so the choice can only be
    // "StageLayer_5", the background without rain.
    info.SSOptions().backgrounds = {false, false, false, false, true, false, false};
    ASSERT_EQ(FirstBackground().data, "StageLayer_5");
    EXPECT_FALSE(ThePlaneRain()._enabled);

    // Index 1 gives "StageLayer_2". The rain is off at this point, so the switch has to turn it on
    // again.
    info.SSOptions().backgrounds = {false, true, false, false, false, false, false};
    Message next;
    for (int i = 0; i < 50 && next.publisher.empty(); ++i) next = Levels::GameRain::RunNextScreensaverBG(info);
    ASSERT_EQ(next.data, "StageLayer_2");
    EXPECT_TRUE(ThePlaneRain()._enabled);

    // Nothing new to show changes nothing.
    ThePlaneRain()._enabled = false;
    // "StageLayer_2" is shown and is the only one allowed, so there is nothing to switch to. The
    // flag was cleared by hand just before: a call that set it anyway would show.
    EXPECT_EQ(Levels::GameRain::RunNextScreensaverBG(info).publisher, "");
    EXPECT_FALSE(ThePlaneRain()._enabled);
}

TEST_F(GameRainTest, OnlySometimesLetsThePreviewsRainComeAndGo) {
    struct Case {
        ScreensaverOptions::RainMode mode;
        bool forced;
    };
    // The file is only written here and loaded further down, so the first call below finds no
    // options page.
    WriteFile(game / "Options.xml", "<Layers><Layer name=\"SSOptions\"/></Layers>");
    info.SSOptions().rainMode = ScreensaverOptions::Sometimes;
    Levels::GameRain::SetSSOptionsToLayer(info);
    EXPECT_FALSE(ThePlaneRain()._forced) << "without the options page nothing is shown or changed";

    Core::guiManager.LoadLayers(game / "Options.xml");
    // "Sometimes" stands first and last, so the flag is seen going on, off, and on again after
    // "Never".
    for (const Case& c : {Case{ScreensaverOptions::Sometimes, true}, Case{ScreensaverOptions::Always, false},
                          Case{ScreensaverOptions::Never, false}, Case{ScreensaverOptions::Sometimes, true}}) {
        info.SSOptions().rainMode = c.mode;
        Levels::GameRain::SetSSOptionsToLayer(info);
        EXPECT_EQ(ThePlaneRain()._forced, c.forced) << c.mode;
    }
}

}  // namespace
