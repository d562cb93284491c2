// core/GlobalOrder.h gives the resource manager's place among the game's managers.
#include "core/GlobalOrder.h"
#include "render/ResourceManager.h"

namespace Core {
ResourceManagerImpl resourceManager GAME_GLOBAL(ResourceManager);
}  // namespace Core
