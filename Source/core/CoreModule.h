#pragma once

struct lua_State;

namespace Core {

// The engine's value classes ("Spline", "Point", "Color", "Message"), its free functions and the message
// queue ("MessageManager"), registered in a new Lua state.
void RegisterLua(lua_State* L);

}  // namespace Core
