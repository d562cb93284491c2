/*
 * Binds the game's API to the open Lua state, and does nothing without one. The classes and
 * functions are registered first as one luabind module, so that the globals set afterwards can use
 * registered classes.
 */
#include "core/LuaApi.h"

#include <luabind/luabind.hpp>

#include "core/LuaApiParts.h"
#include "core/LuaState.h"

void RegisterLuaApi() {
    lua_State* L = GetLuaState();
    if (!L) return;
    luabind::module(L)[
        LuaApi::CoreValueClasses(),
        LuaApi::ScreenClasses(),
        LuaApi::EffectClass(),
        LuaApi::ControllerClasses(),
        LuaApi::ModuleFunctions(),
        LuaApi::ApplicationFunctions(),
        LuaApi::SoundClass(),
        LuaApi::MessageQueueClass(),
        LuaApi::GameStateClasses()
    ];
    LuaApi::CoreGlobals(L);
    LuaApi::ScreenGlobals(L);
    LuaApi::SoundGlobals(L);
    LuaApi::GameStateGlobals(L);
}
