/*
 * Lets Lua scripts load the global artefact catalogue by calling LoadArtefacts.
 */
#include <luabind/luabind.hpp>

#include "artefacts/Artefacts.h"

namespace {

void LoadArtefacts() { artefacts.Load(); }

}  // namespace

void Artefacts::RegisterLua(lua_State* L) { luabind::module(L)[luabind::def("LoadArtefacts", &LoadArtefacts)]; }
