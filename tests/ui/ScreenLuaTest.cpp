// The screen, layer files and layer handlers where they meet the scripts.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "../core/LuaFixture.h"
#include "UiTestSupport.h"
#include "core/LuaCall.h"
#include "core/LuaState.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/WidgetObserver.h"

namespace {

// Takes the value of the Lua global "included" as its text when it is built,
// so a test can tell whether a layer file's include ran before its layers.
class GlobalReader : public Widget {
public:
    explicit GlobalReader(const std::string& name) : Widget(name) {
        lua_State* L = GetLuaState();
        lua_getglobal(L, "included");
        // The text is copied before the pop, since Lua may free a string once it has left the
        // stack. lua_isstring also accepts a number; an unset global gives "nil".
        _text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
    }
};

// Each test has its own layers and its own stack, but the message queue and the input layer are
// shared by the whole process, so what one test leaves there is seen by the next.
struct ScreenLuaFixture : LuaFixture {
    Core::GUIManager gui;
    Core::ScreenImpl screen;
    Layer* a = nullptr;
    Layer* b = nullptr;

    void SetUp() override {
        // The Lua state has to exist before the script below can run in it.
        LuaFixture::SetUp();
        ui_test::StartUiTest();
        ui_test::EnsureWidgetType<GlobalReader>("GlobalReader");
        // These functions keep the fade screen count and add a letter to "calls" each time they
        // are called, G for a read, S with the number for a write, R for a reset. Tests compare
        // that string to see which calls were made and in what order.
        Run("fade = 0; calls = ''\n"
            "function GetFadeScreensNumber() calls = calls .. 'G'; return fade end\n"
            "function SetFadeScreensNumber(n) calls = calls .. 'S' .. n; fade = n end\n"
            "function ResetFadeScreens() calls = calls .. 'R'; fade = 0 end\n");
        gui.LoadLayers(WriteLayerFile("<Layer name=\"A\"/><Layer name=\"B\"/>", "ab.xml"));
        a = gui.getLayer("A");
        b = gui.getLayer("B");
        ASSERT_TRUE(a && b);
    }
    void TearDown() override {
        // Takes the input layer away first, so that the shared observer does not keep pointing at
        // a layer of this test.
        WidgetObserver::ClearLayer();
        LuaFixture::TearDown();
    }

    std::string WriteLayerFile(const std::string& body, const std::string& name) {
        return ui_test::WriteLayerFile(dir, body, name);
    }
    bool Logged(const std::string& text) const { return ui_test::CountInLog(logPath, text) > 0; }
};

}  // namespace

TEST_F(ScreenLuaFixture, ClearEmptiesTheStackButKeepsInputAndQueue) {
    screen.pushLayer(a);
    Core::messageManager.putMessage(Message("waiting"));
    screen.Clear();
    EXPECT_TRUE(screen.Layers().empty());
    // A single R: clearing resets the fade screens through the script once, and the push before it
    // called none of the three functions.
    EXPECT_EQ(Global("calls"), "R");
    EXPECT_EQ(WidgetObserver::GetLayer(), a);
    EXPECT_FALSE(Core::messageManager.IsEmpty()) << "clearing the stack drops no message";
    screen.pushLayer(a);
    EXPECT_EQ(WidgetObserver::GetLayer(), a);
    EXPECT_TRUE(Core::messageManager.IsEmpty()) << "the push after the clear does";
}

TEST_F(ScreenLuaFixture, SaveAndRestoreTheStackWithTheFadeScreenCount) {
    screen.pushLayer(a);
    screen.pushLayer(b);
    Run("fade = 3");
    screen.SaveLayers();
    screen.popLayer();
    Run("fade = 0");
    // Queued after the pop, which empties the queue itself, so that only the restore can have
    // dropped it.
    Core::messageManager.putMessage(Message("stale"));
    screen.RestoreLayers();
    EXPECT_EQ(screen.Layers(), (std::list<Layer*>{a, b}));
    EXPECT_EQ(WidgetObserver::GetLayer(), b);
    EXPECT_TRUE(Core::messageManager.IsEmpty());
    EXPECT_EQ(Global("fade"), "3");
    screen.Clear();
    screen.RestoreLayers();
    EXPECT_EQ(screen.Layers(), (std::list<Layer*>{a, b})) << "the saved copy can be restored again";
    // Saving reads the count (G), the first restore writes 3 back (S3), Clear resets it (R) and
    // the second restore writes the saved 3 again (S3). Push and pop leave no trace.
    EXPECT_EQ(Global("calls"), "GS3RS3");
}

