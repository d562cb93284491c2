#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Xml.h"

namespace Levels {

// "MenuEffect.xml": the layout of the front-end screens, one section per reader (the main menu, its
// background, the map, the cut-scenes, the altar). A section is a child of the root; a list inside a
// section is an outer element holding inner elements.
//
// Nothing is cached: each object opens and parses the file when it is made, so a reader that reads
// again sees the file as it is now. A missing or broken file is logged once per file name and leaves
// every section missing; a missing section or list gives nothing (null or an empty list), and every
// caller then has nothing to read.
// A framed button of a section: its name, the pictures of its three looks and its place (game space).
struct MenuButtonLayout {
    std::string name;
    std::string normal;
    std::string active;
    std::string pressed;
    Point position;
};

class MenuEffectFile {
public:
    static const char* const kFileName;  // "MenuEffect.xml"

    explicit MenuEffectFile(const std::string& fileName = kFileName);
    // For a text already in hand (tests, fuzzing); fileName names it in the log.
    static MenuEffectFile FromText(const std::string& text, const std::string& fileName = kFileName);

    MenuEffectFile(const MenuEffectFile&) = delete;
    MenuEffectFile& operator=(const MenuEffectFile&) = delete;
    MenuEffectFile(MenuEffectFile&&) = default;

    bool IsLoaded() const { return _loaded; }
    // The root's first child element of that name (a second one of the same name is never read), or null.
    const Xml::TiXmlElement* Section(const std::string& name) const;
    // The section's first outer element of that name and, in document order, its inner elements of the
    // inner name; empty when the section or the outer element is missing.
    static std::vector<const Xml::TiXmlElement*> List(const Xml::TiXmlElement* section, const std::string& outer,
                                                      const std::string& inner);
    // The same for a section of this file by name.
    std::vector<const Xml::TiXmlElement*> List(const std::string& section, const std::string& outer,
                                               const std::string& inner) const;

    // A button element: attribute "name", child "state" (attributes "normal", "active", "pressed") and child
    // "position" ("x", "y"). Whatever is missing reads as empty or 0.
    static MenuButtonLayout ReadButton(const Xml::TiXmlElement* button);
    // A point element's integer "x" and "y"; a missing element or attribute reads as 0.
    static Point ReadPoint(const Xml::TiXmlElement* point);
    // Every button of the section's list (outer "Button", the given inner name), in document order.
    std::vector<MenuButtonLayout> Buttons(const std::string& section, const std::string& inner) const;

private:
    struct FromTextTag {};
    MenuEffectFile(FromTextTag, const std::string& text, const std::string& fileName);
    void ReportUnread(const std::string& fileName) const;

    Xml::TiXmlDocument _doc;
    bool _loaded = false;
};

}  // namespace Levels
