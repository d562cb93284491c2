#pragma once

#include "core/CursorSet.h"
#include "render/RectangleTexture.h"

namespace App {

// The game's own mouse cursor: three pictures, drawn over everything while
// the custom cursor is on, and which of them shows.
struct CursorPictures {
    RectangleTexture normal;  // "textures\cur_normal.png"
    RectangleTexture active;  // "textures\cur_active.png": over something that reacts to the mouse
    RectangleTexture press;   // "textures\cur_press.png": a button went down over it

    RectangleTexture& Picture(Core::CursorSet::Image image);
    // Their device textures go before the device does.
    void Release();
};

// Where the mouse point lies in each picture: the picture is drawn moved by
// (dx, dy) from the point, then down by its own height (game space, y up).
struct CursorPlacement {
    int dx;
    int dy;
};
CursorPlacement CursorPlacementOf(Core::CursorSet::Image image);

extern CursorPictures cursorPictures;

}  // namespace App

// The cursor state the widgets switch; it lives with the core's globals.
extern Core::CursorSet cursorState;
