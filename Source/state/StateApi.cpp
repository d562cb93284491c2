/*
 * Makes the game state reachable from Lua scripts through luabind. One function describes the two
 * bound classes, and RegisterLua enters them in the Lua state and then publishes the running
 * game's object as a global. Scripts can use just the members bound here, so a renamed or removed
 * method has to be changed in this table too.
 */
#include <luabind/luabind.hpp>

#include "state/StateModule.h"
#include "state/GameInfo.h"

namespace {

// The comma joins the two class descriptions into one scope, which has no effect until module()
// takes it.
luabind::scope GameStateClasses() {
    using luabind::class_;
    // The fields are bound read-only, so an assignment to one from a script is an error.
    return class_<HiScoresElem>("HiScoresElem")
               .def_readonly("name", &HiScoresElem::name)
               .def_readonly("score", &HiScoresElem::score)
               .def_readonly("stage", &HiScoresElem::stage)
               .def_readonly("round", &HiScoresElem::round)
               .def_readonly("cycle", &HiScoresElem::cycle)
               .def_readonly("uid", &HiScoresElem::uid),
           class_<GameInfo>("GameInfo")
               .def("getName", &GameInfo::getName)
               .def("getMaxStage", &GameInfo::getMaxStage)
               .def("IsHintShow", &GameInfo::IsHintShow)
               .def("ShowHint", &GameInfo::ShowHint)
               .def("ToggleDebugScreen", &GameInfo::ToggleDebugScreen)
               .def("NoPlayers", &GameInfo::NoPlayers)
               .def("setActivePlayer", &GameInfo::setActivePlayer)
               .def("AddNewPlayer", &GameInfo::AddNewPlayer)
               .def("getHiScoresLine", &GameInfo::getHiScoresLine)
               .def("getFullscreen", &GameInfo::getFullscreen)
               .def("setFullscreen", &GameInfo::setFullscreen)
               .def("getEnvironmentVolume", &GameInfo::getEnvironmentVolume)
               .def("setEnvironmentVolume", &GameInfo::setEnvironmentVolume)
               .def("getCustomCursor", &GameInfo::getCustomCursor)
               .def("setCustomCursor", &GameInfo::setCustomCursor)
               .def("isScreensaver", &GameInfo::isScreensaver)
               .def("isScreensaverPreview", &GameInfo::isScreensaverPreview)
               .def("setScreensaver", &GameInfo::setScreensaver);
}

}  // namespace

namespace State {

void RegisterLua(lua_State* L) {
    luabind::module(L)[GameStateClasses()];
    // Lua receives a pointer: scripts act on the C++ object itself, and the garbage collector does
    // not own it. The classes must be registered first, because luabind needs the type to convert
    // the pointer.
    luabind::globals(L)["gameInfo"] = &gameInfo;
}

}  // namespace State
