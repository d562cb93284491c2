#pragma once

struct lua_State;

namespace State {

// "HiScoresElem", "GameInfo" and the global "gameInfo"; the operations that reach the screens, the
// music and the rain are the levels floor's own.
void RegisterLua(lua_State* L);

}  // namespace State
