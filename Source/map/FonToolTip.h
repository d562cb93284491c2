#pragma once

#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "core/Xml.h"

class RectangleTexture;
class ToolTip;

// A part of the Pantheon picture that explains itself: while the mouse rests on an opaque pixel of the
// mask, a tool-tip with the spot's text comes up at the mouse.
struct FonToolTip {
    RectangleTexture* mask = nullptr;
    Point position;
    Rect rect;
    std::unique_ptr<ToolTip> toolTip;

    FonToolTip();
    ~FonToolTip();

    // "Position" (child), "Texture" and "Text" (attributes) of a "ToolTips" element.
    void Read(const Xml::TiXmlElement* elem);
    // Every "ToolTips" child of a "SlotToolTips" element, each a new spot; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<std::unique_ptr<FonToolTip>>& list);

    // Whether the point lies on the mask's opaque pixels; a mask without a bite mask answers false (logged once).
    bool Hit(const Point& mouse) const;
    // Shows the tool-tip at the mouse over the spot, hides it elsewhere; true when it is shown.
    bool MouseMove(const Point& mouse);
    // The spots in order until one shows its tool-tip; the rest are hidden (at most one shows).
    static void MouseMoveAll(const std::vector<std::unique_ptr<FonToolTip>>& list, const Point& mouse);
    void Update(float dt);
    void Draw();
};
