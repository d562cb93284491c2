#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "../core/LuaFixture.h"
#include "fx/ParticleEffect.h"
#include "ui/Widget.h"

namespace {

using LuaEffectApiTest = LuaFixture;

TEST_F(LuaEffectApiTest, ScriptsMoveAndRestartAnEffect) {
    ParticleEffect effect;
    effect.Update(2.0f);
    effect.Finish();
    luabind::globals(GetLuaState())["flame"] = &effect;
    Run("flame.posX = flame.posX + 12.5 flame.posY = 300 flame:Reset() result = flame.posX .. ',' .. flame.posY");
    EXPECT_EQ(Global("result"), "12.5,300");
    EXPECT_FLOAT_EQ(effect.posX, 12.5f);
    EXPECT_FLOAT_EQ(effect.posY, 300.0f);
    EXPECT_FLOAT_EQ(effect.Time(), 0.0f);
    EXPECT_FALSE(effect.IsFinished());
}

TEST_F(LuaEffectApiTest, AnEffectNoDescriptionNamesIsNil) {
    Widget widget("torch");
    luabind::globals(GetLuaState())["torch"] = &widget;
    Run("result = tostring(torch:AddEffect('NoSuchEffect') == nil)");
    EXPECT_EQ(Global("result"), "true");
    EXPECT_FALSE(widget.HasEffects());
}

}  // namespace
