#pragma once

// Only for the files that bind a subsystem to Lua: each contributes its part of the one module, and
// RegisterLuaApi puts the parts together in the game's registration order.
#include <luabind/scope.hpp>

struct lua_State;

namespace LuaApi {

// In the order the module registers them.
luabind::scope CoreValueClasses();   // "Spline", "Point", "Color", "Message", "VariableSet"
luabind::scope ScreenClasses();      // "ScreenImpl", "GUIManager", "Layer", "Widget"
luabind::scope EffectClass();        // "Effect", "EnablePlaneRain", "InitPlaneRain", "LoadEffects", "LoadParticles"
luabind::scope ControllerClasses();  // "ControllerManager", "TControllerFactory", "IController"
luabind::scope ModuleFunctions();    // the free functions of the scripts
luabind::scope ApplicationFunctions();  // the free functions that reach the application and its window
luabind::scope SoundClass();         // "SoundSystem"
luabind::scope MessageQueueClass();  // "MessageManager"
luabind::scope GameStateClasses();   // "HiScoresElem", "GameInfo"

void CoreGlobals(lua_State* L);       // "MessageManager"
void ScreenGlobals(lua_State* L);     // "GUI", "Screen", "controlFactory", "kernel"
void SoundGlobals(lua_State* L);      // "Sound"
void GameStateGlobals(lua_State* L);  // "gameInfo"

}  // namespace LuaApi
