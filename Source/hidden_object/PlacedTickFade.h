#pragma once

#include <set>
#include <string>

#include "artefacts/ISpyArtefactsAssembled.h"

class ISpyProcessesLayers;
class ISpyRegions;

namespace HiddenObject {

// The placed slot's tick fades in over a second (a process of the layer "SmallTickAlphaChanger"; nothing
// when the level has no such layer).
void StartPlacedTickFade(ISpyProcessesLayers& processes, const ISpyArtefactsAssembled::Slot& slot);

// A returning player's placed artefacts: each one's place is used up and its reaction shown finished, and
// its slot is placed. Artefacts without a place in the level are skipped.
void RestoreUsedArtefacts(const std::set<std::string>& used, ISpyRegions& regions, ISpyArtefactsAssembled& panel);

}  // namespace HiddenObject
