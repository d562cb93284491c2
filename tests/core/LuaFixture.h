#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <lua.hpp>

#include "LogEntries.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/LuaState.h"
#include "core/MessageManager.h"

// One row of a table of script calls: the script sets the global "result", which must read as expected.
struct LuaCase {
    const char* script;
    const char* expected;
};

inline void PrintTo(const LuaCase& c, std::ostream* os) { *os << c.script; }

// A fresh game Lua state, an empty log and an empty message queue for each test.
struct LuaFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::string logPath = dir / "log.htm";

    void SetUp() override {
        Log::Init(logPath, true);
        Core::messageManager.Clear();
        OpenLuaState();
        ASSERT_NE(GetLuaState(), nullptr);
    }
    void TearDown() override {
        CloseLuaState();
        Core::messageManager.Clear();
        Log::Init("");
    }

    std::string LogText() const { return testing_support::ReadFile(logPath); }

    // How many error entries carry exactly this title.
    int ErrorCount(const std::string& title) const {
        int count = 0;
        for (const auto& entry : testing_support::ReadLogEntries(logPath)) count += entry.IsError() && entry.title == title;
        return count;
    }

    // The text of the first error entry with this title ("" when there is none).
    std::string ErrorText(const std::string& title) const {
        for (const auto& entry : testing_support::ReadLogEntries(logPath))
            if (entry.IsError() && entry.title == title) return entry.text;
        return "";
    }

    // Runs Lua text that must succeed; the test fails with Lua's message otherwise.
    void Run(const std::string& code) {
        lua_State* L = GetLuaState();
        ASSERT_EQ(luaL_dostring(L, code.c_str()), LUA_OK) << lua_tostring(L, -1);
    }

    // A global of the game state read as text (numbers and booleans included), or "nil".
    std::string Global(const std::string& name) {
        lua_State* L = GetLuaState();
        lua_getglobal(L, name.c_str());
        std::string value = lua_isnil(L, -1)       ? "nil"
                            : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                            : lua_tostring(L, -1)  ? lua_tostring(L, -1)
                                                   : "?";
        lua_pop(L, 1);
        return value;
    }
};
