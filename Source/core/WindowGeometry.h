#pragma once

#include "core/Geometry.h"

namespace Core {

// The sums behind the window's size and the mouse's place in game space.

struct WindowSize {
    int width = 0;
    int height = 0;
};

// A windowed client area of the logical size scaled by the desktop's DPI
// factor; when that does not fit the work area it is shrunk to fit, keeping
// its aspect.
WindowSize FitWindowToWorkArea(int logicalWidth, int logicalHeight, float dpiScale, int workWidth, int workHeight);

// A point in back-buffer pixels (from the top-left corner) in logical units,
// y still counted downwards: the picture drawn into the rectangle from left
// to right and from bottom to top (pixel rows from the top edge) is the whole
// logical screen. Outside the picture the units run on past 0 and the size.
Point PixelsToLogical(int x, int y, float left, float right, float bottom, float top, int logicalWidth,
                      int logicalHeight);

}  // namespace Core
