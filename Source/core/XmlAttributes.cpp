#include "core/XmlAttributes.h"

#include "core/Bool.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"

namespace {

const char* Find(const TiXmlElement* elem, const std::string& name) {
    return elem ? elem->Attribute(name.c_str()) : nullptr;
}

void ReportMissing(const TiXmlElement* elem, const std::string& name) {
    std::string element = elem && elem->Value() ? elem->Value() : "";
    Log::WriteError("XML", "Missing attribute \"" + name + "\" in <" + element + ">");
}

}  // namespace

bool ReadXmlIntAttribute(const TiXmlElement* elem, int& value, const std::string& name) {
    const char* text = Find(elem, name);
    if (!text) return false;
    value = StringToInt(text);
    return true;
}

bool ReadXmlFloatAttribute(const TiXmlElement* elem, float& value, const std::string& name) {
    const char* text = Find(elem, name);
    if (!text) return false;
    value = StringToFloat(text);
    return true;
}

bool ReadXmlBoolAttribute(const TiXmlElement* elem, bool& value, const std::string& name) {
    const char* text = Find(elem, name);
    if (!text) return false;
    value = StringIsTrue(text);
    return true;
}

bool ReadXmlStringAttribute(const TiXmlElement* elem, std::string& value, const std::string& name) {
    const char* text = Find(elem, name);
    if (!text) return false;
    value = text;
    return true;
}

void GetXmlIntAttribute(const TiXmlElement* elem, const std::string& name, int& value) {
    if (!ReadXmlIntAttribute(elem, value, name)) {
        ReportMissing(elem, name);
        value = 0;
    }
}

void GetXmlFloatAttribute(const TiXmlElement* elem, const std::string& name, float& value) {
    if (!ReadXmlFloatAttribute(elem, value, name)) {
        ReportMissing(elem, name);
        value = 0.0f;
    }
}
