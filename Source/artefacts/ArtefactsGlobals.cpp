// core/GlobalOrder.h gives the artefact catalogue its place among the game's managers: the last of them.
#include "artefacts/Artefacts.h"
#include "core/GlobalOrder.h"

Artefacts artefacts GAME_GLOBAL(ArtefactCatalogue);
