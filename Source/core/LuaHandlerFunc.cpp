/*
 * Passes each message to the named Lua function through CallLuaByName; a failed call is logged and
 * the caller goes on as usual.
 */
#include "core/LuaHandlerFunc.h"

#include <luabind/object.hpp>

#include "core/Log.h"
#include "core/LuaCall.h"
#include "core/Message.h"

void LuaHandlerFunc::HandleMessage(const Message& message) {
    std::string error;
    bool ok = CallLuaByName(
        _functionName,
        [&message](lua_State* L) {
            luabind::object(L, Message(message)).push(L);
            return 1;
        },
        0, error);
    if (!ok) Log::Error(LuaCallErrorTitle(_functionName), error);
}
