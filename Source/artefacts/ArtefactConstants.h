#pragma once

#include <string>

#include "core/Geometry.h"

class ISpyConstants;

// The screen constants the artefact code reads, through a table that some owners do not have (the help
// screen's and the cut-scene's crystals): a missing table is reported once and answers "", 0, false or (0, 0),
// as the table itself answers for a missing constant. Points stay within game space.
std::string ConstantString(const ISpyConstants* constants, const std::string& name);
int ConstantInt(const ISpyConstants* constants, const std::string& name);
bool ConstantBool(const ISpyConstants* constants, const std::string& name);
Point ConstantPoint(const ISpyConstants* constants, const std::string& name);
