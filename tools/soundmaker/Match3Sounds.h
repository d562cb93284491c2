#pragma once

#include <string>

#include "Synth.h"

// The match-3 field's sounds by their file name below "sound" ("m3_..."); empty for any other name.
Wave MakeMatch3Sound(const std::string& name);
// Every name MakeMatch3Sound makes.
std::vector<std::string> Match3SoundNames();
