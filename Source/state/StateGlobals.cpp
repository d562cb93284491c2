// core/GlobalOrder.h gives the game state's place among the game's managers.
#include "core/GlobalOrder.h"
#include "state/GameInfo.h"

GameInfo gameInfo GAME_GLOBAL(GameState);
