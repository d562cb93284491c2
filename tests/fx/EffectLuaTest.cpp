// What a script sees of a running effect: a handle that reaches the effect while it runs and
// touches nothing once the observer has deleted it.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "../core/LuaFixture.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "ui/Widget.h"

namespace {

struct EffectLuaTest : LuaFixture {
    void SetUp() override {
        LuaFixture::SetUp();
        Fx::Shutdown();
        Fx::RegisterTypes();
        ASSERT_TRUE(LoadEffectsFromText("<Effects><Effect name=\"Glow\"><ParticleSystem numOfParticles=\"2\" "
                                        "lifeInitial=\"1\"/></Effect></Effects>"));
        luabind::globals(GetLuaState())["torch"] = &widget;
    }
    void TearDown() override {
        widget._effects.reset();
        Fx::Shutdown();
        LuaFixture::TearDown();
    }
    ParticleEffect* Running() const {
        auto* effects = dynamic_cast<EffectsContainer*>(widget._effects.get());
        return effects ? effects->At(0) : nullptr;
    }
    Widget widget{"torch"};
};

TEST_F(EffectLuaTest, ScriptsMoveAndRestartTheEffectTheyStarted) {
    Run("flame = torch:AddEffect('Glow') flame.posX = flame.posX + 12.5 flame.posY = 300 "
        "restarted = flame:Reset() result = flame.posX .. ',' .. flame.posY");
    EXPECT_EQ(Global("result"), "12.5,300");
    EXPECT_EQ(Global("restarted"), "true");
    ParticleEffect* effect = Running();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->posX, 12.5f);
    EXPECT_FLOAT_EQ(effect->posY, 300.0f);
    // Reset restarted the effect at the position the script gave it, and restarts it again.
    EXPECT_FLOAT_EQ(effect->_emitters[0]._x, 12.5f);
    Core::TheEffectObserver().Update(0.5f);
    EXPECT_NEAR(effect->Time(), 0.5f, 1e-6f);
    Run("flame.posX = 60 flame:Reset()");
    EXPECT_FLOAT_EQ(effect->Time(), 0.0f);
    EXPECT_FLOAT_EQ(effect->_emitters[0]._x, 60.0f);
    EXPECT_TRUE(widget.HasEffects());
}

TEST_F(EffectLuaTest, AHandleKeptAfterTheEffectWasDeletedTouchesNothing) {
    Run("kept = torch:AddEffect('Glow') kept.posX = 40");
    auto* effects = dynamic_cast<EffectsContainer*>(widget._effects.get());
    ASSERT_NE(effects, nullptr);
    effects->Clear();
    Core::TheEffectObserver().Update(0.1f);
    ASSERT_EQ(Core::TheEffectObserver().Count(), 0u);
    // Under the address sanitizer any touch of the deleted effect would end the run here.
    Run("x = kept.posX kept.posX = 99 kept.posY = 7 y = kept.posY restarted = kept:Reset()");
    EXPECT_EQ(Global("x"), "0");
    EXPECT_EQ(Global("y"), "0");
    EXPECT_EQ(Global("restarted"), "false");
    EXPECT_EQ(Core::TheEffectObserver().Count(), 0u) << "nothing came back to life";
}

TEST_F(EffectLuaTest, AnUnknownNameGivesAHandleThatGoesDeadAfterOneUpdate) {
    Run("ghost = torch:AddEffect('NoSuchEffectForLua')");
    EXPECT_NE(Global("ghost"), "nil");
    Run("before = ghost:Reset()");
    EXPECT_EQ(Global("before"), "true");
    Core::TheEffectObserver().Update(0.1f);
    Run("after = ghost:Reset()");
    EXPECT_EQ(Global("after"), "false");
}

}  // namespace
