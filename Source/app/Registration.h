#pragma once

#include <string>
#include <vector>

struct lua_State;

// Each floor of the game registers its own widget and controller types, hooks and Lua bindings; these two
// lists call them in the game's order, one line a floor.

// Once, before the first layer file is read; a game started again in the same process finds them there.
void RegisterFactoryTypes();
// Every hook and view the floors need of each other, in this one place: the floors' own (RegisterFactoryTypes),
// the ties between the game state and the rain (dry spells, the screensaver's rain modes, the level's rain
// volume, the intro storm, the options' preview), the sound's questions to the game state, the pause veil's
// question to the application, the keyboard's shift key and the Lua API. The program calls it first;
// calling it again changes nothing.
void InstallProgramSeams();
// The hooks a lower floor calls up through, each by name, that are not installed now. Empty once the
// program has installed its seams and opened its Lua state (the widgets' Lua conversions and effects are
// installed with the Lua API); the program does not start otherwise.
std::vector<std::string> MissingProgramSeams();
// In every new game Lua state.
void RegisterLuaApi(lua_State* L);
