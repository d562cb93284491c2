#include "core/LuaState.h"

#include <lua.hpp>
#include <luabind/open.hpp>

#include "core/Log.h"
#include "platform/paths/DataFile.h"

namespace {

lua_State* g_state = nullptr;
LuaApiRegistration g_registration = nullptr;

}  // namespace

lua_State* GetLuaState() { return g_state; }

void SetLuaApiRegistration(LuaApiRegistration registration) { g_registration = registration; }

bool LuaApiRegistrationInstalled() { return g_registration != nullptr; }

void OpenLuaState() {
    Assert(g_state == nullptr);
    CloseLuaState();
    g_state = luaL_newstate();
    if (!g_state) {
        Log::Error("LUA", "luaL_newstate");
        return;
    }
    luaL_openlibs(g_state);
    luabind::open(g_state);
    if (g_registration) g_registration(g_state);
}

void CloseLuaState() {
    if (!g_state) return;
    // Destructors that Lua runs while closing must find no state to call back into.
    lua_State* state = g_state;
    g_state = nullptr;
    lua_close(state);
}

std::string PopLuaError(lua_State* L) {
    std::string text;
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        size_t length = 0;
        const char* s = lua_tolstring(L, -1, &length);
        text.assign(s, length);
    } else {
        // error() may raise any value; the log still needs a line for it.
        text = std::string("(") + luaL_typename(L, -1) + ")";
    }
    lua_pop(L, 1);
    return text;
}

void DoFile(const std::string& fileName) {
    lua_State* L = g_state;
    if (!L) {
        Log::Error("LUA: Ошибка компиляции", "Файл: " + fileName + "\n" + "Lua is not open");
        return;
    }
    // Read through the capped, regular-files-only reader: a folder, a device or a huge file named as a
    // script is refused unread. The "@" chunk name keeps Lua's messages naming the file as before.
    std::string text;
    if (!platform::ReadDataFile(fileName, text, platform::kMaxScriptFileBytes)) {
        Log::Error("LUA: Ошибка компиляции",
                   "Файл: " + fileName + "\n" + "cannot read " + platform::DataFilePath(fileName) +
                       " (missing, not a regular file, or larger than " +
                       std::to_string(platform::kMaxScriptFileBytes) + " bytes)");
        return;
    }
    const std::string chunkName = "@" + platform::DataFilePath(fileName);
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) != LUA_OK) {
        Log::Error("LUA: Ошибка компиляции", "Файл: " + fileName + "\n" + PopLuaError(L));
        return;
    }
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        Log::Error("LUA: Ошибка выполнения", "Файл: " + fileName + "\n" + PopLuaError(L));
    }
}

void DoString(const std::string& text) {
    lua_State* L = g_state;
    if (!L) {
        Log::Error("LUA: Ошибка вызова DoString", std::string("Lua is not open") + "\nString: " + text);
        return;
    }
    if (luaL_loadbuffer(L, text.data(), text.size(), text.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
        Log::Error("LUA: Ошибка вызова DoString", PopLuaError(L) + "\nString: " + text);
    }
}
