#pragma once

#include <string>

class ISpyProcessesLayers;

// The level-complete caption: the text "LevelComplete", one letter process each in the layer
// "LevelComplete", created from the middle outwards but appearing left to right 0.08 s apart, each letter
// growing in tilted, holding and flying off; the sample "ispy_level_complete" and a six-second dip of the
// game type's music. gameType is "ISpy" or "Bonus". A null layers pointer is reported and starts nothing.
void StartLevelComplete(ISpyProcessesLayers* processes, const std::string& gameType);
