#pragma once

#include <map>
#include <string>
#include <type_traits>

#include "core/Log.h"
#include "core/Xml.h"

class Widget;

// Makes widgets out of layer XML: the element's name is the widget's type,
// its "name" attribute the widget's name. Types are registered once at start.
class XmlObjectFactory {
public:
    using Creator = Widget* (*)(const TiXmlElement* elem);

    template <class T>
    void Register(const std::string& unique_id) {
        Assert(m_object_creator.find(unique_id) == m_object_creator.end());
        m_object_creator.insert(std::make_pair(unique_id, &NewWidget<T>));
    }

    // Null for a null element, an unknown type or an element without a name.
    Widget* Create(const TiXmlElement* elem) const;

    bool IsRegistered(const std::string& type) const { return m_object_creator.count(type) != 0; }
    size_t Size() const { return m_object_creator.size(); }

private:
    // A widget without a name could never be found in its layer, so none is made.
    static bool ReadName(const TiXmlElement* elem, std::string& name);

    // Types whose constructor takes the element read their settings from it;
    // the others are built from the name alone.
    template <class T>
    static Widget* NewWidget(const TiXmlElement* elem) {
        std::string name;
        if (!ReadName(elem, name)) return nullptr;
        if constexpr (std::is_constructible_v<T, const std::string&, const TiXmlElement*>) {
            return new T(name, elem);
        } else {
            return new T(name);
        }
    }

    std::map<std::string, Creator> m_object_creator;
};
