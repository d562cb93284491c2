/*
 * Places a widget through the shared control reader, then sizes it from its hit rectangle.
 */
#include "ui/XmlPosition.h"

#include "core/Geometry.h"
#include "ui/ControlSupport.h"
#include "ui/Widget.h"

void ReadXmlPosition(Widget& widget, const TiXmlElement* position) {
    ReadControlPosition(widget, position);
    widget._width = widget._hitRect.width;
    widget._height = widget._hitRect.height;
}
