#include "ui/SolidRect.h"

#include "core/Color.h"
#include "core/Xml.h"

SolidRect::SolidRect(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    _static = true;
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "color") {
            _color = Color::FromXml(child);
        } else if (kind == "rectangle") {
            // Game space as it stands, y up.
            _hitRect = Rect(child);
            _x = _hitRect.x;
            _y = _hitRect.y;
            _width = _hitRect.width;
            _height = _hitRect.height;
        }
    }
}

void SolidRect::Draw() {}
