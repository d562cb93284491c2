#pragma once

#include "core/Geometry.h"

class RectangleTexture;
class TiXmlElement;
class Widget;

// What the controls read from their layer XML and draw alike.

// A "position" element: "x" and "y", y counted from the top of the screen.
// The control stands at (x, 600 - y), which is also its relative and initial
// position and the corner of its hit rectangle.
void ReadControlPosition(Widget& widget, const TiXmlElement* position);

// Size and hit rectangle size together, the corner staying.
void SetControlSize(Widget& widget, int width, int height);

// The "x" and "y" of the first child element of elem (such as "textPosition"
// holding a point), as they stand; fallback when there is none.
Point ReadNestedPoint(const TiXmlElement* elem, const Point& fallback);

// Binds the texture and draws it with its lower-left corner at (x, y) at its
// texture size; nothing for a missing texture.
void DrawTextureAt(const RectangleTexture* texture, int x, int y);
