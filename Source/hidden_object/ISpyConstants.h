#pragma once

#include <map>
#include <memory>
#include <string>

class TiXmlElement;

// A screen's named tuning values (delays, positions, texture ids), each an
// element of a constants section whose attributes are kept as written. The
// getters look a value up and convert it at every call.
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
    // The constants of that section of the file; a missing file or section is
    // reported and leaves the table empty.
    ISpyConstants(const std::string& fileName, const std::string& section);

    // Adds the element's child elements in document order; a name already
    // present keeps its first value.
    void LoadElement(const TiXmlElement* elem);
    void LoadFile(const std::string& fileName, const std::string& section);

    // Null (and a report) when there is no constant of that name.
    std::shared_ptr<Constant> Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return _constants.count(name) != 0; }
    // The "value" attribute as sscanf "%f" reads it: 0 for a text that is no
    // number, and 0 after the report for a missing constant or attribute.
    float GetFloat(const std::string& name) const;
    // The same, but a missing constant or "value" gives the caller's default (after the report).
    float GetFloat(const std::string& name, float fallback) const;

    size_t Size() const { return _constants.size(); }

private:
    std::map<std::string, std::shared_ptr<Constant>> _constants;
};
