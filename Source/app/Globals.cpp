// core/GlobalOrder.h gives the cursor pictures' place among the game's managers.
#include "app/CursorPictures.h"
#include "core/GlobalOrder.h"

CursorPictures cursorPictures GAME_GLOBAL(CursorPictures);
