// A screen flow driven by scripts, as the game runs it: a layer file with its
// include and handler, a click that the handler answers by starting a
// controller and pushing a layer, and the controller popping it again.
#include <gtest/gtest.h>

#include "../core/LuaFixture.h"
#include "UiTestSupport.h"
#include "core/LuaCall.h"
#include "core/VariableSet.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/IController.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/WidgetObserver.h"

namespace {

// A button in its simplest form: a press on it queues (name, "down").
class Clicker : public Widget {
public:
    // Ignores its element: every Clicker sits at 100, 100 and is 50 wide and high, so the test's
    // press at (120, 120) hits it and the one at (10, 10) misses.
    Clicker(const std::string& name, const TiXmlElement* elem) : Widget(name) {
        _x = _relX = _initX = 100;
        _y = _relY = _initY = 100;
        _width = _height = 50;
        _hitRect = Rect(_x, _y, _width, _height);
    }
    // The result says whether the press was taken. A miss must return before putMessage, as the
    // test counts on a missed press leaving the handler's record unchanged.
    bool MouseDown(const Point& p) override {
        if (!HitTest(p)) return false;
        Core::messageManager.putMessage(Message(_name, "down"));
        return true;
    }
};

// Runs for "frames" updates and then pops the top layer, as a transition does
// in the call that first finds it finished.
class PopAfter : public IController {
public:
    // Reads "frames" once, here, so a later change to the settings has no effect on the countdown.
    explicit PopAfter(VariableSet& settings) : IController("PopAfter"), _frames(settings.getInt("frames")) {
        ++alive;
    }
    ~PopAfter() override { --alive; }
    void Update(float dt) override {
        // A step of zero length does not use up a frame.
        if (dt > 0.0f) --_frames;
    }
    // This query has a side effect: the first call that finds the countdown at zero pops the top
    // layer. _done keeps a second call from popping the layer below as well, while the answer
    // stays true.
    bool IsFinished() override {
        if (_frames > 0) return false;
        if (!_done) Core::mainScreen.popLayer();
        _done = true;
        return true;
    }
    // Goes up in the constructor and down in the destructor, so the test can see that the
    // controller was really deleted and not just taken off the list.
    static int alive;

private:
    int _frames;
    bool _done = false;
};
int PopAfter::alive = 0;

struct ScriptedFlow : LuaFixture {
    // LuaFixture comes first, then the UI. The two names registered here are the ones that the
    // layer file uses as an element and the script passes to controlFactory:Create.
    void SetUp() override {
        LuaFixture::SetUp();
        ui_test::StartUiTest();
        ui_test::EnsureWidgetType<Clicker>("Clicker");
        ui_test::EnsureControllerType<PopAfter>("PopAfter");
    }
    // The screen is shared by the tests of the program, so a layer left on it would still be there
    // in the next one. The layers go while the fixture's Lua side is still up.
    void TearDown() override {
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        WidgetObserver::ClearLayer();
        LuaFixture::TearDown();
    }

    // One frame of the main loop, as far as the screen and the controllers go.
    void Frame(float dt) {
        // Messages go first, so a controller that a handler adds is flushed in and gets its first
        // Update in the same frame. With the update ahead of the messages, the frame counts in the
        // test below would shift by one.
        Core::mainScreen.ProcessMessages();
        if (Core::controllerManager.HasPending()) Core::controllerManager.FlushPending();
        Core::controllerManager.Update(dt);
        Core::mainScreen.Update(dt);
        // The second flush takes in what the updates themselves left pending, so that it does not
        // wait for the next frame.
        if (Core::controllerManager.HasPending()) Core::controllerManager.FlushPending();
    }
};

}  // namespace

