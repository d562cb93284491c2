#pragma once

struct lua_State;

namespace Render {

// The scripts' resource functions ("LoadResource", "UploadResourceGroup", ...), registered in a new Lua state.
void RegisterLua(lua_State* L);

}  // namespace Render
