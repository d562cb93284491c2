// The scripts' view of the game state: every method of "gameInfo", and lookups outside their tables.
#include <set>

#include "../core/LuaFixture.h"
#include "TestSupport.h"
#include "core/MessageManager.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Calls the Lua object "gameInfo" from scripts and checks the answers against the C++ game state
// behind it. SetUp writes small default and music files, points the global gameInfo at temporary
// folders and loads it. Tests then change state with Run and read it back with Eval or directly
// through gameInfo. That global outlives each test, so TearDown has to empty it and drop the
// folders again.
struct GameInfoLuaTest : LuaFixture {
    TempDir game;
    TempDir user;

    // The files must be written and the folders set before Load, which reads them. The music file
    // has a single Stage, so 0 is the only stage index with music, and its "M" and "3" are read
    // back in a later test.
    void SetUp() override {
        LuaFixture::SetUp();
        Core::guiManager.AddProperty("ActivePlayer");
        WriteFile(game / "GameInfoDefault.xml",
                  "<GameInfo version=\"lua\"><Profiles/><ActivePlayer/><Options/><HiScores/></GameInfo>");
        WriteFile(game / "Music.xml", "<Resources><MusicInfo><Stage startMusic=\"S\" mainMusic=\"M\" "
                                      "mainMusicDelay=\"2\" startFadeSpeed=\"1\" mainFadeSpeed=\"3\"/></MusicInfo></Resources>");
        gameInfo.SetFolders(game.Path(), user.Path());
        gameInfo.Load();
    }
    // Loading a state without profiles wipes the players this test added, and the folder names are
    // reset so the global no longer refers to this test's directories. Pending messages are
    // dropped before the base fixture goes.
    void TearDown() override {
        gameInfo.LoadGameStateFromText("<GameInfo><Profiles/><ActivePlayer/><HiScores/></GameInfo>");
        gameInfo.SetFolders("", "");
        Core::messageManager.Clear();
        LuaFixture::TearDown();
    }
    // Stores the value in the Lua global "result" and returns it as text, so numbers and booleans
    // are compared as strings: Eval("gameInfo:getBonusCount(2)") can give "9" and a comparison
    // "true". The argument must be an expression, as it is placed after an equals sign.
    std::string Eval(const std::string& expression) {
        Run("result = " + expression);
        return Global("result");
    }
};

// In the order the game registers them.
const char* const kCalls[] = {
    "NewSSOptions()", "ResetInfoToBeginLevel()", "getCycle()", "setNumShowSS(2)", "getNumShowSS()",
    "getNeedShowMapAltarTip()", "getName()", "getTypeLevel()", "getLevel()", "getStage()", "getNumber()",
    "setStage(1)", "setLevel(1)", "setNumber(1)", "getMaxLevel()", "getMaxStage()", "getLevelTime()", "getLives()",
    "getScore()", "getSunEnergy()", "getBonusCount(0)", "getBonusBeforeStageCount(0)", "IsHintShow('Tip')",
    "IsArtefactSwapped()", "HintsEnabled()", "getLevelFileName()", "setName('Lua')", "setLevelTime(1.5)",
    "setLives(4)", "setScore(10)", "setSunEnergy(0.5)", "setBonusCount(1, 3)", "setBonusBeforeStageCount(1, 3)",
    "ShowHint('Tip')", "ArtefactSwapped()", "CompleteLevel()", "LoadLevelMap()", "StartNewGame()",
    "ChangeDifficultyLevel(50)", "KillProgress()", "KillShowHints()", "ToggleDebugScreen()", "NoPlayers()",
    "setActivePlayer('Lua')", "AddNewPlayer('Lua')", "DeletePlayer('Nobody')", "getNumberOfPlayers()",
    "getPlayerName(0)", "isPlayerExist('Lua')", "LoadGameState()", "SaveGameState()", "NeedDecLivesOnExit()",
    "IsGameOver()", "getStageStartMusicName(0)", "getStageMainMusicName(0)", "getStageMainMusicDelay(0)",
    "getStageStartFadeSpeed(0)", "getStageMainFadeSpeed(0)", "Load()", "Save()", "getViewHistory()",
    "setViewHistory(true)", "getShowHelp()", "setShowHelp(false)", "setMenuParam1(7)", "getMenuParam1()",
    "setUID()", "WriteResultToHiScores()", "getHiScoresLine(1)", "isAnyBackgroundSelected()", "getFullscreen()",
    "getRelaxedMode()", "setFullscreen(false)", "setRelaxedMode(true)", "getSoundVolume()", "getMusicVolume()",
    "getEnvironmentVolume()", "setSoundVolume(10)", "setMusicVolume(20)", "setEnvironmentVolume(30)",
    "getCustomCursor()", "setCustomCursor(true)", "getHintsEnabled()", "setHintsEnabled(true)", "FadeInGameTrack()",
    "ResetRain()", "setNeedShowFinalTextOnMap(true)", "isNeedShowFinalTextOnMap()", "ReadSSOptionsFromLayer()",
    "SetSSOptionsToLayer()", "isScreensaver()", "isScreensaverPreview()", "setScreensaver()",
    "UploadScreensaverBG()", "ReleaseLastSS()", "RunNextScreensaverBG()", "RunFirstScreensaverBG()",
    "CopySSOptionsToBuff()", "CopySSOptionsFromBuff()", "setPreviewSSMode(false)", "getPreviewSSMode()",
    "isScreensaverEnabled()", "UpdateInstallSSInfo()", "EnableScreensaver()", "DisableScreensaver()",
    "setNeedShowSSTip(true)", "ClearSavedData()", "SetCurrentGameType('Map')", "GetCurrentGameType()", "InitISpy()",
    "InitBonus()"};

