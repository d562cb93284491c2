#include <gtest/gtest.h>

#include "core/CoreModule.h"
#include "core/LuaState.h"
#include "levels/GameInfoApi.h"

namespace {

// The scripts of these tests see the engine's part of the API and the game state's.
void StateLuaApi(lua_State* L) {
    Core::RegisterLua(L);
    State::RegisterLua(L);
}

class StateEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetLuaApiRegistration(&StateLuaApi); }
};

::testing::Environment* const environment [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new StateEnvironment);

}  // namespace
