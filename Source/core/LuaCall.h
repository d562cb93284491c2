#pragma once

#include <functional>
#include <string>

struct lua_State;

// Calls of global Lua functions by name. The name is looked up at the moment of the call, so a script may
// define or replace the function at any time. A failure (no such function, an error inside it, a result of
// the wrong kind) is logged under LuaCallErrorTitle(name), and the caller goes on with the fallback value:
// a broken script must not stop the frame or the shut-down.
void CallLuaFunction(const std::string& name);
void CallLuaFunction(const std::string& name, int argument);
std::string CallLuaStringFunction(const std::string& name);  // "" on failure
int CallLuaIntFunction(const std::string& name);              // 0 on failure

std::string LuaCallErrorTitle(const std::string& name);

// For callers that report a failure under their own title: false and the Lua error text when the call failed.
bool TryCallLuaFunction(const std::string& name, std::string& errorText);

// The common path of every call by name: pushArguments pushes the arguments and returns how many; on success
// the nresults results are left on the stack for the caller to read and pop. On failure the stack is as before.
bool CallLuaByName(const std::string& name, const std::function<int(lua_State*)>& pushArguments, int nresults,
                   std::string& errorText);
