#pragma once

#include <string>

class GameInfo;

namespace Levels {

// The game-state operations that also reach the screens and the music. The game state knows no widget,
// layer or track; the scripts and the levels call these in place of the game state's own.
namespace GameScreens {

// "setActivePlayer" / "AddNewPlayer": the texts that name the active player follow it.
void SetActivePlayer(GameInfo& info, const std::string& name);
bool AddNewPlayer(GameInfo& info, const std::string& name);
// "FadeInGameTrack": the music of the level type now played.
void FadeInGameTrack(GameInfo& info);
// "SetSSOptionsToLayer" / "ReadSSOptionsFromLayer": the screensaver's options on its options page
// ("SSOptions"); a missing page is skipped (false), a missing control reported once and read as 0.
bool SetSSOptionsToLayer(GameInfo& info);
void ReadSSOptionsFromLayer(GameInfo& info);
// "UploadScreensaverBG": the background shown last lets go of its pictures and its sound, the one now
// shown gets them. "ReleaseLastSS": the one shown lets go of its pictures.
void UploadScreensaverBG(GameInfo& info);
void ReleaseLastSS(GameInfo& info);

}  // namespace GameScreens

}  // namespace Levels
