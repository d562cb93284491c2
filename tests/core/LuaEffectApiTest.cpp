#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "LuaFixture.h"
#include "ui/Widget.h"
#include "ui/WidgetEffects.h"

namespace {

using LuaEffectApiTest = LuaFixture;

// Scripts moving and restarting a running effect: tests/fx/EffectLuaTest.cpp, with the effects floor installed.

// Without the effects floor installed a widget has no effects: the script gets nil.
TEST_F(LuaEffectApiTest, AnEffectNoDescriptionNamesIsNil) {
    Ui::SetWidgetEffectsMaker(nullptr);
    Widget widget("torch");
    luabind::globals(GetLuaState())["torch"] = &widget;
    Run("result = tostring(torch:AddEffect('NoSuchEffect') == nil)");
    EXPECT_EQ(Global("result"), "true");
    EXPECT_FALSE(widget.HasEffects());
}

}  // namespace
