#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Xml.h"

class RectangleTexture;

// The readers of "backgrounds.xml" share these: one parse of the file a reader, the section of a country, and
// the attribute and picture rules every element kind follows.
class BackgroundsFile {
public:
    // Reads "backgrounds.xml" of the working folder; a missing or broken file leaves every section absent.
    BackgroundsFile();
    // The country's section under the root; null when there is none.
    const Xml::TiXmlElement* Section(const std::string& country) const;

private:
    Xml::TiXmlDocument _doc;
    bool _loaded = false;
};

namespace Country {

// "%f" and "%d" of an attribute; 0 when missing or no number.
float FloatAttr(const Xml::TiXmlElement* elem, const char* name);
int IntAttr(const Xml::TiXmlElement* elem, const char* name);
std::string StringAttr(const Xml::TiXmlElement* elem, const char* name);
// The point of the child element of that name; (0, 0) without one.
Point ChildPoint(const Xml::TiXmlElement* elem, const char* child);
// The picture of that full "#" identifier, switched to linear filtering (and clamped addressing when asked);
// null for an empty identifier or one the resource manager does not know (it reports that).
RectangleTexture* CountryTexture(const std::string& id, bool clamp = false);

}  // namespace Country
