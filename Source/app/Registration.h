#pragma once

struct lua_State;

// Each floor of the game registers its own widget and controller types, hooks and Lua bindings; these two
// lists call them in the game's order, one line a floor.

// Once, before the first layer file is read; a game started again in the same process finds them there.
void RegisterFactoryTypes();
// Every hook and view the floors need of each other, before the game state is loaded: the floors' own
// (RegisterFactoryTypes, which gives the profiles their hidden-object records) and the ties between the
// game state and the rain (dry spells, the screensaver's rain modes, the level's rain volume, the intro
// storm, the options' preview). The program calls it first; calling it again changes nothing.
void InstallProgramSeams();
// In every new game Lua state.
void RegisterLuaApi(lua_State* L);
