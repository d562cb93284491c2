/*
 * Exposes the engine to Lua through luabind: value classes, free functions and the message queue
 * are each built as a scope, and RegisterLua registers them together. Many bindings go straight to
 * member functions, with small wrappers where a widget needs converting. A set's widgets pass
 * through two function pointers shared by this code, so core needs no knowledge of how widgets are
 * bound. SetWidgetConversions has to run before scripts exchange widgets, but may come before or
 * after RegisterLua, because the pointers are read at each call.
 */
#include <cmath>
#include <string>

#include <luabind/dependency_policy.hpp>
#include <luabind/luabind.hpp>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/CoreLua.h"
#include "core/CoreModule.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/Spline.h"
#include "core/VariableSet.h"

namespace {

// Kept for the scripts that set them; the game itself never asks.
bool g_needGetScreensaver = false;
bool g_resetSplash = true;

void NeedGetScreensaver() { g_needGetScreensaver = true; }
void ResetSplash() { g_resetSplash = false; }

// The remainder of a by b with the sign of a, exact also where a / b leaves the integer range.
// Without a period (b = 0) there is nothing to wrap: a stays.
float GetPeriod(float a, float b) {
    // An infinite a is returned as it is, since fmod would turn it into NaN. For ordinary values
    // the sign follows a: -7.5 with period 2 gives -1.5, not 0.5.
    if (b == 0 || !std::isfinite(a) || !std::isfinite(b)) return a;
    return static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(b)));
}

void CurrentTimeLogWrite(const std::string&) {}

// Taking the spline as first parameter lets luabind bind this free function as a method of
// "Spline". Scripts have to pass the closed flag themselves.
void CalculateSplineGradient(SplinePath<float>& spline, bool closed) { spline.CalculateGradient(closed); }

Core::WidgetToLua g_widgetToLua = nullptr;
Core::WidgetFromLua g_widgetFromLua = nullptr;

// A name without a widget and a missing conversion both end in an empty object, so a script cannot
// tell the two apart.
luabind::object GetWidget(const VariableSet& set, const std::string& name, lua_State* L) {
    Widget* widget = set.getWidget(name);
    return widget && g_widgetToLua ? g_widgetToLua(L, widget) : luabind::object();
}

// Without a conversion the set is still written, with null, so the script's value is dropped.
void SetWidget(VariableSet& set, const std::string& name, const luabind::object& value) {
    set.setWidget(name, g_widgetFromLua ? g_widgetFromLua(value) : nullptr);
}

}  // namespace

namespace {

luabind::scope ValueClasses() {
    using luabind::class_;
    using luabind::constructor;
    using Spline = SplinePath<float>;
    using Channel = unsigned char;
    // The comma operator chains the classes into one scope. The casts on "is" each pick one
    // overload, because the member's name alone would be ambiguous; both then share one Lua name
    // and are told apart by their arguments.
    return class_<Spline>("Spline")
               .def(constructor<>())
               .def("addKey", &Spline::addKey)
               .def("getFrame", &Spline::getFrame)
               .def("getGlobalFrame", &Spline::getGlobalFrame)
               .def("getGradient", &Spline::getGradient)
               .def("getSectors", &Spline::getSectors)
               .def("Clear", &Spline::Clear)
               .def("CalculateGradient", &CalculateSplineGradient),
           class_<Point>("Point").def(constructor<int, int>()),
           class_<Color>("Color")
               .def(constructor<Channel, Channel, Channel, Channel>())
               .def(constructor<Channel, Channel, Channel>()),
           class_<Message>("Message")
               .def(constructor<const std::string&>())
               .def(constructor<const std::string&, const std::string&>())
               .def(constructor<const std::string&, int>())
               .def(constructor<const std::string&, const std::string&, int>())
               .def("is", static_cast<bool (Message::*)(const std::string&, const std::string&) const>(&Message::is))
               .def("is", static_cast<bool (Message::*)(const std::string&) const>(&Message::is))
               .def("getPublisher", &Message::getPublisher)
               .def("getData", &Message::getData)
               .def("getIntegerParam", &Message::getIntegerParam)
               // The set lives in its message: the message stays alive as long as the script holds the set.
               .def("getVariables", &Message::getVariables, luabind::dependency(luabind::result, _1)),
           class_<VariableSet>("VariableSet")
               .def(constructor<>())
               .def("getBool", &VariableSet::getBool)
               .def("getInt", &VariableSet::getInt)
               .def("getFloat", &VariableSet::getFloat)
               .def("getString", &VariableSet::getString)
               .def("getColor", &VariableSet::getColor)
               .def("getPoint", &VariableSet::getPoint)
               .def("getWidget", &GetWidget)
               .def("setBool", &VariableSet::setBool)
               .def("setInt", &VariableSet::setInt)
               .def("setFloat", &VariableSet::setFloat)
               .def("setString", &VariableSet::setString)
               .def("setColor", &VariableSet::setColor)
               .def("setPoint", &VariableSet::setPoint)
               .def("setWidget", &SetWidget);
}

luabind::scope ModuleFunctions() {
    using luabind::def;
    // lerp is a template, so the float instance has to be named here; scripts get it for plain
    // numbers only.
    return def("NeedGetScreensaver", &NeedGetScreensaver),
           def("ResetSplash", &ResetSplash),
           def("getPeriod", &GetPeriod),
           def("ease", &ease),
           def("lerp", &lerp<float>),
           def("CurrentTimeLogWrite", &CurrentTimeLogWrite);
}

luabind::scope MessageQueueClass() {
    // No constructor is bound, so scripts can post to the existing queue but cannot create
    // another.
    return luabind::class_<Core::MessageManagerImpl>("MessageManager")
        .def("putMessage", &Core::MessageManagerImpl::putMessage);
}

}  // namespace

namespace Core {

// Each call replaces both pointers. A null for either one switches that direction back to its
// fallback.
void SetWidgetConversions(WidgetToLua toLua, WidgetFromLua fromLua) {
    g_widgetToLua = toLua;
    g_widgetFromLua = fromLua;
}

void RegisterLua(lua_State* L) {
    // A module without a name puts everything straight into the global table. This has to precede
    // the next statement, because luabind can only convert the queue's pointer once its class is
    // registered in this state.
    luabind::module(L)[ValueClasses(), ModuleFunctions(), MessageQueueClass()];
    // This replaces the class entry of the same name with the queue object itself, so scripts call
    // methods on "MessageManager" directly. A raw pointer is passed, so Lua does not own the queue
    // and will not destroy it.
    luabind::globals(L)["MessageManager"] = &Core::messageManager;
}

}  // namespace Core

// Both directions count: with only one installed, widgets could be read but not stored, or the
// reverse.
bool WidgetConversionsInstalled() { return g_widgetToLua && g_widgetFromLua; }
