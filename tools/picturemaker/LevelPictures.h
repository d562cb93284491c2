#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The pictures every level screen shares: the left panel (200 x 600, drawn from the screen's lower left
// corner; a score plate round (100, 100) and a lives plate round (100, 170) counted from its top, the hint
// button's socket round (100, 450) from the top), its bonus-level overlay, the hint button in its four states
// (a 96 x 96 medallion with a magnifying glass) and the menu button in three (a 110 x 44 plate with a scroll).
// Null for a name that is not one of them.
std::unique_ptr<Canvas> PaintLevelPicture(const std::string& name);
// Every name PaintLevelPicture paints.
std::vector<std::string> LevelPictureNames();
