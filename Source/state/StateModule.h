#pragma once

struct lua_State;

namespace State {

// Lets the screen and the controls below this floor read the game state.
void RegisterTypes();
// "HiScoresElem", "GameInfo" and the global "gameInfo".
void RegisterLua(lua_State* L);

}  // namespace State
