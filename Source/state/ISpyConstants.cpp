/*
 * Turns the child elements of an XML section into a table of named constants and hands out their
 * attributes as numbers, flags, strings or points. Loading adds to the table, so one object can
 * combine an element with a section of a file, and _source remembers where the entries came from
 * for the messages. Typed lookups pass through Find and mostly through Attribute, which report a
 * missing name or attribute once and let the caller fall back to zero, false, empty text or a
 * given value. One shared table for the Common section is created on first use and lasts until it
 * is released.
 */
#include "state/ISpyConstants.h"

#include <cmath>

#include "core/Bool.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/DataFileReport.h"
#include "core/XmlDocument.h"
#include "platform/paths/DataFile.h"

namespace {

std::unique_ptr<ISpyConstants> g_common;

}  // namespace

// The element's tag becomes the constant's name. Names and values are copied, so the constant
// outlives the XML document, which ReadText destroys when it returns.
ISpyConstants::Constant::Constant(const TiXmlElement* elem) : _name(elem->Value()) {
    for (const Xml::TiXmlAttribute* attribute = elem->FirstAttribute(); attribute; attribute = attribute->Next()) {
        auto result = _attributes.emplace(attribute->Name(), attribute->Value());
        Assert(result.second);
    }
    Assert(_name.size()>0);
}

// Attribute tests HasAttribute before calling this, so the check here concerns direct callers, who
// get an empty string for an unknown name.
std::string ISpyConstants::Constant::GetAttribute(const std::string& name) const {
    auto iter = _attributes.find(name);
    Assert(iter != _attributes.end());
    return iter != _attributes.end() ? iter->second : std::string();
}

ISpyConstants::ISpyConstants(const TiXmlElement* elem) { LoadElement(elem); }

ISpyConstants::ISpyConstants(const std::string& fileName, const std::string& section) { LoadFile(fileName, section); }

// The element goes first on purpose: an entry already in the table is not replaced, so its
// constants take precedence over those of the file.
ISpyConstants::ISpyConstants(const TiXmlElement* elem, const std::string& fileName, const std::string& section) {
    LoadElement(elem);
    LoadFile(fileName, section);
}

// A null element adds nothing. Loading a second source extends the label, so tags A and B give
// "A+B".
void ISpyConstants::LoadElement(const TiXmlElement* elem) {
    if (!elem) return;
    Log::RepeatCount repeats;
    if (!_source.empty()) _source += "+";
    _source += elem->Value();
    for (const Xml::TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto constant = std::make_shared<Constant>(child);
        // A repeated name keeps the constant that came first and is reported.
        auto result = _constants.emplace(constant->GetName(), constant);
        AssertOnceAbout(result.second, "Constant", _source + ": a name given twice",
                        "constant \"" + constant->GetName() + "\"");
    }
}

void ISpyConstants::LoadFile(const std::string& fileName, const std::string& section) {
    std::string text;
    // A failed read is turned into empty text, which ReadText reports as a missing or empty file.
    if (!platform::ReadDataFile(fileName, text)) text.clear();
    Failure failure;
    if (ReadText(text, section, failure)) return;
    // The lookups that find nothing now name the file they missed.
    _source += (_source.empty() ? "" : "+") + fileName;
    // Every table of a level reads the same file: its fault is one cause, told once with the file's name.
    const bool wholeFile = failure.expression == std::string("isLoaded");
    if (!Log::FirstReport("data file", wholeFile ? fileName : fileName + " (" + section + ")")) return;
    AssertionReport("Assertion failed", AssertionSubject(failure.expression, fileName + ": " + failure.what),
                    SourcePathOf(__FILE__), failure.line);
}

// Reports each failure without the once-only filter of LoadFile, as there is no file name to key
// it by.
bool ISpyConstants::LoadText(const std::string& text, const std::string& section) {
    Failure failure;
    if (ReadText(text, section, failure)) return true;
    AssertionReport("Assertion failed", failure.expression, SourcePathOf(__FILE__), failure.line);
    return false;
}

