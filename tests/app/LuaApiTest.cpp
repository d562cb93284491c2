/*
 * Drives the bound Lua functions with short scripts and checks what comes back. Each script leaves
 * its answers in Lua globals, which the tests read as text through the fixture or, for objects, as
 * C++ pointers. A table covers the calls whose answer fits in one string, and the tests after it
 * look at the C++ side: stored values, the message queue, the log and script errors. Each test
 * runs its script first and looks at the globals or the log afterwards.
 */
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "../core/LuaFixture.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/VariableSet.h"

namespace {

// Every bound function called once from a script, with the answer it must give.
using ApiCall = LuaCase;

// Joins the Lua fixture with a table row, so every row runs in a fixture object of its own and no
// global from another row is left in it.
class LuaApiTable : public LuaFixture, public ::testing::WithParamInterface<LuaCase> {};

TEST_P(LuaApiTable, AnswersFromLua) {
    Run(GetParam().script);
    EXPECT_EQ(Global("result"), GetParam().expected);
    // A right answer is not enough: a row also fails when its script leaves this text in the log,
    // and the whole log is then printed.
    EXPECT_EQ(LogText().find("Color = Red"), std::string::npos) << LogText();
}

// The rows hold the edges of each call. getPeriod keeps the sign of the value (-7.5 by 2 leaves
// -1.5), gives the value back for a period of 0, and copes with a quotient above the 32-bit range:
// 1e10 is 3 * 3333333333 + 1. The spline with keys 0, 10, 20 has two sectors, so global 0.75 is
// the middle of the second one, 15; a cleared one counts -1. lerp clamps its factor to 0..1. A
// second write under one name replaces the first, even with another kind.
INSTANTIATE_TEST_SUITE_P(
    CoreBindings, LuaApiTable,
    ::testing::Values(
        ApiCall{"result = getPeriod(7.5, 2)", "1.5"},
        ApiCall{"result = getPeriod(-7.5, 2)", "-1.5"},
        ApiCall{"result = getPeriod(3.25, 0)", "3.25"},
        ApiCall{"result = getPeriod(1e10, 3)", "1"},
        ApiCall{"result = string.format('%.4f', ease(0.5, 0.2, 0.2))", "0.5000"},
        ApiCall{"result = ease(0, 0.2, 0.2) .. ',' .. ease(1, 0.2, 0.2)", "0,1"},
        ApiCall{"s = Spline() s:addKey(0) s:addKey(10) s:addKey(20) s:CalculateGradient(false) "
                "result = s:getSectors() .. ',' .. s:getFrame(0, 0.5) .. ',' .. s:getGlobalFrame(0.75) .. ',' .. "
                "s:getGradient(1, 0.5)",
                "2,5,15,10"},
        ApiCall{"s = Spline() s:addKey(3) s:addKey(4) s:Clear() result = s:getSectors()", "-1"},
        ApiCall{"result = lerp(2, 4, -1)", "2"},
        ApiCall{"result = lerp(2, 4, 0.5)", "3"},
        ApiCall{"result = lerp(2, 4, 7)", "4"},
        ApiCall{"NeedGetScreensaver() ResetSplash() CurrentTimeLogWrite('anything') result = 'ok'", "ok"},
        ApiCall{"m = Message('Button') result = m:getPublisher() .. '|' .. m:getData() .. '|' .. m:getIntegerParam()",
                "Button||0"},
        ApiCall{"m = Message('Button', 'Click') result = m:getData() .. '|' .. m:getIntegerParam()", "Click|0"},
        ApiCall{"m = Message('Slider', 42) result = m:getData() .. '|' .. m:getIntegerParam()", "|42"},
        ApiCall{"m = Message('Slider', 'up', 7) result = m:getData() .. '|' .. m:getIntegerParam()", "up|7"},
        ApiCall{"m = Message('Button', 'Click') result = tostring(m:is('Button')) .. tostring(m:is('button')) .. "
                "tostring(m:is('Button', 'Click')) .. tostring(m:is('Button', 'Press'))",
                "truefalsetruefalse"},
        ApiCall{"v = VariableSet() v:setBool('b', true) result = tostring(v:getBool('b'))", "true"},
        ApiCall{"v = VariableSet() v:setInt('i', -12) result = v:getInt('i')", "-12"},
        ApiCall{"v = VariableSet() v:setFloat('speed', 2.5) result = v:getFloat('speed')", "2.5"},
        ApiCall{"v = VariableSet() v:setString('s', 'x') v:setString('s', 'y') result = v:getString('s')", "y"},
        ApiCall{"v = VariableSet() v:setInt('a', 1) v:setString('a', 'x') result = v:getString('a')", "x"},
        ApiCall{"v = VariableSet() v:setColor('c', Color(1, 2, 3)) result = type(v:getColor('c'))", "userdata"},
        ApiCall{"v = VariableSet() v:setPoint('p', Point(4, 5)) result = type(v:getPoint('p'))", "userdata"},
        ApiCall{"result = type(Message('a'):getVariables())", "userdata"},
        ApiCall{"MessageManager:putMessage(Message('FromLua', 'x', 3)) result = 'queued'", "queued"}));

struct LuaApiTest : LuaFixture {
    // Gives the C++ object behind a Lua global. The object still belongs to Lua, so the pointer
    // may be used only while the script's global keeps it from being collected.
    template <class T>
    T* LuaObject(const std::string& name) {
        return luabind::object_cast<T*>(luabind::globals(GetLuaState())[name]);
    }
};

// Three channels give full alpha: 10, 20, 30 become 0A, 14, 1E under FF. With four, alpha comes
// last in the script but is the top byte in ToArgb, hence 04 before 01 02 03.
TEST_F(LuaApiTest, ColoursFromThreeAndFourChannels) {
    Run("v = VariableSet() v:setColor('opaque', Color(10, 20, 30)) v:setColor('seeThrough', Color(1, 2, 3, 4))");
    VariableSet* v = LuaObject<VariableSet>("v");
    ASSERT_NE(v, nullptr);
    Color opaque = v->getColor("opaque");
    EXPECT_EQ(opaque.ToArgb(), 0xFF0A141Eu);
    EXPECT_EQ(v->getColor("seeThrough").ToArgb(), 0x04010203u);
}

// The point goes through two sets, which shows that what getPoint hands to a script is accepted
// again by setPoint, negative coordinate included.
TEST_F(LuaApiTest, PointsCarryTheirCoordinates) {
    Run("v = VariableSet() v:setPoint('at', Point(120, -7)) copy = VariableSet() copy:setPoint('at', v:getPoint('at'))");
    EXPECT_EQ(LuaObject<VariableSet>("copy")->getPoint("at"), Point(120, -7));
}

// Messages leave the queue in the order the script put them there. The queue is shared by the
// program and must be empty at the start, or the first message popped would not be this script's.
TEST_F(LuaApiTest, ScriptsPutMessagesOnTheQueue) {
    Run("local m = Message('FromLua', 'x', 3) MessageManager:putMessage(m) MessageManager:putMessage(Message('Second'))");
    ASSERT_FALSE(Core::messageManager.IsEmpty());
    Message first = Core::messageManager.PopMessage();
    EXPECT_TRUE(first.is("FromLua", "x"));
    EXPECT_EQ(first.getIntegerParam(), 3);
    EXPECT_TRUE(Core::messageManager.PopMessage().is("Second"));
    EXPECT_TRUE(Core::messageManager.IsEmpty());
}

// The stored float is not converted to an integer. The C++ exception becomes a Lua error, which
// pcall catches, so the script itself goes on and the error text can be read from a global.
TEST_F(LuaApiTest, WrongKindRaisesTheVariantErrorInTheScript) {
    Run("v = VariableSet() v:setFloat('speed', 2.5) ok, err = pcall(function() return v:getInt('speed') end)");
    EXPECT_EQ(Global("ok"), "false");
    EXPECT_NE(Global("err").find("boost::bad_get: failed value get using boost::get"), std::string::npos)
        << Global("err");
}

// Without pcall the same kind of error ends the script at its third line and must be logged
// exactly once as a run error, with the cause in its text.
TEST_F(LuaApiTest, WrongKindInAScriptFileIsItsRunError) {
    testing_support::WriteFile(dir / "kinds.lua", "v = VariableSet()\nv:setString('name', 'x')\nn = v:getBool('name')\n");
    DoFile(dir / "kinds.lua");
    EXPECT_EQ(ErrorCount("LUA: Ошибка выполнения"), 1);
    EXPECT_NE(ErrorText("LUA: Ошибка выполнения").find("bad_get"), std::string::npos);
}

// Unlike a wrong kind, an unknown name raises nothing: the script runs on with 0 or an empty
// string, and the failed check is written to the log.
TEST_F(LuaApiTest, MissingNameIsReportedAndAnswersTheEmptyValue) {
    Run("v = VariableSet() i = v:getInt('nothing') s = v:getString('nothing') b = v:getBool('nothing')");
    EXPECT_EQ(Global("i"), "0");
    EXPECT_EQ(Global("s"), "");
    EXPECT_NE(LogText().find("findName(varName)"), std::string::npos);
}

TEST_F(LuaApiTest, TheSetOfAMessageOutlivesTheScriptsMessage) {
    // The message is a temporary that nothing refers to once getVariables has returned. Lua
    // finalizes such an object in one collection and frees its memory in the next, hence two
    // calls. The name read afterwards is absent, which is no error by itself, so ok must be true.
    Run("vars = Message('a', 'b'):getVariables() collectgarbage() collectgarbage() "
        "ok, err = pcall(function() return vars:getInt('none') end)");
    EXPECT_EQ(Global("ok"), "true") << Global("err");
}

TEST_F(LuaApiTest, ArgumentsThatMatchNoSignatureAreAScriptError) {
    Run("ok, err = pcall(function() return Message(1, 2, 3, 4) end)");
    EXPECT_EQ(Global("ok"), "false");
    Run("ok2 = pcall(function() return Color('red') end)");
    EXPECT_EQ(Global("ok2"), "false");
}

}  // namespace