// The calls share one script state and run in the order of the table, so each meets whatever the
// earlier ones left behind. Return values are not checked here.
TEST_F(GameInfoLuaTest, EveryMethodCanBeCalled) {
    testing_support::TempDir config;
    // Points the user's configuration directory at a temporary folder for the length of the test,
    // so that calls which use it stay away from the real one.
    testing_support::ScopedEnv configHome("XDG_CONFIG_HOME", config.Path());
    std::set<std::string> names;
    for (const char* call : kCalls) {
        // The method name is the text before the first bracket: "setLives(4)" becomes "setLives".
        names.insert(std::string(call).substr(0, std::string(call).find('(')));
        Run(std::string("gameInfo:") + call);
    }
    EXPECT_EQ(std::size(kCalls), 111u);
    // The set drops duplicates, so equal sizes prove that no method is listed twice. A new method
    // in the table needs both numbers raised.
    EXPECT_EQ(names.size(), 111u);
    // setScreensaver() is in the table, and its effect must survive the calls after it,
    // DisableScreensaver() among them.
    EXPECT_TRUE(gameInfo.isScreensaver());
}

// A new player becomes the active one, so the setters that follow write to "Abe". Adding the same
// name again answers false.
TEST_F(GameInfoLuaTest, ScriptsReadAndChangeTheActiveProfile) {
    EXPECT_EQ(Eval("gameInfo:AddNewPlayer('Abe')"), "true");
    EXPECT_EQ(Eval("gameInfo:AddNewPlayer('Abe')"), "false");
    Run("gameInfo:setScore(250) gameInfo:setBonusCount(2, 9) gameInfo:ShowHint('TutorialBomb')");
    // Read through C++ and not through Lua, which shows that the script changed the real profile
    // and not a copy.
    EXPECT_EQ(gameInfo.GetPlayer("Abe").score, 250);
    EXPECT_EQ(Eval("gameInfo:getBonusCount(2)"), "9");
    EXPECT_EQ(Eval("gameInfo:IsHintShow('TutorialBomb')"), "true");
    EXPECT_EQ(Eval("gameInfo:HintsEnabled()"), "true");
    EXPECT_EQ(Eval("gameInfo:getName()"), "Abe");
    EXPECT_EQ(Eval("gameInfo:getStageMainMusicName(0)"), "M");
    EXPECT_EQ(Eval("gameInfo:getStageMainFadeSpeed(0)"), "3");
    Run("gameInfo:WriteResultToHiScores()");
    EXPECT_EQ(Eval("gameInfo:getHiScoresLine(1).score"), "250");
    EXPECT_EQ(Eval("gameInfo:getHiScoresLine(1).name"), "Abe");
    // Save stores the score of 250, setScore(1) changes only the state in memory, and loading
    // brings 250 back. The second load, through LoadGameState, must not alter the result.
    Run("gameInfo:Save() gameInfo:setScore(1) gameInfo:Load() gameInfo:LoadGameState()");
    EXPECT_EQ(Eval("gameInfo:getScore()"), "250") << "loading twice reads the same";
    EXPECT_EQ(Eval("gameInfo:NoPlayers()"), "false");
}

TEST_F(GameInfoLuaTest, LookupsOutsideTheirTablesAnswerNothing) {
    Run("gameInfo:AddNewPlayer('Abe')");
    const std::pair<const char*, const char*> cases[] = {
        {"gameInfo:getBonusCount(4)", "0"},
        {"gameInfo:getBonusCount(-1)", "0"},
        {"gameInfo:getBonusBeforeStageCount(1000)", "0"},
        {"gameInfo:getPlayerName(gameInfo:getNumberOfPlayers())", ""},
        {"gameInfo:getPlayerName(-5)", ""},
        {"gameInfo:getHiScoresLine(0).name", ""},
        {"gameInfo:getHiScoresLine(11).score", "0"},
        {"gameInfo:getStageStartMusicName(7)", ""},
        {"gameInfo:getStageMainMusicDelay(-1)", "0"},
        {"gameInfo:getLevelFileName()", "Altar"},
        {"gameInfo:getTypeLevel()", ""},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
    // Setters get values out of range as well. Afterwards there is no level file for the position,
    // and getStage answers 1, not 99.
    Run("gameInfo:setBonusCount(9, 5) gameInfo:setStage(99) gameInfo:setLevel(-3)");
    EXPECT_EQ(Eval("gameInfo:getLevelFileName()"), "");
    EXPECT_EQ(Eval("gameInfo:getStage()"), "1");
}

// "Nobody" matches no profile, so the setters write to the default record and the getters read the
// same one. NoPlayers stays true because writing there creates no profile.
TEST_F(GameInfoLuaTest, WithoutAProfileTheDefaultRecordAnswers) {
    Run("gameInfo:setActivePlayer('Nobody') gameInfo:setLives(6) gameInfo:setSunEnergy(0.25)");
    EXPECT_EQ(Eval("gameInfo:getLives()"), "6");
    EXPECT_EQ(Eval("gameInfo:getSunEnergy()"), "0.25");
    EXPECT_EQ(gameInfo.GetPlayer("").lives, 6);
    EXPECT_EQ(Eval("gameInfo:NoPlayers()"), "true");
}

}  // namespace
