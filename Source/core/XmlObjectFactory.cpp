#include "core/XmlObjectFactory.h"

#include <cstddef>

bool XmlObjectFactory::ReadName(const TiXmlElement* elem, std::string& name) {
    Assert(elem->Attribute("name"));
    const char* value = elem->Attribute("name");
    if (!value) return false;
    name = value;
    return true;
}

Widget* XmlObjectFactory::Create(const TiXmlElement* elem) const {
    Assert(elem != NULL);
    if (!elem) return nullptr;
    auto iter = m_object_creator.find(elem->ValueStr());
    Assert(iter != m_object_creator.end());
    if (iter == m_object_creator.end()) return nullptr;
    return iter->second(elem);
}
