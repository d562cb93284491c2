/*
 * Gives Lua scripts control over resources through free functions that forward to the one
 * Core::resourceManager. None of them returns a value, so a script gets no result to test.
 * RegisterLua has to run on a Lua state before scripts in that state call them.
 */
#include <string>

#include <luabind/luabind.hpp>

#include "render/RenderModule.h"
#include "render/ResourceManager.h"

namespace {

void ReleaseResource(const std::string& id) { Core::resourceManager.ReleaseResource(id); }
void ReleaseResourceGroup(const std::string& group) { Core::resourceManager.ReleaseGroup(group); }
void UploadResource(const std::string& id) { Core::resourceManager.UploadResource(id); }
void UploadResourceGroup(const std::string& group) { Core::resourceManager.UploadGroup(group); }
void LoadResource(const std::string& fileName) { Core::resourceManager.LoadResourceFile(fileName); }
void ResourceWriteInfo() { Core::resourceManager.WriteInfo(); }

}  // namespace

namespace Render {

void RegisterLua(lua_State* L) {
    using luabind::def;
    // A module without a name puts the functions straight into Lua's global table, so scripts call
    // them with no prefix.
    luabind::module(L)[
        def("ReleaseResource", &ReleaseResource),
        def("ReleaseResourceGroup", &ReleaseResourceGroup),
        def("UploadResource", &UploadResource),
        def("UploadResourceGroup", &UploadResourceGroup),
        def("LoadResource", &LoadResource),
        def("ResourceWriteInfo", &ResourceWriteInfo)
    ];
}

}  // namespace Render
