/*
 * Calls Lua functions by name from C++ and checks the answer, the log and the Lua stack after
 * success and after failure. Run defines the script side, a CallLua function makes the call, and
 * Global, ErrorCount and ErrorText from the fixture read the outcome. A failed call writes a
 * titled log entry and answers an empty string or zero, while TryCallLuaFunction hands the message
 * to its caller. The stack must be as high after a call as before it.
 */
#include <gtest/gtest.h>

#include "LuaFixture.h"
#include "core/LuaCall.h"

namespace {

using LuaCallTest = LuaFixture;

// ErrorCount and ErrorText compare whole titles, so this has to match the title the call writes
// character for character, brackets included.
std::string Title(const std::string& name) { return "LUA: Ошибка вызова [" + name + "]"; }

TEST_F(LuaCallTest, CallsTheFunctionDefinedAtTheMomentOfTheCall) {
    Run("count = 0 function tick() count = count + 1 end");
    CallLuaFunction("tick");
    Run("function tick() count = count + 10 end");
    CallLuaFunction("tick");
    // The first call adds 1 and the second, after the redefinition, adds 10. A function remembered
    // from the first call would give 2.
    EXPECT_EQ(Global("count"), "11");
    EXPECT_EQ(lua_gettop(GetLuaState()), 0);
}

TEST_F(LuaCallTest, AnUndefinedNameIsLoggedEveryTimeAndTheGameGoesOn) {
    CallLuaFunction("ResetFadeScreens");
    CallLuaFunction("ResetFadeScreens");
    // Unlike the errors that are told once per cause, each failed call writes its own entry.
    EXPECT_EQ(ErrorCount(Title("ResetFadeScreens")), 2);
    EXPECT_EQ(lua_gettop(GetLuaState()), 0) << "the error message is popped";
    Run("function ResetFadeScreens() reset = 1 end");
    CallLuaFunction("ResetFadeScreens");
    EXPECT_EQ(Global("reset"), "1");
    EXPECT_EQ(ErrorCount(Title("ResetFadeScreens")), 2);
}

TEST_F(LuaCallTest, TheLuaErrorTextIsTheEntryText) {
    Run("function BonusCrossFade() error('no level to leave') end");
    CallLuaFunction("BonusCrossFade");
    // Lua's error() puts the chunk name and line in front of a string message, so the text is
    // searched for and not compared whole.
    EXPECT_NE(ErrorText(Title("BonusCrossFade")).find("no level to leave"), std::string::npos)
        << ErrorText(Title("BonusCrossFade"));
}

TEST_F(LuaCallTest, IntegerArgumentReachesTheScript) {
    Run("function SetFadeScreensNumber(n) fades = n end");
    CallLuaFunction("SetFadeScreensNumber", 3);
    EXPECT_EQ(Global("fades"), "3");
}

TEST_F(LuaCallTest, ResultsOfTheRightKind) {
    Run("function getCurrentLayer() return 'StageLayer_3' end function GetFadeScreensNumber() return 4 end");
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "StageLayer_3");
    EXPECT_EQ(CallLuaIntFunction("GetFadeScreensNumber"), 4);
    EXPECT_EQ(lua_gettop(GetLuaState()), 0) << "the results are popped";
    EXPECT_EQ(LogText().find("Color = Red"), std::string::npos);
}

// Every failure of a call whose answer the frame or the shut-down needs: logged once, the fallback answer.
struct FailingCall {
    const char* script;
    const char* messagePart;
};

void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.script; }

// Takes the Lua state and log from LuaFixture and its script from the parameter, so each row
// starts with no functions defined and no errors counted.
class FailingStringAndIntCalls : public LuaFixture, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(FailingStringAndIntCalls, AnswerEmptyOrZero) {
    // Each script sets up both functions to fail, one for the string call and one for the integer
    // call. The message part is checked for the integer call only.
    Run(GetParam().script);
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "");
    EXPECT_EQ(CallLuaIntFunction("GetFadeScreensNumber"), 0);
    EXPECT_EQ(ErrorCount(Title("getCurrentLayer")), 1);
    EXPECT_EQ(ErrorCount(Title("GetFadeScreensNumber")), 1);
    EXPECT_NE(ErrorText(Title("GetFadeScreensNumber")).find(GetParam().messagePart), std::string::npos)
        << ErrorText(Title("GetFadeScreensNumber"));
    EXPECT_EQ(lua_gettop(GetLuaState()), 0);
}

