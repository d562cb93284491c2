/*
 * Exposes application controls to Lua as free functions that forward to the global application
 * object and do nothing while that pointer is null.
 */
#include <luabind/luabind.hpp>

#include "core/Application.h"
#include "core/LuaApiParts.h"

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

namespace LuaApi {

luabind::scope ApplicationFunctions() {
    using luabind::def;
    // The comma operator joins the definitions into one scope, which the caller registers.
    return def("SetCustomCursor", &SetCustomCursor),
           def("SetWindowedMode", &SetWindowedMode),
           def("SetFullscreenMode", &SetFullscreenMode),
           def("CloseApplication", &CloseApplication);
}

}  // namespace LuaApi
