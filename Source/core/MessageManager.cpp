#include "core/MessageManager.h"

#include "core/Log.h"

bool VariableSet::findName(const std::string& varName) const { return _values.find(varName) != _values.end(); }

template <class T>
T VariableSet::Get(const std::string& varName, const T& missing) const {
    std::map<std::string, Value>::const_iterator i = _values.find(varName);
    if (i == _values.end()) {
        Assert(findName(varName));
        return missing;
    }
    return boost::get<T>(i->second);
}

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
void VariableSet::setWidget(const std::string& varName, Widget* value) { Set(varName, Value(value)); }

namespace Core {

void MessageManagerImpl::putMessage(const Message& message) {
    _messages.push_back(message);
    ++_count;
}

Message MessageManagerImpl::PopMessage() {
    Assert(!_messages.empty());
    if (_messages.empty()) return Message();
    Message front = _messages.front();
    _messages.pop_front();
    --_count;
    return front;
}

void MessageManagerImpl::Clear() {
    _messages.clear();
    _count = 0;
}

}  // namespace Core
