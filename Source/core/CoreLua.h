#pragma once

// Only for the files that bind to Lua: what the floors above core give the engine's bindings.
#include <luabind/object.hpp>

class Widget;
struct lua_State;

namespace Core {

// A "VariableSet" may hold a widget. Widgets are bound by the screen floor, which installs how a widget
// pointer becomes a Lua value and back; without it a set's widgets read as nil and store null.
using WidgetToLua = luabind::object (*)(lua_State* L, Widget* widget);
using WidgetFromLua = Widget* (*)(const luabind::object& value);
void SetWidgetConversions(WidgetToLua toLua, WidgetFromLua fromLua);

}  // namespace Core
