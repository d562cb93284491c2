#pragma once

#include <memory>

#include "Canvas.h"

// The framed windows of the tool-tips, the tutorial and training tips, and
// their arrows. The windows are stretched as nine-patches: every corner's
// ornament lies within the smallest border any window cuts it with, and
// everything between the corners is the same along the edge.
std::unique_ptr<Canvas> HintWindow();
// The window's shadow, the same size, so that it is cut with the window's borders.
std::unique_ptr<Canvas> HintWindowShade();
// The artefact tool-tip: a medallion in its wide lower-left corner.
std::unique_ptr<Canvas> ArtefactTooltip();
// The arrow pointing down, its tip 6 above the bottom in the middle of the
// left half; the right half holds its shadow.
std::unique_ptr<Canvas> TipArrow();
// The small arrow of a trail, pointing down, in the top-left 40 x 40 of the picture.
std::unique_ptr<Canvas> TrailArrow();
