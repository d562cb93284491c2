#pragma once

#include "core/Message.h"

class GameInfo;

namespace Levels {

// The game-state operations that also move the rain. The game state knows nothing of the rain; the
// levels, the screensaver and the scripts call these in place of the game state's own.
namespace GameRain {

// "ResetRain": a level's start ends any shower with a dry spell.
void ResetRain();
// "SetSSOptionsToLayer": the options page shows the screensaver's options, and the preview's rain
// comes and goes only for "Sometimes".
void SetSSOptionsToLayer(GameInfo& info);
// "RunFirstScreensaverBG" / "RunNextScreensaverBG": the next background; the one country without
// rain turns the rain off while it shows.
Message RunFirstScreensaverBG(GameInfo& info);
Message RunNextScreensaverBG(GameInfo& info);

}  // namespace GameRain

}  // namespace Levels
