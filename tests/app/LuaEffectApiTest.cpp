/*
 * Checks that a script can start an effect on a widget and steer it, and that it gets nil when no
 * effect can be made. The widget is created in C++ and lent to Lua as a global; the first test
 * then reads the same effect from the C++ side.
 */
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "../core/LuaFixture.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "ui/Widget.h"
#include "ui/WidgetEffects.h"

namespace {

using LuaEffectApiTest = LuaFixture;

// The whole game's API: a script starts an effect on a widget, moves it and restarts it there.
TEST_F(LuaEffectApiTest, ScriptsMoveAndRestartAnEffect) {
    ASSERT_TRUE(LoadEffectsFromText("<Effects><Effect name=\"Torchlight\"><ParticleSystem numOfParticles=\"2\" "
                                    "lifeInitial=\"1\"/></Effect></Effects>"));
    Widget widget("torch");
    // Lua gets a bare pointer and does not own the widget, so no script may use this global after
    // the test returns.
    luabind::globals(GetLuaState())["torch"] = &widget;
    Run("flame = torch:AddEffect('Torchlight') flame.posX = flame.posX + 12.5 flame.posY = 300 flame:Reset() "
        "result = flame.posX .. ',' .. flame.posY");
    EXPECT_EQ(Global("result"), "12.5,300");
    EXPECT_TRUE(widget.HasEffects());
    // Two seconds outlast the particles' life of 1, so the second Reset has to revive the effect.
    // It must set the time to 0 but keep the position.
    Core::TheEffectObserver().Update(2.0f);
    Run("flame:Reset()");
    auto* effects = dynamic_cast<EffectsContainer*>(widget._effects.get());
    ASSERT_NE(effects, nullptr);
    const ParticleEffect* effect = effects->At(0);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->posX, 12.5f);
    EXPECT_FLOAT_EQ(effect->Time(), 0.0f);
    EXPECT_FALSE(effect->IsFinished());
    // The effects go first, while the module they came from is still running.
    widget._effects.reset();
    Fx::Shutdown();
}

// Without the effects floor's containers a widget has no effects: the script gets nil.
TEST_F(LuaEffectApiTest, AnEffectNoDescriptionNamesIsNil) {
    // The maker is shared by the whole program, which is why the types are registered again at the
    // end.
    Ui::SetWidgetEffectsMaker(nullptr);
    Widget widget("torch");
    luabind::globals(GetLuaState())["torch"] = &widget;
    Run("result = tostring(torch:AddEffect('NoSuchEffect') == nil)");
    EXPECT_EQ(Global("result"), "true");
    EXPECT_FALSE(widget.HasEffects());
    Fx::RegisterTypes();
}

}  // namespace
