// core/GlobalOrder.h gives the sound system's place among the game's managers.
#include "core/GlobalOrder.h"
#include "sound/SoundSystem.h"

namespace Sound {
SoundSystemImpl soundSystem GAME_GLOBAL(SoundSystem);
}  // namespace Sound
