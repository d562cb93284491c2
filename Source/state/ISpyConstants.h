#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Geometry.h"

class TiXmlElement;

// A screen's named tuning values (delays, positions, scores, texture ids), each an element of a constants
// section whose attributes are kept as written: a scalar has "value", a point "x" and "y". A screen fills
// its table from the "Constants" child of its own layer element and from one section of
// "GameplayConst.xml" ("HiddenObject", "Quest", "Altar" or "Common"); the first value of a name wins, so
// the layer's own values override the shared ones. The getters look a value up and convert it at every call.
//
// Failure: a missing file, root or section is reported and adds nothing. A getter asked for a name or an
// attribute the table lacks reports it once (per table and name) and answers 0, false, "" or (0, 0).
class ISpyConstants {
public:
    class Constant {
    public:
        explicit Constant(const TiXmlElement* elem);

        const std::string& GetName() const { return _name; }
        // The raw text; "" (and a report) when the constant lacks the attribute.
        std::string GetAttribute(const std::string& name) const;
        bool HasAttribute(const std::string& name) const { return _attributes.count(name) != 0; }

    private:
        std::string _name;
        std::map<std::string, std::string> _attributes;
    };

    ISpyConstants() = default;
    // The constants of the element's child elements; nothing without an element.
    explicit ISpyConstants(const TiXmlElement* elem);
    // The constants of that section of the file.
    ISpyConstants(const std::string& fileName, const std::string& section);
    // The element's constants first, then the section's: a name in both keeps the element's value.
    ISpyConstants(const TiXmlElement* elem, const std::string& fileName, const std::string& section);

    // Adds the element's child elements in document order; a name already present keeps its first value.
    void LoadElement(const TiXmlElement* elem);
    // A file that is missing, broken or lacks the section is reported once however many tables read it,
    // naming the file and what is wrong.
    void LoadFile(const std::string& fileName, const std::string& section);
    // The same from the file's text: false (and a report) when it is no XML document with the section. The
    // one entry point for a fuzz harness.
    bool LoadText(const std::string& text, const std::string& section);

    // Null (and a report) when there is no constant of that name.
    std::shared_ptr<Constant> Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return _constants.count(name) != 0; }

    int GetInt(const std::string& name) const;
    // "value" as sscanf "%f" reads it: 0 for a text that is no number, and for one that is not finite.
    float GetFloat(const std::string& name) const;
    // The same, but a missing constant or "value" gives the caller's default (after the report).
    float GetFloat(const std::string& name, float fallback) const;
    // Strictly "true" or "false".
    bool GetBool(const std::string& name) const;
    std::string GetString(const std::string& name) const;
    Point GetPoint(const std::string& name) const;

    size_t Size() const { return _constants.size(); }

    // The shared "Common" section of "GameplayConst.xml", read at the first call and kept.
    static const ISpyConstants& GetCommon();
    // The next GetCommon reads the file again.
    static void ReleaseCommon();

private:
    // LoadText without the report: the failed check and what is wrong in words.
    struct Failure {
        const char* expression = nullptr;
        int line = 0;
        std::string what;
    };
    bool ReadText(const std::string& text, const std::string& section, Failure& failure);

    // The attribute's text into out; false after a report once per table, constant and attribute.
    bool Attribute(const std::string& name, const std::string& attribute, std::string& out) const;

    std::map<std::string, std::shared_ptr<Constant>> _constants;
    // Where the values came from, so that the reports of two tables are told apart.
    std::string _source;
};