// Reports nothing itself: it describes the fault in failure, with the line where it was found, and
// leaves the telling to its callers. The table changes only when it returns true.
bool ISpyConstants::ReadText(const std::string& text, const std::string& section, Failure& failure) {
    Xml::TiXmlDocument doc;
    const bool isLoaded = !text.empty() && ParseXmlDocument(text, doc);
    if (!isLoaded) {
        failure = {"isLoaded", __LINE__, text.empty() ? "the file is missing or empty" : XmlFailureText(text, doc)};
        return false;
    }
    const Xml::TiXmlElement* rootXml = doc.FirstChildElement();
    if (!rootXml) {
        failure = {"rootXml != NULL", __LINE__, "the file holds no XML element"};
        return false;
    }
    const Xml::TiXmlElement* elemXml = rootXml->FirstChildElement(section.c_str());
    if (!elemXml) {
        failure = {"elemXml != NULL", __LINE__, "no section <" + section + "> under <" + rootXml->Value() + ">"};
        return false;
    }
    LoadElement(elemXml);
    return true;
}

std::shared_ptr<ISpyConstants::Constant> ISpyConstants::Find(const std::string& name) const {
    auto iter = _constants.find(name);
    if (iter == _constants.end()) {
        // The key includes the source, so the same name missing from two tables is reported for
        // each of them.
        AssertionReportOnce("Constant", _source + "/" + name, "Assertion failed",
                            AssertionSubject("iter != _constants.end()",
                                             "constant \"" + name + "\"" + (_source.empty() ? "" : " of " + _source)),
                            SourcePathOf(__FILE__), __LINE__);
        Log::WriteErrorOnce("Constant", _source + "/" + name, "Error", "Constant " + name + " not found");
        return nullptr;
    }
    return iter->second;
}

// On false, out is left untouched, so GetString returns its initial empty string.
bool ISpyConstants::Attribute(const std::string& name, const std::string& attribute, std::string& out) const {
    std::shared_ptr<Constant> constant = Find(name);
    if (!constant) return false;
    if (!constant->HasAttribute(attribute)) {
        AssertionReportOnce("ConstantAttribute", _source + "/" + name + "/" + attribute, "Assertion failed",
                            AssertionSubject("iter != _attributes.end()",
                                             "attribute \"" + attribute + "\" of constant \"" + name + "\""),
                            SourcePathOf(__FILE__), __LINE__);
        return false;
    }
    out = constant->GetAttribute(attribute);
    return true;
}

// A missing constant gives 0 and cannot be told from a real 0 by the result.
int ISpyConstants::GetInt(const std::string& name) const {
    std::string value;
    return Attribute(name, "value", value) ? Int::Parse(value) : 0;
}

float ISpyConstants::GetFloat(const std::string& name) const {
    std::string value;
    if (!Attribute(name, "value", value)) return 0.0f;
    const float number = StringToFloat(value);
    if (std::isfinite(number)) return number;
    Log::WriteErrorOnce("ConstantValue", _source + "/" + name, "Error", "Constant " + name + " is no finite number");
    return 0.0f;
}

// The fallback covers a missing constant, which Find still reports, and a missing value. A value
// that is present but not finite gives 0 through the other overload.
float ISpyConstants::GetFloat(const std::string& name, float fallback) const {
    std::shared_ptr<Constant> constant = Find(name);
    if (!constant) return fallback;
    if (!constant->HasAttribute("value")) {
        Log::WriteErrorOnce("ConstantValue", _source + "/" + name, "Error", "Constant " + name + " has no value");
        return fallback;
    }
    return GetFloat(name);
}

bool ISpyConstants::GetBool(const std::string& name) const {
    std::string value;
    return Attribute(name, "value", value) ? ParseBool(value) : false;
}

std::string ISpyConstants::GetString(const std::string& name) const {
    std::string value;
    Attribute(name, "value", value);
    return value;
}

// The coordinates are looked up separately: a constant with only x="12" gives the point (12, 0).
Point ISpyConstants::GetPoint(const std::string& name) const {
    std::string x, y;
    const int px = Attribute(name, "x", x) ? Int::Parse(x) : 0;
    const int py = Attribute(name, "y", y) ? Int::Parse(y) : 0;
    return Point(px, py);
}

// If the file cannot be read, the empty table is kept and not retried on later calls. The
// reference is valid only until ReleaseCommon.
const ISpyConstants& ISpyConstants::GetCommon() {
    if (!g_common) g_common.reset(new ISpyConstants("GameplayConst.xml", "Common"));
    return *g_common;
}

// A later GetCommon reads the file anew.
void ISpyConstants::ReleaseCommon() { g_common.reset(); }
