/*
 * Two independent calculations without state; both cut fractions toward zero, and a degenerate
 * size skips the division.
 */
#include "core/WindowGeometry.h"

namespace Core {

WindowSize FitWindowToWorkArea(int logicalWidth, int logicalHeight, float dpiScale, int workWidth, int workHeight) {
    int w = static_cast<int>(logicalWidth * dpiScale);
    int h = static_cast<int>(logicalHeight * dpiScale);
    if ((w <= workWidth && h <= workHeight) || w <= 0 || h <= 0) return {w, h};
    float rw = static_cast<float>(workWidth) / w;
    float rh = static_cast<float>(workHeight) / h;
    // The smaller ratio decides: 1200 by 900 in a work area of 1920 by 860 gives 1.6 and about
    // 0.956, so the height becomes 860 and the width 1146.
    if (rh > rw) return {workWidth, static_cast<int>(h * rw)};
    return {static_cast<int>(w * rh), workHeight};
}

Point PixelsToLogical(int x, int y, float left, float right, float bottom, float top, int logicalWidth,
                      int logicalHeight) {
    float width = right - left;
    float height = top - bottom;
    if (width == 0 || height == 0) return Point(x, y);
    return Point(static_cast<int>((x - static_cast<int>(left)) * logicalWidth / width),
                 static_cast<int>((y - static_cast<int>(bottom)) * logicalHeight / height));
}

}  // namespace Core
