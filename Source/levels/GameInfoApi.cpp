/*
 * Makes the game state callable from Lua. One function describes two classes to luabind, a
 * high-score record and the game state itself, and the other registers that description in a Lua
 * state and stores a pointer to the gameInfo object as a global. A script's call on that global
 * goes either straight to a GameInfo member or to a free function whose first parameter is
 * GameInfo&, which luabind fills with the object before the colon. The free functions stand in
 * where the work also reaches screens, music or rain, or where a script needs a simpler signature
 * than the member has.
 */
#include <luabind/luabind.hpp>

#include "levels/GameInfoApi.h"
#include "state/GameInfo.h"
#include "levels/GameRain.h"
#include "levels/GameScreens.h"

namespace {

// Lua takes the value; the reference stays the game's.
bool HintsEnabledValue(GameInfo& info) { return info.HintsEnabled(); }

// The unnamed parameter is needed although nothing reads it: luabind passes the object as the
// first argument of a free function bound as a method, and Levels::GameRain::ResetRain takes none.
// With this wrapper a script can write gameInfo:ResetRain() like its other calls.
void ResetRainOf(GameInfo&) { Levels::GameRain::ResetRain(); }

// Scripts only ever switch the screensaver mode on.
void SetScreensaverOf(GameInfo& info) { info.setScreensaver(); }

// Only builds the description; no Lua state is touched until RegisterLua puts the returned scope
// into a module. The two class_ expressions are joined by luabind's overloaded comma operator, so
// the single returned scope carries both classes. A further class is added the same way, with a
// comma after the last def and the semicolon moved behind the new one; a semicolon in between
// would end the return statement and leave the rest unregistered.
luabind::scope GameStateClasses() {
    using luabind::class_;
    // Neither class binds a constructor, so scripts cannot create these objects and work with
    // those C++ hands them; the record's fields are read-only to them as well. The quoted names
    // are what scripts use, so renaming a C++ member leaves scripts working, while changing a
    // string breaks them only when the call runs. Some names share a target: "LoadGameState" and
    // "Load" both call GameInfo::Load, and the two Save names likewise. Names bound to Levels
    // functions must stay so, because the GameInfo member of the same name, where there is one,
    // leaves out the screens or the rain.
    return class_<HiScoresElem>("HiScoresElem")
               .def_readonly("name", &HiScoresElem::name)
               .def_readonly("score", &HiScoresElem::score)
               .def_readonly("stage", &HiScoresElem::stage)
               .def_readonly("round", &HiScoresElem::round)
               .def_readonly("cycle", &HiScoresElem::cycle)
               .def_readonly("uid", &HiScoresElem::uid),
           class_<GameInfo>("GameInfo")
               .def("NewSSOptions", &GameInfo::NewSSOptions)
               .def("ResetInfoToBeginLevel", &GameInfo::ResetInfoToBeginLevel)
               .def("getCycle", &GameInfo::getCycle)
               .def("setNumShowSS", &GameInfo::setNumShowSS)
               .def("getNumShowSS", &GameInfo::getNumShowSS)
               .def("getNeedShowMapAltarTip", &GameInfo::getNeedShowMapAltarTip)
               .def("getName", &GameInfo::getName)
               .def("getTypeLevel", &GameInfo::getTypeLevel)
               .def("getLevel", &GameInfo::getLevel)
               .def("getStage", &GameInfo::getStage)
               .def("getNumber", &GameInfo::getNumber)
               .def("setStage", &GameInfo::setStage)
               .def("setLevel", &GameInfo::setLevel)
               .def("setNumber", &GameInfo::setNumber)
               .def("getMaxLevel", &GameInfo::getMaxLevel)
               .def("getMaxStage", &GameInfo::getMaxStage)
               .def("getLevelTime", &GameInfo::getLevelTime)
               .def("getLives", &GameInfo::getLives)
               .def("getScore", &GameInfo::getScore)
               .def("getSunEnergy", &GameInfo::getSunEnergy)
               .def("getBonusCount", &GameInfo::getBonusCount)
               .def("getBonusBeforeStageCount", &GameInfo::getBonusBeforeStageCount)
               .def("IsHintShow", &GameInfo::IsHintShow)
               .def("IsArtefactSwapped", &GameInfo::IsArtefactSwapped)
               .def("HintsEnabled", &HintsEnabledValue)
               .def("getLevelFileName", &GameInfo::getLevelFileName)
               .def("setName", &GameInfo::setName)
               .def("setLevelTime", &GameInfo::setLevelTime)
               .def("setLives", &GameInfo::setLives)
               .def("setScore", &GameInfo::setScore)
               .def("setSunEnergy", &GameInfo::setSunEnergy)
               .def("setBonusCount", &GameInfo::setBonusCount)
               .def("setBonusBeforeStageCount", &GameInfo::setBonusBeforeStageCount)
               .def("ShowHint", &GameInfo::ShowHint)
               .def("ArtefactSwapped", &GameInfo::ArtefactSwapped)
               .def("CompleteLevel", &GameInfo::CompleteLevel)
               .def("LoadLevelMap", &GameInfo::LoadLevelMap)
               .def("StartNewGame", &GameInfo::StartNewGame)
               .def("ChangeDifficultyLevel", &GameInfo::ChangeDifficultyLevel)
               .def("KillProgress", &GameInfo::KillProgress)
               .def("KillShowHints", &GameInfo::KillShowHints)
               .def("ToggleDebugScreen", &GameInfo::ToggleDebugScreen)
               .def("NoPlayers", &GameInfo::NoPlayers)
               .def("setActivePlayer", &Levels::GameScreens::SetActivePlayer)
               .def("AddNewPlayer", &Levels::GameScreens::AddNewPlayer)
               .def("DeletePlayer", &GameInfo::DeletePlayer)
               .def("getNumberOfPlayers", &GameInfo::getNumberOfPlayers)
               .def("getPlayerName", &GameInfo::getPlayerName)
               .def("isPlayerExist", &GameInfo::isPlayerExist)
               .def("LoadGameState", &GameInfo::Load)
               .def("SaveGameState", &GameInfo::Save)
               .def("NeedDecLivesOnExit", &GameInfo::NeedDecLivesOnExit)
               .def("IsGameOver", &GameInfo::IsGameOver)
               .def("getStageStartMusicName", &GameInfo::getStageStartMusicName)
               .def("getStageMainMusicName", &GameInfo::getStageMainMusicName)
               .def("getStageMainMusicDelay", &GameInfo::getStageMainMusicDelay)
               .def("getStageStartFadeSpeed", &GameInfo::getStageStartFadeSpeed)
               .def("getStageMainFadeSpeed", &GameInfo::getStageMainFadeSpeed)
               .def("Load", &GameInfo::Load)
               .def("Save", &GameInfo::Save)
               .def("getViewHistory", &GameInfo::getViewHistory)
               .def("setViewHistory", &GameInfo::setViewHistory)
               .def("getShowHelp", &GameInfo::getShowHelp)
               .def("setShowHelp", &GameInfo::setShowHelp)
               .def("setMenuParam1", &GameInfo::setMenuParam1)
               .def("getMenuParam1", &GameInfo::getMenuParam1)
               .def("setUID", &GameInfo::setUID)
               .def("WriteResultToHiScores", &GameInfo::WriteResultToHiScores)
               .def("getHiScoresLine", &GameInfo::getHiScoresLine)
               .def("isAnyBackgroundSelected", &GameInfo::isAnyBackgroundSelected)
               .def("getFullscreen", &GameInfo::getFullscreen)
               .def("getRelaxedMode", &GameInfo::getRelaxedMode)
               .def("setFullscreen", &GameInfo::setFullscreen)
               .def("setRelaxedMode", &GameInfo::setRelaxedMode)
               .def("getSoundVolume", &GameInfo::getSoundVolume)
               .def("getMusicVolume", &GameInfo::getMusicVolume)
               .def("getEnvironmentVolume", &GameInfo::getEnvironmentVolume)
               .def("setSoundVolume", &GameInfo::setSoundVolume)
               .def("setMusicVolume", &GameInfo::setMusicVolume)
               .def("setEnvironmentVolume", &GameInfo::setEnvironmentVolume)
               .def("getCustomCursor", &GameInfo::getCustomCursor)
               .def("setCustomCursor", &GameInfo::setCustomCursor)
               .def("getHintsEnabled", &GameInfo::getHintsEnabled)
               .def("setHintsEnabled", &GameInfo::setHintsEnabled)
               .def("FadeInGameTrack", &Levels::GameScreens::FadeInGameTrack)
               .def("ResetRain", &ResetRainOf)
               .def("setNeedShowFinalTextOnMap", &GameInfo::setNeedShowFinalTextOnMap)
               .def("isNeedShowFinalTextOnMap", &GameInfo::isNeedShowFinalTextOnMap)
               .def("ReadSSOptionsFromLayer", &Levels::GameScreens::ReadSSOptionsFromLayer)
               .def("SetSSOptionsToLayer", &Levels::GameRain::SetSSOptionsToLayer)
               .def("isScreensaver", &GameInfo::isScreensaver)
               .def("isScreensaverPreview", &GameInfo::isScreensaverPreview)
               .def("setScreensaver", &SetScreensaverOf)
               .def("UploadScreensaverBG", &Levels::GameScreens::UploadScreensaverBG)
               .def("ReleaseLastSS", &Levels::GameScreens::ReleaseLastSS)
               .def("RunNextScreensaverBG", &Levels::GameRain::RunNextScreensaverBG)
               .def("RunFirstScreensaverBG", &Levels::GameRain::RunFirstScreensaverBG)
               .def("CopySSOptionsToBuff", &GameInfo::CopySSOptionsToBuff)
               .def("CopySSOptionsFromBuff", &GameInfo::CopySSOptionsFromBuff)
               .def("setPreviewSSMode", &GameInfo::setPreviewSSMode)
               .def("getPreviewSSMode", &GameInfo::getPreviewSSMode)
               .def("isScreensaverEnabled", &GameInfo::isScreensaverEnabled)
               .def("UpdateInstallSSInfo", &GameInfo::UpdateInstallSSInfo)
               .def("EnableScreensaver", &GameInfo::EnableScreensaver)
               .def("DisableScreensaver", &GameInfo::DisableScreensaver)
               .def("setNeedShowSSTip", &GameInfo::setNeedShowSSTip)
               .def("ClearSavedData", &GameInfo::ClearSavedData)
               .def("SetCurrentGameType", &GameInfo::SetCurrentGameType)
               .def("AddUsedArtefact", &GameInfo::AddUsedArtefact)
               .def("GetCurrentGameType", &GameInfo::GetCurrentGameType)
               .def("InitISpy", &GameInfo::InitISpy)
               .def("IsTrainedISpy", &GameInfo::IsTrainedISpy)
               .def("SetTrainedISpy", &GameInfo::SetTrainedISpy)
               .def("InitBonus", &GameInfo::InitBonus)
               .def("InitAltar", &GameInfo::InitAltar)
               .def("SetTrainedBonus", &GameInfo::SetTrainedBonus);
}

}  // namespace

namespace State {

// The Lua state must already have been prepared with luabind::open, which luabind requires before
// a module is registered in it. The two steps below depend on their order: the classes come first,
// then the object that is an instance of one of them. Scripts that use gameInfo can run only after
// this returns.
void RegisterLua(lua_State* L) {
    // A module without a name puts its classes straight into Lua's global table, so scripts see
    // GameInfo and HiScoresElem without a prefix, and a script global of the same name would
    // replace them.
    luabind::module(L)[GameStateClasses()];
    // Luabind can convert the pointer only because GameInfo was registered just above. Passing the
    // address rather than the object makes Lua work on the game's own instance: what a script sets
    // is seen by C++ at once and the other way round. Lua does not own it and will not delete it
    // when the global is collected, so the object has to outlive the scripts' use of it.
    luabind::globals(L)["gameInfo"] = &gameInfo;
}

}  // namespace State
