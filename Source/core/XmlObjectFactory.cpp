#include "core/XmlObjectFactory.h"

#include <cstddef>

bool XmlObjectFactory::ReadName(const TiXmlElement* elem, std::string& name) {
    AssertOnceAbout(elem->Attribute("name"), "element without a name", elem->ValueStr(),
                    std::string("<") + elem->ValueStr() + ">");
    const char* value = elem->Attribute("name");
    if (!value) return false;
    name = value;
    return true;
}

Widget* XmlObjectFactory::Create(const TiXmlElement* elem) const {
    Assert(elem != NULL);
    if (!elem) return nullptr;
    auto iter = m_object_creator.find(elem->ValueStr());
    // A file of thousands of elements of an unknown type is one fault per pass of its loader.
    AssertOnceAbout(iter != m_object_creator.end(), "unknown type", elem->ValueStr(),
                    "type \"" + elem->ValueStr() + "\"");
    if (iter == m_object_creator.end()) return nullptr;
    return iter->second(elem);
}
