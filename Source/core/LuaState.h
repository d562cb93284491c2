#pragma once

#include <string>

struct lua_State;

// The game's one Lua state: every script runs in it and every call by name goes into it.
// Null before OpenLuaState and after CloseLuaState.
lua_State* GetLuaState();

// What OpenLuaState registers in a new state: the program's assembly installs the whole game's API; a
// program that installs none gets the bare language and the binding library.
using LuaApiRegistration = void (*)(lua_State* L);
void SetLuaApiRegistration(LuaApiRegistration registration);
bool LuaApiRegistrationInstalled();
// Whether the controls' floor has told the binding how a widget becomes a Lua value (core/CoreLua.h).
bool WidgetConversionsInstalled();

// Creates the state, opens Lua's standard libraries and the binding library, and registers the game's API.
void OpenLuaState();
void CloseLuaState();

// Run a script file or a chunk of Lua text. Failures are logged; the caller goes on either way.
void DoFile(const std::string& fileName);
void DoString(const std::string& text);

// Takes the error value Lua left on top of the stack as text and pops it.
std::string PopLuaError(lua_State* L);
