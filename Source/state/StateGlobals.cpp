// core/GlobalOrder.h gives the game state's and the experience log's places among the game's managers.
#include "core/GlobalOrder.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"

UsersGameExp usersGameExp GAME_GLOBAL(ExperienceLog);
GameInfo gameInfo GAME_GLOBAL(GameState);
