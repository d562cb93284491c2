/*
 * Calls the sound system and the game state from Lua and checks the effect on the C++ objects or
 * in the script's result. Both objects are globals of the program, so the fixture fills them with
 * known tracks and scores before each test and clears those afterwards. Time in the sound tests
 * moves only through explicit Update calls, which makes fades and delays exact. Settings of the
 * game state are put back by the scripts or replaced by a local object where that is impossible.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <luabind/luabind.hpp>

#include "../core/LuaFixture.h"
#include "TestSupport.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"

namespace {

using Sound::soundSystem;

// The sound system and the game state as a script sees them through "Sound" and "gameInfo".
struct LuaGameApiTest : LuaFixture {
    // The base comes first because it prepares Lua. ReleaseAndInit drops tracks left from
    // elsewhere before the two known ones are added. A score line is name, score, stage, round,
    // cycle, uid.
    void SetUp() override {
        LuaFixture::SetUp();
        soundSystem.ReleaseAndInit();
        soundSystem.AddTrack("Menu", "Common", "menu.ogg", false, true, 1.0f);
        soundSystem.AddTrack("Rain", "Common", "rain.ogg", false, false, 1.0f);
        gameInfo.HiScores() = {{"Anna", 900, 3, 2, 1, 17}, {"Boris", 400, 1, 1, 1, 18}};
    }
    // Undoes SetUp in reverse, with the Lua part last.
    void TearDown() override {
        soundSystem.ReleaseAndInit();
        gameInfo.HiScores().clear();
        LuaFixture::TearDown();
    }
};

TEST_F(LuaGameApiTest, SoundCallsReachTheSoundSystem) {
    soundSystem.ClearPlayedSamples();
    Run("Sound:PlaySample('ButtonClick')");
    ASSERT_EQ(soundSystem.PlayedSamples().size(), 1u);
    EXPECT_EQ(soundSystem.PlayedSamples().back(), "ButtonClick");
    // From here on the steps depend on each other: each call starts from the state of "Menu" that
    // the one before it left.
    Run("Sound:FadeInTrack('Menu', 1.5, true)");
    EXPECT_TRUE(soundSystem.IsTrackLooping("Menu"));
    Run("Sound:FadeOutTrack('Menu', 0.5)");
    EXPECT_EQ(soundSystem.FindTrack("Menu")->state, Sound::SoundSystemImpl::FadeOut);
    // The update is as long as the fade, so the track has to be stopped at exactly this moment.
    soundSystem.Update(0.5f);
    EXPECT_FALSE(soundSystem.IsTrackPlaying("Menu"));
    Run("Sound:FadeInTrackContinue('Menu', 1, false)");
    EXPECT_TRUE(soundSystem.IsTrackPlaying("Menu"));
    EXPECT_FALSE(soundSystem.IsTrackLooping("Menu"));
    // The state is saved while "Menu" still plays, then the two-second fade silences it.
    Run("Sound:SaveState() Sound:FadeOutAllTracks(2)");
    soundSystem.Update(2.0f);
    EXPECT_FALSE(soundSystem.IsTrackPlaying("Menu"));
    Run("Sound:RestoreState()");
    // The track was saved while playing without a loop, yet after RestoreState it is expected to
    // be looping.
    EXPECT_TRUE(soundSystem.IsTrackLooping("Menu"));
    // The delayed start silences the restored track at once. It sounds again only when the delay
    // of one second has passed, and 1.01 goes just beyond it.
    Run("Sound:DelayPlayTrack('Menu', 1, 0.5, true)");
    EXPECT_FALSE(soundSystem.IsTrackPlaying("Menu"));
    soundSystem.Update(1.01f);
    EXPECT_TRUE(soundSystem.IsTrackLooping("Menu"));
}

// Volumes are clamped to 0..100 before they are stored. The getters are compared as unsigned
// numbers, where an unclamped -5 would turn into a huge value.
TEST_F(LuaGameApiTest, SoundVolumesFromScripts) {
    Run("Sound:SetSoundVolume(150) Sound:SetMusicVolume(30) Sound:SetEnvironmentVolume(-5)");
    EXPECT_EQ(soundSystem.GetSoundVolume(), 100u);
    EXPECT_EQ(soundSystem.GetMusicVolume(), 30u);
    EXPECT_EQ(soundSystem.GetEnvironmentVolume(), 0u);
}

TEST_F(LuaGameApiTest, SoundDeviceCallsFromScripts) {
    Run("Sound:Release()");
    EXPECT_FALSE(soundSystem.IsAudioOpen());
    // A script has no window to give; with or without an argument the device opens again.
    Run("Sound:Init(nil)");
    EXPECT_TRUE(soundSystem.IsAudioOpen()) << "the tests' dummy audio driver is a device";
    Run("Sound:Release() Sound:Init()");
    EXPECT_TRUE(soundSystem.IsAudioOpen());
    // Opening the device again this way also forgets the tracks that SetUp added.
    Run("Sound:ReleaseAndInit()");
    EXPECT_FALSE(soundSystem.HasTrack("Menu"));

    // A reload reads the sound lists from the working folder again.
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "Sound.xml", "<Resources><Sounds><sample id='Knock' path='k.wav'/></Sounds></Resources>");
    // The other lists are valid but empty, so "Knock" can only come from Sound.xml.
    for (const char* name : {"Music.xml", "SoundBonusEffects.xml", "FonSound.xml"})
        testing_support::WriteFile(dir / name, "<Resources><Sounds/></Resources>");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The working folder belongs to the whole process. The checks up to the way back are EXPECTs,
    // which do not leave the test, so a failed one cannot strand later tests in a folder that is
    // about to be deleted.
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    // A track that no list names, to show that a reload discards what was there before.
    soundSystem.AddTrack("Gone", "Common", "gone.ogg", false, true, 1.0f);
    Run("Sound:Reload()");
    EXPECT_TRUE(soundSystem.HasSample("Knock"));
    EXPECT_FALSE(soundSystem.HasTrack("Gone"));
    ASSERT_EQ(::chdir(cwd), 0);
}

using GameCall = LuaCase;

// Builds on the game fixture, so each row finds the two score lines, Anna and Boris, already in
// place.
class LuaGameInfoTable : public LuaGameApiTest, public ::testing::WithParamInterface<LuaCase> {};

TEST_P(LuaGameInfoTable, AnswersFromLua) {
    Run(GetParam().script);
    EXPECT_EQ(Global("result"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    GameInfoBindings, LuaGameInfoTable,
    ::testing::Values(
        GameCall{"local line = gameInfo:getHiScoresLine(1) "
                 "result = line.name .. line.score .. ',' .. line.stage .. line.round .. line.cycle .. line.uid",
                 "Anna900,32117"},
        GameCall{"result = gameInfo:getHiScoresLine(2).name .. '|' .. gameInfo:getHiScoresLine(3).name", "Boris|"},
        GameCall{"result = tostring(gameInfo:AddNewPlayer('LuaPlayerA')) .. tostring(gameInfo:AddNewPlayer('LuaPlayerA'))",
                 "truefalse"},
        GameCall{"gameInfo:AddNewPlayer('LuaPlayerB') gameInfo:AddNewPlayer('LuaPlayerC') "
                 "gameInfo:setActivePlayer('LuaPlayerB') result = gameInfo:getName() .. tostring(gameInfo:NoPlayers())",
                 "LuaPlayerBfalse"},
        GameCall{"gameInfo:AddNewPlayer('LuaPlayerD') result = gameInfo:getMaxStage()", "0"},
        GameCall{"gameInfo:AddNewPlayer('LuaPlayerE') local before = gameInfo:IsHintShow('Swap') "
                 "gameInfo:ShowHint('Swap') result = tostring(before) .. tostring(gameInfo:IsHintShow('Swap'))",
                 "falsetrue"},
        GameCall{"gameInfo:setFullscreen(true) local on = gameInfo:getFullscreen() gameInfo:setFullscreen(false) "
                 "result = tostring(on) .. tostring(gameInfo:getFullscreen())",
                 "truefalse"},
        GameCall{"gameInfo:setCustomCursor(true) local on = gameInfo:getCustomCursor() gameInfo:setCustomCursor(false) "
                 "result = tostring(on) .. tostring(gameInfo:getCustomCursor())",
                 "truefalse"},
        GameCall{"gameInfo:setEnvironmentVolume(120) local high = gameInfo:getEnvironmentVolume() "
                 "gameInfo:setEnvironmentVolume(0) result = high",
                 "100"},
        GameCall{"result = tostring(gameInfo:isScreensaverPreview())", "false"},
        GameCall{"gameInfo:ToggleDebugScreen() gameInfo:ToggleDebugScreen() gameInfo:ToggleDebugScreen() result = 'cycled'",
                 "cycled"}));

TEST_F(LuaGameApiTest, ScreensaverModeFromScripts) {
    // The switch cannot be turned back: a game state of the test's own stands in for the game's.
    GameInfo info;
    // Replaces the global in this test's Lua only. The script works on the local object through a
    // bare pointer.
    luabind::globals(GetLuaState())["gameInfo"] = &info;
    Run("before = gameInfo:isScreensaver() gameInfo:setScreensaver() after = gameInfo:isScreensaver()");
    EXPECT_EQ(Global("before"), "false");
    EXPECT_EQ(Global("after"), "true");
    EXPECT_TRUE(info.isScreensaver());
    EXPECT_FALSE(gameInfo.isScreensaver());
}

// The debug screen has three values in a ring, so the test works from any start: from 2 the first
// toggle gives (2 + 1) % 3 = 0, and two more lead back to 2.
TEST_F(LuaGameApiTest, DebugScreenToggledFromScripts) {
    int before = gameInfo.getDebugScreen();
    Run("gameInfo:ToggleDebugScreen()");
    EXPECT_EQ(gameInfo.getDebugScreen(), (before + 1) % 3);
    Run("gameInfo:ToggleDebugScreen() gameInfo:ToggleDebugScreen()");
    EXPECT_EQ(gameInfo.getDebugScreen(), before);
}

}  // namespace
