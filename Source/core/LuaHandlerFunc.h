#pragma once

#include <string>

#include "core/MessageFunc.h"

// The handler of a layer whose "Script" names a global Lua function: every message goes to that function
// as a copy of its own. The name is looked up for every message, so the scripts may define it at any time.
class LuaHandlerFunc : public MessageFunc {
public:
    explicit LuaHandlerFunc(const std::string& functionName) : _functionName(functionName) {}

    void HandleMessage(const Message& message) override;

    const std::string& FunctionName() const { return _functionName; }

private:
    std::string _functionName;
};
