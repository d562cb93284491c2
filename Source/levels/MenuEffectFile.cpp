/*
 * Reads menu layouts from an XML document, loaded from a file or parsed from text. Both
 * constructors set _loaded and report a failure once; from then on lookups on an unread document
 * give null or empty results, so callers need no separate check. Section finds a named child of
 * the root, List collects the repeated elements below it, and ReadPoint and ReadButton turn single
 * elements into plain values.
 */
#include "levels/MenuEffectFile.h"

#include "core/Log.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"

namespace Levels {

const char* const MenuEffectFile::kFileName = "MenuEffect.xml";

void MenuEffectFile::ReportUnread(const std::string& fileName) const {
    if (_loaded) return;
    Log::WriteErrorOnce("menu-effect", fileName, "MenuEffect",
                   "The menu layout \"" + fileName + "\" could not be read: its screens stay empty");
}

MenuEffectFile::MenuEffectFile(const std::string& fileName) {
    // The root is asked for only after a successful load. A document without a root element counts
    // as unread, which lets Section use the root without testing it.
    _loaded = LoadXmlDocument(fileName, _doc) && _doc.RootElement() != nullptr;
    ReportUnread(fileName);
}

MenuEffectFile::MenuEffectFile(FromTextTag, const std::string& text, const std::string& fileName) {
    _loaded = ParseXmlDocument(text, _doc, fileName) && _doc.RootElement() != nullptr;
    ReportUnread(fileName);
}

// The tag argument selects the constructor that parses its text; the file name then only serves
// the messages.
MenuEffectFile MenuEffectFile::FromText(const std::string& text, const std::string& fileName) {
    return MenuEffectFile(FromTextTag{}, text, fileName);
}

const Xml::TiXmlElement* MenuEffectFile::Section(const std::string& name) const {
    if (!_loaded) return nullptr;
    // Looks at direct children of the root and takes the first match, or null. The element belongs
    // to _doc, so the pointer must not outlive this object.
    return _doc.RootElement()->FirstChildElement(name.c_str());
}

// Collects, in document order, the `inner` children of the first `outer` element; further `outer`
// elements are not looked at. For two "item" elements inside "Button" the result has two entries.
// A null section or a missing list gives an empty vector, so the result of Section can be passed
// in directly.
std::vector<const Xml::TiXmlElement*> MenuEffectFile::List(const Xml::TiXmlElement* section, const std::string& outer,
                                                           const std::string& inner) {
    std::vector<const Xml::TiXmlElement*> items;
    if (section == nullptr) return items;
    const Xml::TiXmlElement* list = section->FirstChildElement(outer.c_str());
    if (list == nullptr) return items;
    for (const Xml::TiXmlElement* item = list->FirstChildElement(inner.c_str()); item != nullptr;
         item = item->NextSiblingElement(inner.c_str())) {
        items.push_back(item);
    }
    return items;
}

std::vector<const Xml::TiXmlElement*> MenuEffectFile::List(const std::string& section, const std::string& outer,
                                                           const std::string& inner) const {
    return List(Section(section), outer, inner);
}

Point MenuEffectFile::ReadPoint(const Xml::TiXmlElement* point) {
    Point p;
    // A missing element gives a default Point, which lets ReadButton pass on its lookup unchecked.
    if (point == nullptr) return p;
    ReadXmlCoordinateAttribute(point, p.x, "x");
    ReadXmlCoordinateAttribute(point, p.y, "y");
    return p;
}

MenuButtonLayout MenuEffectFile::ReadButton(const Xml::TiXmlElement* button) {
    MenuButtonLayout layout;
    if (button == nullptr) return layout;
    ReadXmlStringAttribute(button, layout.name, "name");
    // A button without a "state" element keeps the default picture names and still gets its
    // position.
    if (const Xml::TiXmlElement* state = button->FirstChildElement("state")) {
        ReadXmlStringAttribute(state, layout.normal, "normal");
        ReadXmlStringAttribute(state, layout.active, "active");
        ReadXmlStringAttribute(state, layout.pressed, "pressed");
    }
    layout.position = ReadPoint(button->FirstChildElement("position"));
    return layout;
}

// One layout per element in document order. Incomplete buttons are kept too, so positions in the
// result match those in the file.
std::vector<MenuButtonLayout> MenuEffectFile::Buttons(const std::string& section, const std::string& inner) const {
    std::vector<MenuButtonLayout> buttons;
    for (const Xml::TiXmlElement* button : List(section, "Button", inner)) buttons.push_back(ReadButton(button));
    return buttons;
}

}  // namespace Levels
