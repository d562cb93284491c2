#pragma once

struct lua_State;

namespace Ui {

// The layer transitions and the controls into the controller and widget factories.
void RegisterTypes();
// "ScreenImpl", "GUIManager", "Layer", "Widget", "ControllerManager", "TControllerFactory",
// "IController" and the globals "GUI", "Screen", "controlFactory", "kernel".
void RegisterLua(lua_State* L);

}  // namespace Ui
