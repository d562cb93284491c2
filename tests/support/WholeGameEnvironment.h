#pragma once

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "core/LuaState.h"

namespace testing_support {

// For the test programs that drive the whole game's screens: the widget and controller types and every
// hook the floors install, and the whole Lua API in each new game Lua state, as the application has them.
class WholeGameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        RegisterFactoryTypes();
        SetLuaApiRegistration(&RegisterLuaApi);
    }
};

}  // namespace testing_support

// One line in one file of each such test program.
#define WHOLE_GAME_TEST_ENVIRONMENT()                                           \
    static ::testing::Environment* const wholeGameEnvironment [[maybe_unused]] = \
        ::testing::AddGlobalTestEnvironment(new testing_support::WholeGameEnvironment)
