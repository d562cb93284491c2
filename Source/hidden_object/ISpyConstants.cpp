/*
 * Reads one named section of an XML file into a table of constants and answers lookups by name.
 * LoadFile finds the section and hands it to LoadElement, which makes one Constant per child
 * element; the float getters go through Find, then convert the stored text. An element <delay
 * value="2"/> becomes the constant "delay", for which GetFloat yields 2.
 */
#include "hidden_object/ISpyConstants.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/XmlDocument.h"

// The element is read in the initializer, before any check, so it must not be null; LoadElement
// passes only children it has found.
ISpyConstants::Constant::Constant(const TiXmlElement* elem) : _name(elem->Value()) {
    for (const Xml::TiXmlAttribute* attribute = elem->FirstAttribute(); attribute; attribute = attribute->Next()) {
        // emplace does not overwrite, so a repeated attribute would keep its first text and trip
        // the assertion.
        auto result = _attributes.emplace(attribute->Name(), attribute->Value());
        Assert(result.second);
    }
    Assert(_name.size()>0);
}

std::string ISpyConstants::Constant::GetAttribute(const std::string& name) const {
    auto iter = _attributes.find(name);
    Assert(iter != _attributes.end());
    return iter != _attributes.end() ? iter->second : std::string();
}

ISpyConstants::ISpyConstants(const std::string& fileName, const std::string& section) { LoadFile(fileName, section); }

void ISpyConstants::LoadElement(const TiXmlElement* elem) {
    if (!elem) return;
    for (const Xml::TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto constant = std::make_shared<Constant>(child);
        auto result = _constants.emplace(constant->GetName(), constant);
        Assert(result.second);
    }
}

// Loading adds to the table without clearing it, so names from an earlier load win over later
// ones.
void ISpyConstants::LoadFile(const std::string& fileName, const std::string& section) {
    Xml::TiXmlDocument doc;
    const bool isLoaded = LoadXmlDocument(fileName, doc);
    Assert(isLoaded);
    if (!isLoaded) {
        Log::WriteError("Can't load " + fileName + " (section " + section + ")");
        return;
    }
    const Xml::TiXmlElement* rootXml = doc.FirstChildElement();
    Assert(rootXml != NULL);
    if (!rootXml) return;
    // Only direct children of the root are searched, and the first with the section's name is
    // taken; the root's own name is not checked.
    const Xml::TiXmlElement* elemXml = rootXml->FirstChildElement(section.c_str());
    Assert(elemXml != NULL);
    // A section that was not found arrives as null, which LoadElement ignores.
    LoadElement(elemXml);
}

std::shared_ptr<ISpyConstants::Constant> ISpyConstants::Find(const std::string& name) const {
    auto iter = _constants.find(name);
    Assert(iter != _constants.end());
    if (iter == _constants.end()) {
        Log::WriteError("Constant " + name + " not found");
        return nullptr;
    }
    return iter->second;
}

float ISpyConstants::GetFloat(const std::string& name) const {
    std::shared_ptr<Constant> constant = Find(name);
    return constant ? StringToFloat(constant->GetAttribute("value")) : 0.0f;
}

float ISpyConstants::GetFloat(const std::string& name, float fallback) const {
    std::shared_ptr<Constant> constant = Find(name);
    if (!constant) return fallback;
    // Asked before GetAttribute so that only an absent "value" selects the fallback; text that is
    // present is converted even if it is no number.
    if (!constant->HasAttribute("value")) {
        Log::WriteError("Constant " + name + " has no value");
        return fallback;
    }
    return StringToFloat(constant->GetAttribute("value"));
}
