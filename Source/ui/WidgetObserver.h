#pragma once

#include "core/Geometry.h"

class Layer;

// The input layer, the one layer whose widgets hear the mouse and the keys,
// and the routing of those events to it. Points are in game space (y up).
// While there is no input layer no event reaches a widget.
class WidgetObserver {
public:
    static void SetLayer(Layer* layer);
    // Input off until the layer stack next changes (the fading transitions).
    static void ClearLayer() { _layer = nullptr; }
    static Layer* GetLayer() { return _layer; }

    // Every move, with or without an input layer: the screen refreshes the
    // hover state from the last one when the stack changes.
    static void MouseMove(const Point& p);
    // Offered to the input layer; true when a widget took it.
    static bool MouseDown(const Point& p);
    static void MouseUp(const Point& p);
    static void MouseDoubleClick(const Point& p);
    // A typed character code, or a key going down as its negated virtual-key code.
    static void KeyPress(int code);

    static Point LastMousePoint() { return _lastMouse; }
    // Every widget of the layer, last to first.
    static void MouseMoveAll(Layer* layer, const Point& p);

private:
    static Layer* _layer;
    static Point _lastMouse;
};
