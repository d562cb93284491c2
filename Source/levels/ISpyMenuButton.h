#pragma once

#include <memory>

#include "core/Geometry.h"

class HandButtonSimple;
class ISpyConstants;
class Widget;

// The menu button of a level screen, centred on the constant "MenuButtonPos" with the pictures
// "#GameMenuNormal", "#GameMenuActive" and "#GameMenuPressed". A release over it queues ("MenuButton",
// "press") for the screen's script. The owner decides when to pass it the mouse.
class ISpyMenuButton {
public:
    ISpyMenuButton(Widget* owner, const ISpyConstants& constants);
    ~ISpyMenuButton();

    void Update(float dt);
    bool MouseDown(const Point& p);
    void MouseUp(const Point& p);
    void MouseMove(const Point& p);
    void Draw();

    Point _pos;
    std::unique_ptr<HandButtonSimple> _button;
};
