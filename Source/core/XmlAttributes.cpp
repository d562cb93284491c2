/*
 * Turns the text attributes of an XML element into ints, floats, bools and strings. The readers
 * reach the text through Find, which gives null for a null element too, so a null element counts
 * as one without the attribute. Floats go through one three-way scan shared by the optional and
 * the required reader; coordinates are read as ints and then clamped.
 */
#include "core/XmlAttributes.h"

#include <cmath>

#include "core/Bool.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"

namespace {

const char* Find(const TiXmlElement* elem, const std::string& name) {
    return elem ? elem->Attribute(name.c_str()) : nullptr;
}

// Falls back to an empty name because the log messages are also built for a null element, and a
// std::string cannot be made from a null pointer.
std::string ElementName(const TiXmlElement* elem) { return elem && elem->Value() ? elem->Value() : ""; }

void ReportMissing(const TiXmlElement* elem, const std::string& name) {
    Log::WriteError("XML", "Missing attribute \"" + name + "\" in <" + ElementName(elem) + ">");
}

// Keeps the two failures apart: NotFinite has been logged by the scan, Missing is left for the
// caller to report or ignore.
enum class FloatScan { Missing, NotFinite, Read };

// Writes value only on Read, so the optional reader keeps its caller's default after either
// failure.
FloatScan ScanFloatAttribute(const TiXmlElement* elem, const std::string& name, float& value) {
    const char* text = Find(elem, name);
    if (!text) return FloatScan::Missing;
    const float read = StringToFloat(text);
    if (!std::isfinite(read)) {
        const std::string element = ElementName(elem);
        Log::WriteErrorOnce("XML number", element + " " + name, "XML",
                            "Attribute \"" + name + "\" of <" + element + "> is not a finite number (\"" + text +
                                "\"): the default is used");
        return FloatScan::NotFinite;
    }
    value = read;
    return FloatScan::Read;
}

}  // namespace

bool ReadXmlIntAttribute(const TiXmlElement* elem, int& value, const std::string& name) {
    const char* text = Find(elem, name);
    if (!text) return false;
    value = StringToInt(text);
    return true;
}

bool ReadXmlFloatAttribute(const TiXmlElement* elem, float& value, const std::string& name) {
    return ScanFloatAttribute(elem, name, value) == FloatScan::Read;
}

bool ReadXmlCoordinateAttribute(const TiXmlElement* elem, int& value, const std::string& name) {
    // A default kept for a missing attribute is not clamped.
    if (!ReadXmlIntAttribute(elem, value, name)) return false;
    value = BoundXmlCoordinate(elem, name, value);
    return true;
}

int BoundXmlCoordinate(const TiXmlElement* elem, const std::string& name, int value) {
    // Both ends are allowed: 100000 passes unchanged, 250000 becomes 100000 and -250000 becomes
    // -100000.
    if (-kXmlCoordinateLimit <= value && value <= kXmlCoordinateLimit) return value;
    const std::string element = ElementName(elem);
    const int bounded = value < 0 ? -kXmlCoordinateLimit : kXmlCoordinateLimit;
    Log::WriteErrorOnce("XML coordinate", element + " " + name, "XML",
                        "Attribute \"" + name + "\" of <" + element + "> is " + std::to_string(value) +
                            ", out of range for game space: taken as " + std::to_string(bounded));
    return bounded;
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
    switch (ScanFloatAttribute(elem, name, value)) {
        case FloatScan::Read: break;
        case FloatScan::Missing: ReportMissing(elem, name); value = 0.0f; break;
        // The scan has logged this one, so only the value is set.
        case FloatScan::NotFinite: value = 0.0f; break;
    }
}
