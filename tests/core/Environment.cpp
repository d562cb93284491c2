#include <gtest/gtest.h>

#include "core/CoreModule.h"
#include "core/LuaState.h"

namespace {

// A new game Lua state here has the engine's own part of the API, as the floors above would start it.
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetLuaApiRegistration(&Core::RegisterLua); }
};

::testing::Environment* const environment [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
