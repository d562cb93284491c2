/*
 * Stores each value in a map together with its kind, and funnels the typed getters through Get and
 * the typed setters through Set. Nothing is converted on the way: a value put in with setInt is
 * found by getInt alone, and getFloat on it throws.
 */
#include "core/VariableSet.h"

#include <boost/variant/get.hpp>

#include "core/Log.h"

// Tells a missing name from a stored false, 0 or empty text, which the getters return alike.
bool VariableSet::findName(const std::string& varName) const { return _values.find(varName) != _values.end(); }

template <class T>
T VariableSet::Get(const std::string& varName, const T& missing) const {
    std::map<std::string, Value>::const_iterator i = _values.find(varName);
    if (i == _values.end()) {
        Assert(findName(varName));
        return missing;
    }
    // The scripts see the text of boost's own error, so that is what a getter of the wrong kind throws.
    if (const T* value = std::get_if<T>(&i->second)) return *value;
    throw boost::bad_get();
}

// The index operator first creates a missing entry, then the assignment replaces value and kind
// together.
void VariableSet::Set(const std::string& varName, const Value& value) { _values[varName] = value; }

bool VariableSet::getBool(const std::string& varName) const { return Get<bool>(varName, false); }
int VariableSet::getInt(const std::string& varName) const { return Get<int>(varName, 0); }
float VariableSet::getFloat(const std::string& varName) const { return Get<float>(varName, 0.0f); }
std::string VariableSet::getString(const std::string& varName) const {
    return Get<std::string>(varName, std::string());
}
Color VariableSet::getColor(const std::string& varName) const { return Get<Color>(varName, Color()); }
Point VariableSet::getPoint(const std::string& varName) const { return Get<Point>(varName, Point()); }
Widget* VariableSet::getWidget(const std::string& varName) const { return Get<Widget*>(varName, nullptr); }

void VariableSet::setBool(const std::string& varName, bool value) { Set(varName, Value(value)); }
void VariableSet::setInt(const std::string& varName, int value) { Set(varName, Value(value)); }
void VariableSet::setFloat(const std::string& varName, float value) { Set(varName, Value(value)); }
void VariableSet::setString(const std::string& varName, const std::string& value) { Set(varName, Value(value)); }
void VariableSet::setColor(const std::string& varName, const Color& value) { Set(varName, Value(value)); }
void VariableSet::setPoint(const std::string& varName, const Point& value) { Set(varName, Value(value)); }
// Only the pointer is stored: the set never deletes the widget, and a null one still counts as a
// present name of the Widget* kind.
void VariableSet::setWidget(const std::string& varName, Widget* value) { Set(varName, Value(value)); }
