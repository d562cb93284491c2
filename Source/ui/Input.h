#pragma once

#include "core/Geometry.h"

// The mouse and the keys on their way to the widgets of the input layer (the
// top layer of the screen). Mouse positions arrive in back-buffer pixels and
// are kept in logical units with y counted down from the top; the widgets get
// them in game space, (x, 600 - y).
struct InputRecord {
    int x = 0;
    int y = 0;
    bool pressed = false;      // a mouse button is down
    bool rightButton = false;  // the last button event was the right button
};

namespace Input {

InputRecord& Record();
// The stored position as the widgets see it, y up.
Point GamePoint();

void OnMouseMove(int x, int y);
void OnMouseDown();
void OnMouseUp();
void OnDoubleClick();
// A key going down as its negated virtual-key code, a typed character as its
// positive code; typed Enter, Escape and Space also queue their messages.
void OnKey(int code);

}  // namespace Input
