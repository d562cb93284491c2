/*
 * Gives the Lua scripts four global functions that act on the one Application object. Calls made
 * while the application pointer is null do nothing, and the two mode functions share
 * Application::SetWindowedMode with opposite flags.
 */
#include <luabind/luabind.hpp>

#include "app/Application.h"
#include "app/AppModule.h"

namespace {

void SetCustomCursor(bool on) {
    if (application) application->SetCustomCursorOption(on);
}

void SetWindowedMode() {
    if (application) application->SetWindowedMode(true);
}

void SetFullscreenMode() {
    if (application) application->SetWindowedMode(false);
}

void CloseApplication() {
    if (application) application->CloseFromScript();
}

}  // namespace

namespace App {

void RegisterLua(lua_State* L) {
    using luabind::def;
    luabind::module(L)[
        def("SetCustomCursor", &SetCustomCursor),
        def("SetWindowedMode", &SetWindowedMode),
        def("SetFullscreenMode", &SetFullscreenMode),
        def("CloseApplication", &CloseApplication)
    ];
}

}  // namespace App
