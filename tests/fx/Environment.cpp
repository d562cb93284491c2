#include <gtest/gtest.h>

#include "core/CoreModule.h"
#include "core/LuaState.h"
#include "fx/FxModule.h"
#include "render/RenderModule.h"
#include "ui/UiModule.h"

namespace {

// A new game Lua state here has the API of the floors up to the effects, as the floors above would start it.
void RegisterEffectsFloorLua(lua_State* L) {
    Core::RegisterLua(L);
    Render::RegisterLua(L);
    Ui::RegisterLua(L);
    Fx::RegisterLua(L);
}

class EffectsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetLuaApiRegistration(&RegisterEffectsFloorLua); }
};

::testing::Environment* const environment [[maybe_unused]] =
    ::testing::AddGlobalTestEnvironment(new EffectsEnvironment);

}  // namespace