TEST_F(ScriptedFlow, ClickStartsAControllerAndPushesALayerThatTheControllerPopsAgain) {
    // The handler appends "publisher/data;" to the global seen for every message it gets, which
    // lets the test check both what arrived and in which order. The nil of the first call is
    // covered by "or ''".
    testing_support::WriteFile(dir / "flow.lua",
                               "function FlowMenuHandler(m)\n"
                               "  seen = (seen or '') .. m:getPublisher() .. '/' .. m:getData() .. ';'\n"
                               "  if m:is('Play', 'down') then\n"
                               "    local settings = VariableSet()\n"
                               "    settings:setInt('frames', 2)\n"
                               "    kernel:addController(controlFactory:Create('PopAfter', settings))\n"
                               "    Screen:pushLayer(GUI:getLayer('FlowGame'))\n"
                               "  end\n"
                               "end\n");
    // The include stands after the layer that names FlowMenuHandler, and the handler is still
    // expected to answer. Play has no position here because Clicker sets its own.
    testing_support::WriteFile(dir / "flow.xml",
                               "<Layers>"
                               "<Layer name=\"FlowMenu\"><Script>FlowMenuHandler</Script>"
                               "<Controls><Clicker name=\"Play\"/></Controls></Layer>"
                               "<Layer name=\"FlowGame\"><Handler>drop</Handler></Layer>"
                               "<include>" + dir / "flow.lua" + "</include>"
                               "</Layers>");
    // The message is just queued by this script; the handler sees it in the first Frame, after the
    // layer has been pushed.
    Run("GUI:LoadLayers('" + dir / "flow.xml" + "')\n"
        "Screen:pushLayer(GUI:getLayer('FlowMenu'))\n"
        "MessageManager:putMessage(Message('Hello'))\n");
    ASSERT_EQ(Core::mainScreen.getMainLayerName(), "FlowMenu");

    // Hello carries no data, so its record is "Hello/" and the closing semicolon.
    Frame(0.1f);
    EXPECT_EQ(Global("seen"), "Hello/;");

    EXPECT_FALSE(WidgetObserver::MouseDown({10, 10})) << "a miss queues nothing";
    EXPECT_TRUE(WidgetObserver::MouseDown({120, 120}));
    // The click is handled, FlowGame is pushed and the new controller has its first update: its
    // count goes from 2 to 1.
    Frame(0.1f);
    EXPECT_EQ(Global("seen"), "Hello/;Play/down;");
    EXPECT_EQ(Core::mainScreen.getMainLayerName(), "FlowGame");
    EXPECT_EQ(PopAfter::alive, 1);
    ASSERT_EQ(Core::controllerManager.Controllers().size(), 1u);

    // The second update brings the count to 0, but IsFinished was asked before it, so FlowGame
    // stays for one more frame.
    Frame(0.1f);
    EXPECT_EQ(Core::mainScreen.getMainLayerName(), "FlowGame") << "two updates done, not yet asked again";
    Frame(0.1f);
    EXPECT_EQ(Core::mainScreen.getMainLayerName(), "FlowMenu");
    EXPECT_EQ(PopAfter::alive, 0) << "deleted in the frame it finished";
    EXPECT_TRUE(Core::controllerManager.Controllers().empty());
    // Popping must also hand mouse input back to the menu, not just show it again.
    EXPECT_EQ(WidgetObserver::GetLayer(), Core::guiManager.getLayer("FlowMenu"));
    EXPECT_EQ(ErrorCount(LuaCallErrorTitle("FlowMenuHandler")), 0) << LogText();
}

TEST_F(ScriptedFlow, UnknownControllerTypeGivesNilAndNothingRuns) {
    // The nil from Create is passed on to addController on purpose: it must be refused there
    // without becoming pending. Each of the two refusals leaves the text of its failed condition
    // in the log.
    Run("local c = controlFactory:Create('NoSuchController', VariableSet())\n"
        "isNil = tostring(c == nil)\n"
        "kernel:addController(c)\n");
    EXPECT_EQ(Global("isNil"), "true");
    EXPECT_FALSE(Core::controllerManager.HasPending());
    EXPECT_NE(LogText().find(Log::EscapeHtml("iter != m_object_creator.end()")), std::string::npos);
    EXPECT_NE(LogText().find("controller != NULL"), std::string::npos);
}
