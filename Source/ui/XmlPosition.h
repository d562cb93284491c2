#pragma once

class TiXmlElement;
class Widget;

// A control's "position" element: "x" and "y" with y counted from the top.
// The widget, its relative and initial positions and its hit rectangle's
// corner move there (y := 600 - y); its size becomes the hit rectangle's size.
// The initial position matters to the slides, which put every widget of a
// layer back to it before the layer comes in.
void ReadXmlPosition(Widget& widget, const TiXmlElement* position);
