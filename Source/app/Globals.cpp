// core/GlobalOrder.h gives the cursor pictures' place among the game's managers.
#include "app/CursorPictures.h"
#include "core/GlobalOrder.h"

App::CursorPictures App::cursorPictures GAME_GLOBAL(CursorPictures);
