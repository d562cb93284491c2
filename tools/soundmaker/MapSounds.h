#pragma once

#include <string>
#include <vector>

#include "Synth.h"

// The world map's sounds by their file name below "sound" ("map_..."); empty for any other name.
Wave MakeMapSound(const std::string& name);
// Every name MakeMapSound makes.
std::vector<std::string> MapSoundNames();
