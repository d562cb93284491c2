// The game's global objects, in the order they are built before the program
// starts; they are destroyed in the opposite order after it ends.
#include "core/CursorPictures.h"
#include "core/CursorSet.h"
#include "core/EventScheduler.h"
#include "core/TimeScale.h"

CursorSet cursorState;
CursorPictures cursorPictures;
TimeScale timeScale;
EventScheduler eventScheduler;
