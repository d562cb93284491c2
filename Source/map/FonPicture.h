#pragma once

#include <vector>

#include "core/Geometry.h"
#include "core/Xml.h"

class RectangleTexture;

namespace Menus {

// The picture at its full texture size with its lower-left corner at (x, y); nothing without a picture.
void DrawPictureAt(const RectangleTexture* texture, float x, float y);
// The same moved to (x, y) and scaled about that point.
void DrawPictureMoved(const RectangleTexture* texture, float x, float y, float scale);
// Whether the picture is solid at the point (picture pixels from its lower-left corner). A picture loaded
// without a hit mask cannot tell: it answers false and says so once per picture.
bool PictureSolidAt(RectangleTexture* texture, const Point& p);

// The scene's list readers: the list emptied, then one record a child of the inner name (every child element
// when inner is null), each filled by the record's Read, in document order.
template <class T>
void ReadRecords(const Xml::TiXmlElement* outer, const char* inner, std::vector<T>& list) {
    list.clear();
    const Xml::TiXmlElement* e =
        !outer ? nullptr : inner ? outer->FirstChildElement(inner) : outer->FirstChildElement();
    for (; e; e = inner ? e->NextSiblingElement(inner) : e->NextSiblingElement()) {
        list.emplace_back();
        list.back().Read(e);
    }
}

}  // namespace Menus
