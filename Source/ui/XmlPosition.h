#pragma once

class TiXmlElement;
class Widget;

// A control's "position" element: "x" and "y" with y counted from the top.
// The widget, its relative position and its hit rectangle's corner move
// there (y := 600 - y); its size becomes the hit rectangle's size.
void ReadXmlPosition(Widget& widget, const TiXmlElement* position);
