// The engine's own managers; core/GlobalOrder.h gives their place among the game's.
#include "core/CursorSet.h"
#include "core/EventScheduler.h"
#include "core/GlobalOrder.h"
#include "core/MessageManager.h"
#include "core/TimeScale.h"

Core::CursorSet cursorState GAME_GLOBAL(CursorState);
namespace Core {
MessageManagerImpl messageManager GAME_GLOBAL(MessageQueue);
}  // namespace Core
TimeScale timeScale GAME_GLOBAL(TimeScale);
EventScheduler eventScheduler GAME_GLOBAL(EventScheduler);