// With nothing saved the restore must stop before it touches anything: the stack keeps its layer
// and the script's fade count is not written.
TEST_F(ScreenLuaFixture, RestoreWithoutSaveIsReported) {
    screen.pushLayer(a);
    screen.RestoreLayers();
    EXPECT_TRUE(Logged("_savedLayers.size() > 0"));
    EXPECT_EQ(screen.Layers(), std::list<Layer*>{a});
    EXPECT_EQ(Global("calls"), "");
}

TEST_F(ScreenLuaFixture, IncludesRunBeforeTheLayersOfTheirFile) {
    const std::string script = dir / "defs.lua";
    testing_support::WriteFile(script, "included = 'yes'");
    // The include stands after the layer in the file, yet must run first: the widget reads the
    // global while it is being built and would hold "nil" otherwise. The empty include names no
    // script and must not disturb the loading.
    gui.LoadLayers(WriteLayerFile("<Layer name=\"Reader\"><Controls><GlobalReader name=\"r\"/></Controls></Layer>"
                                  "<include>" + script + "</include><include/>",
                                  "reader.xml"));
    Layer* reader = gui.getLayer("Reader");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getWidget("r")->_text, "yes");
}

TEST_F(ScreenLuaFixture, HandlerNamingNoFunctionLogsEachMessageAndGoesOn) {
    gui.LoadLayers(WriteLayerFile("<Layer name=\"S\"><Script>Undefined</Script></Layer><Layer name=\"E\"><Script/></Layer>",
                                  "s.xml"));
    Layer* layer = gui.getLayer("S");
    ASSERT_NE(layer, nullptr);
    screen.pushLayer(layer);
    Core::messageManager.putMessage(Message("one"));
    Core::messageManager.putMessage(Message("two"));
    screen.ProcessMessages();
    // One error for each of the two messages: the first failure neither stops the delivery nor
    // silences the second.
    EXPECT_EQ(ErrorCount(LuaCallErrorTitle("Undefined")), 2);
    EXPECT_TRUE(Core::messageManager.IsEmpty());
    Layer* empty = gui.getLayer("E");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->_handler, nullptr) << "an empty Script names no function";
    EXPECT_TRUE(Logged("childElement->FirstChild()"));
}
TEST_F(ScreenLuaFixture, ScriptHandlerPassesEveryMessageToItsFunctionAndTheLastScriptWins) {
    // Second queues C while it handles A. C goes behind the waiting B and is still delivered in
    // the same pass, which gives A, B, C. Any call of First would show as "first:" in the result.
    Run("got = ''\n"
        "function First(m) got = got .. 'first:' .. m:getPublisher() .. ';' end\n"
        "function Second(m) got = got .. m:getPublisher() .. '/' .. m:getData() .. ';'\n"
        "  if m:is('A') then MessageManager:putMessage(Message('C')) end end\n");
    gui.LoadLayers(WriteLayerFile("<Layer name=\"S\"><Script>First</Script><Script>Second</Script></Layer>", "s.xml"));
    Layer* layer = gui.getLayer("S");
    ASSERT_NE(layer, nullptr);
    screen.pushLayer(layer);
    Core::messageManager.putMessage(Message("A", "x"));
    Core::messageManager.putMessage(Message("B"));
    screen.ProcessMessages();
    EXPECT_EQ(Global("got"), "A/x;B/;C/;");
    EXPECT_TRUE(Core::messageManager.IsEmpty());
}

