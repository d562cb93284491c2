#pragma once

#include "core/Geometry.h"

class RectangleTexture;

namespace Ui {

// The four border sizes of a framed window picture (or the text margins inside it).
struct Borders {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
};

// Draws the bound window picture stretched over the target: the corners keep
// their pixel size, the edges stretch along their length and the centre both ways.
void DrawNinePatch(const RectangleTexture& texture, const Borders& fixed, const Rect& target);

// The framed windows' checks of their picture: the borders must fit inside it
// and the margins must not be negative. A missing picture was reported by its
// lookup and is not checked again.
void CheckNinePatchGeometry(const RectangleTexture* texture, const Borders& fixed, const Borders& indent);

}  // namespace Ui
