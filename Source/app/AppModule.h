#pragma once

struct lua_State;

namespace App {

// The scripts' functions that reach the application and its window ("CloseApplication", ...).
void RegisterLua(lua_State* L);

}  // namespace App
