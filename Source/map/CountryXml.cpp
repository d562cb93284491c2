/*
 * Reads scene data leniently: a missing file, element, attribute or number turns into null, zero
 * or an empty string. Callers can therefore chain these readers without checking each step.
 */
#include "map/CountryXml.h"

#include <cmath>

#include "core/Math.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"

BackgroundsFile::BackgroundsFile() { _loaded = LoadXmlDocument("backgrounds.xml", _doc); }

// The element belongs to this object's document, so it must not be used once the BackgroundsFile
// is gone.
const Xml::TiXmlElement* BackgroundsFile::Section(const std::string& country) const {
    if (!_loaded) return nullptr;
    const Xml::TiXmlElement* root = _doc.RootElement();
    return root ? root->FirstChildElement(country.c_str()) : nullptr;
}

namespace Country {

float FloatAttr(const Xml::TiXmlElement* elem, const char* name) {
    const char* text = elem ? elem->Attribute(name) : nullptr;
    float value = 0.0f;
    // The finite check keeps an infinity or NaN out of the scene's arithmetic, where it would
    // spread into positions and clocks.
    if (!text || !ScanFloat(text, value) || !std::isfinite(value)) return 0.0f;
    return value;
}

int IntAttr(const Xml::TiXmlElement* elem, const char* name) {
    const char* text = elem ? elem->Attribute(name) : nullptr;
    int value = 0;
    if (!text || !ScanInt(text, value)) return 0;
    return value;
}

std::string StringAttr(const Xml::TiXmlElement* elem, const char* name) {
    const char* text = elem ? elem->Attribute(name) : nullptr;
    return text ? std::string(text) : std::string();
}

Point ChildPoint(const Xml::TiXmlElement* elem, const char* child) {
    const Xml::TiXmlElement* c = elem ? elem->FirstChildElement(child) : nullptr;
    if (!c) return Point();
    return Point(BoundXmlCoordinate(c, "x", IntAttr(c, "x")), BoundXmlCoordinate(c, "y", IntAttr(c, "y")));
}

RectangleTexture* CountryTexture(const std::string& id, bool clamp) {
    if (id.empty()) return nullptr;
    RectangleTexture* texture = Core::resourceManager.GetTexture(id);
    if (texture) {
        // The settings are written to the texture object itself. Without clamp the address mode is
        // left as it is, not set back.
        texture->_filter = 1;
        if (clamp) texture->_addressMode = 1;
    }
    return texture;
}

}  // namespace Country
