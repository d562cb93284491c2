/*
 * Shared helpers that place, size and draw controls, keeping a widget's position and its hit
 * rectangle in step.
 */
#include "ui/ControlSupport.h"

#include "core/Xml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/Widget.h"

void ReadControlPosition(Widget& widget, const TiXmlElement* position) {
    Point p(position);
    widget._x = widget._relX = widget._initX = p.x;
    // The XML counts y from the top and the screen from the bottom: 150 in the XML becomes 450.
    widget._y = widget._relY = widget._initY = 600 - p.y;
    widget._hitRect.x = widget._x;
    widget._hitRect.y = widget._y;
}

void SetControlSize(Widget& widget, int width, int height) {
    widget._width = widget._hitRect.width = width;
    widget._height = widget._hitRect.height = height;
}

Point ReadNestedPoint(const TiXmlElement* elem, const Point& fallback) {
    // A null elem gives the fallback too, so callers need not test for it.
    const TiXmlElement* point = elem ? elem->FirstChildElement() : nullptr;
    return point ? Point(point) : fallback;
}

void DrawTextureAt(const RectangleTexture* texture, int x, int y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuad(x, y, texture->_textureWidth, texture->_textureHeight);
}
