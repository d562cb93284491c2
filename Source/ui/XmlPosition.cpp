#include "ui/XmlPosition.h"

#include "core/Geometry.h"
#include "ui/Widget.h"

void ReadXmlPosition(Widget& widget, const TiXmlElement* position) {
    Point p(position);
    widget._x = widget._relX = widget._hitRect.x = p.x;
    widget._y = widget._relY = widget._hitRect.y = 600 - p.y;
    widget._width = widget._hitRect.width;
    widget._height = widget._hitRect.height;
}
