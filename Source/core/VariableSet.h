#pragma once

#include <map>
#include <string>

#include <variant>

#include "core/Color.h"
#include "core/Geometry.h"

class Widget;

// Named values that the scripts put in: controller settings and message extras.
// A getter of the wrong kind throws boost::bad_get, whose text scripts see as
// their Lua error; a getter of a missing name is reported and gives the kind's
// empty value (false, 0, "", a zero colour or point, null).
class VariableSet {
public:
    // The order of the kinds is part of the set's meaning: bool, int, float, string, Color, Point, Widget*.
    using Value = std::variant<bool, int, float, std::string, Color, Point, Widget*>;

    bool findName(const std::string& varName) const;

    bool getBool(const std::string& varName) const;
    int getInt(const std::string& varName) const;
    float getFloat(const std::string& varName) const;
    std::string getString(const std::string& varName) const;
    Color getColor(const std::string& varName) const;
    Point getPoint(const std::string& varName) const;
    Widget* getWidget(const std::string& varName) const;

    // Each setter replaces the value under the name, whatever kind it had.
    void setBool(const std::string& varName, bool value);
    void setInt(const std::string& varName, int value);
    void setFloat(const std::string& varName, float value);
    void setString(const std::string& varName, const std::string& value);
    void setColor(const std::string& varName, const Color& value);
    void setPoint(const std::string& varName, const Point& value);
    void setWidget(const std::string& varName, Widget* value);

private:
    template <class T>
    T Get(const std::string& varName, const T& missing) const;
    void Set(const std::string& varName, const Value& value);

    std::map<std::string, Value> _values;
};
