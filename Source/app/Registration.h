#pragma once

struct lua_State;

// Each floor of the game registers its own widget and controller types, hooks and Lua bindings; these two
// lists call them in the game's order, one line a floor.

// Once, before the first layer file is read; a game started again in the same process finds them there.
void RegisterFactoryTypes();
// In every new game Lua state.
void RegisterLuaApi(lua_State* L);
