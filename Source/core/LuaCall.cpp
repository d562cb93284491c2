/*
 * Calls global Lua functions by name and turns every Lua error on the way into text. CallLuaByName
 * does the lookup, the arguments and the protected call; CallAndReport adds reading the results,
 * cleaning the stack and logging. The public functions differ in the arguments they push and in
 * the result check they supply, and their fallback value stands unless that check succeeds.
 */
#include "core/LuaCall.h"

#include <cmath>
#include <exception>
#include <limits>

#include <lua.hpp>

#include "core/Log.h"
#include "core/LuaState.h"

namespace {

// Runs under lua_pcall: a metatable on the globals may raise an error during the lookup itself.
int LookUpGlobal(lua_State* L) {
    lua_getglobal(L, lua_tostring(L, 1));
    return 1;
}

// A call that fails and a result that readResult refuses are logged alike, with the text left in
// error. The results are popped in both outcomes of the reading, so the stack ends at its old
// height.
bool CallAndReport(const std::string& name, const std::function<int(lua_State*)>& pushArguments, int nresults,
                   const std::function<bool(lua_State*, std::string&)>& readResult) {
    std::string error;
    if (CallLuaByName(name, pushArguments, nresults, error)) {
        lua_State* L = GetLuaState();
        bool ok = !readResult || readResult(L, error);
        lua_pop(L, nresults);
        if (ok) return true;
    }
    Log::Error(LuaCallErrorTitle(name), error);
    return false;
}

const std::function<int(lua_State*)> kNoArguments;

}  // namespace

std::string LuaCallErrorTitle(const std::string& name) { return "LUA: Ошибка вызова [" + name + "]"; }

bool CallLuaByName(const std::string& name, const std::function<int(lua_State*)>& pushArguments, int nresults,
                   std::string& errorText) {
    lua_State* L = GetLuaState();
    if (!L) {
        errorText = "Lua is not open";
        return false;
    }
    int top = lua_gettop(L);
    lua_pushcfunction(L, &LookUpGlobal);
    lua_pushlstring(L, name.data(), name.size());
    // An undefined name is no error here: it yields nil, and the second lua_pcall fails on the
    // attempt to call it.
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
        errorText = PopLuaError(L);
        lua_settop(L, top);
        return false;
    }
    int nargs = 0;
    if (pushArguments) {
        try {
            nargs = pushArguments(L);
        } catch (const std::exception& e) {
            // The binding library throws when an argument's class is not known to Lua.
            errorText = e.what();
            // Drops the function and whatever arguments were pushed before the throw.
            lua_settop(L, top);
            return false;
        }
    }
    if (lua_pcall(L, nargs, nresults, 0) != LUA_OK) {
        errorText = PopLuaError(L);
        lua_settop(L, top);
        return false;
    }
    return true;
}

bool TryCallLuaFunction(const std::string& name, std::string& errorText) {
    return CallLuaByName(name, kNoArguments, 0, errorText);
}

void CallLuaFunction(const std::string& name) { CallAndReport(name, kNoArguments, 0, nullptr); }

void CallLuaFunction(const std::string& name, int argument) {
    CallAndReport(
        name,
        [argument](lua_State* L) {
            lua_pushinteger(L, argument);
            return 1;
        },
        0, nullptr);
}

std::string CallLuaStringFunction(const std::string& name) {
    std::string result;
    CallAndReport(name, kNoArguments, 1, [&result](lua_State* L, std::string& error) {
        // The exact type is tested because lua_isstring would accept a number as well.
        if (lua_type(L, -1) != LUA_TSTRING) {
            error = std::string("the result is not a string but ") + luaL_typename(L, -1);
            return false;
        }
        size_t length = 0;
        const char* s = lua_tolstring(L, -1, &length);
        // Copied with its length, so zero bytes inside the Lua string survive, and before
        // CallAndReport pops the value.
        result.assign(s, length);
        return true;
    });
    return result;
}

int CallLuaIntFunction(const std::string& name) {
    int result = 0;
    CallAndReport(name, kNoArguments, 1, [&result](lua_State* L, std::string& error) {
        if (lua_type(L, -1) != LUA_TNUMBER) {
            error = std::string("the result is not a number but ") + luaL_typename(L, -1);
            return false;
        }
        double value = lua_tonumber(L, -1);
        // A cast from outside the int range is undefined in C++. The upper bound is 2147483648.0,
        // exclusive, so 2147483647.5 still passes and is cut to 2147483647; the fraction is
        // dropped toward zero, -3.9 giving -3.
        if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
            value >= -static_cast<double>(std::numeric_limits<int>::min())) {
            error = "the result is out of the integer range";
            return false;
        }
        result = static_cast<int>(value);
        return true;
    });
    return result;
}
