#pragma once

#include <string>
#include <vector>

#include "Synth.h"

// The game folder's sounds by their file name below "sounds"; empty for a
// name this program does not know how to make. Each sound has its own noise
// seed, so a file comes out the same whatever else is made with it.
Wave MakeSound(const std::string& name);
// Every name MakeSound makes, sorted.
std::vector<std::string> SoundNames();