// The rows go from undefined functions and raised errors to results of the wrong kind and names
// that hold no function. A returned 7 is no string here, although Lua would convert it. 1e20 is a
// number but does not fit an int, and 0/0 is not a number at all, so both are reported as out of
// range.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FailingStringAndIntCalls,
    ::testing::Values(
        FailingCall{"", "nil"},
        FailingCall{"function getCurrentLayer() error('boom') end function GetFadeScreensNumber() error('boom') end",
                    "boom"},
        FailingCall{"function getCurrentLayer() return 7 end function GetFadeScreensNumber() return 'x' end",
                    "not a number"},
        FailingCall{"function getCurrentLayer() return nil end function GetFadeScreensNumber() return 1e20 end",
                    "range"},
        FailingCall{"function getCurrentLayer() return {} end function GetFadeScreensNumber() return 0/0 end",
                    "range"},
        FailingCall{"getCurrentLayer = 'not a function' GetFadeScreensNumber = 5", "number"}));

TEST_F(LuaCallTest, StrictGlobalsRaisingOnUnknownNamesAreCaught) {
    // A script may guard its globals with a metatable that raises for undefined names.
    Run("setmetatable(_G, {__index = function(t, k) error('undefined global ' .. k) end})");
    // With this metatable the lookup of the name already raises, before there is anything to call.
    // The lookup therefore has to run protected too, or the error would escape the call.
    CallLuaFunction("ResetFadeScreens");
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "");
    EXPECT_NE(ErrorText(Title("ResetFadeScreens")).find("undefined global ResetFadeScreens"), std::string::npos)
        << ErrorText(Title("ResetFadeScreens"));
    EXPECT_EQ(lua_gettop(GetLuaState()), 0);
}

TEST_F(LuaCallTest, TryCallReportsToItsCallerInsteadOfTheLog) {
    std::string error;
    EXPECT_FALSE(TryCallLuaFunction("EndOfFade", error));
    EXPECT_NE(error.find("nil"), std::string::npos) << error;
    EXPECT_EQ(ErrorCount(Title("EndOfFade")), 0);

    Run("function EndOfFade() ended = 1 end");
    // Emptied so that the check below shows a successful call leaves no message behind.
    error.clear();
    EXPECT_TRUE(TryCallLuaFunction("EndOfFade", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Global("ended"), "1");
}

TEST_F(LuaCallTest, ACallFromInsideAScriptLeavesTheScriptsStackAlone) {
    Run("function inner() return 'layer' end");
    lua_State* L = GetLuaState();
    // The 99 stands for values a running script has on the stack when it calls into the game. Both
    // a call with a result and a failing one must leave it in place.
    lua_pushinteger(L, 99);
    EXPECT_EQ(CallLuaStringFunction("inner"), "layer");
    CallLuaFunction("missing");
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, -1), 99);
    lua_pop(L, 1);
}

// This test does without the fixture because LuaFixture opens a state in SetUp, so it sets up and
// releases the log itself.
TEST(LuaCallClosed, CallsWithoutAStateAreLoggedAndAnswerFallbacks) {
    testing_support::TempDir dir;
    Log::Init(dir / "log.htm", true);
    CloseLuaState();
    CallLuaFunction("ResetFadeScreens");
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "");
    EXPECT_EQ(CallLuaIntFunction("GetFadeScreensNumber"), 0);
    std::string log = testing_support::ReadFile(dir / "log.htm");
    EXPECT_NE(log.find("LUA: Ошибка вызова [getCurrentLayer]"), std::string::npos);
    Log::Init("");
}

}  // namespace
