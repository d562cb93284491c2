#pragma once

// Only for the files that bind to Lua: what the floors above ui give the ui bindings.
#include <string>

#include <luabind/object.hpp>

class Widget;
struct lua_State;

namespace Ui {

// Answers a script's widget:AddEffect(name) with the value Lua gets for the new effect (nil when there is
// none). The effects floor installs it; without it every answer is nil.
using EffectBinder = luabind::object (*)(lua_State* L, Widget& widget, const std::string& name);
void SetEffectBinder(EffectBinder binder);

}  // namespace Ui
