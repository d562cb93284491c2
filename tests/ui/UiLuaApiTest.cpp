// The screen, the GUI manager, layers, widgets and controllers as the scripts reach them.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "../core/LuaFixture.h"
#include "UiTestSupport.h"
#include "ui/Factories.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/IController.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/WidgetObserver.h"

namespace {

// Answers every question with its own name and the question's publisher.
class Answerer : public Widget {
public:
    explicit Answerer(const std::string& name) : Widget(name) {}
    Message QueryState(const Message& message) override { return Message(_name, "answer:" + message.getPublisher()); }
};

// Counts its updates into the setting "count" it was made with; finishes after "updates" of them.
class CountingController : public IController {
public:
    // The limit is read from the settings once, here. Changing them later does not affect a
    // running controller.
    explicit CountingController(VariableSet& settings)
        : IController("Counting"), _limit(settings.getInt("updates")) {
        ++made;
    }
    void Update(float) override { ++updates; }
    bool IsFinished() override { return updates >= _limit; }

    // Both counts are static because the kernel deletes the controller before the test reads them.
    // They are shared by all instances, so SetUp has to zero them.
    static int made;
    static int updates;

private:
    int _limit;
};
int CountingController::made = 0;
int CountingController::updates = 0;

struct UiLuaApiTest : LuaFixture {
    void SetUp() override {
        // The base goes first because Run further down needs its Lua state.
        LuaFixture::SetUp();
        ui_test::StartUiTest();
        // The game's factories outlive a single test, so the two test types are registered on the
        // first SetUp only.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Core::widgetFactory.Register<Answerer>("Answerer");
            Core::controllerFactory.Register<CountingController>("Counting");
        }
        CountingController::made = CountingController::updates = 0;
        // These three functions keep the fade count in the Lua global "fades", where a test can
        // set it from a script and see what saving, clearing and restoring the screen do to it.
        Run("fades = 0 function GetFadeScreensNumber() return fades end "
            "function SetFadeScreensNumber(n) fades = n end function ResetFadeScreens() fades = 0 end");
        layerFile = ui_test::WriteLayerFile(
            dir,
            "<Layer name=\"LuaMenu\"><Controls>" + ui_test::ProbeXml("play", 100, 200, 80, 40) +
                "<Answerer name=\"oracle\"/></Controls></Layer><Layer name=\"LuaOptions\"/>",
            "lua_layers.xml");
    }
    void TearDown() override {
        // The screen and the observer layer are emptied before the base fixture is torn down, the
        // reverse of the order in SetUp.
        Core::mainScreen.Clear();
        WidgetObserver::ClearLayer();
        LuaFixture::TearDown();
    }

    // Reads a script's global as a widget pointer. The script must leave out "local", or the name
    // is gone when its chunk ends.
    Widget* LuaWidget(const std::string& global) {
        return luabind::object_cast<Widget*>(luabind::globals(GetLuaState())[global]);
    }

    std::string layerFile;
};

TEST_F(UiLuaApiTest, LayersAreLoadedPushedAndPopped) {
    // The path stands in Lua long brackets, so backslashes in it are not taken as escapes. The
    // other scripts here do the same.
    Run("GUI:LoadLayers([[" + layerFile + "]]) Screen:pushLayer(GUI:getLayer('LuaMenu')) "
        "Screen:pushLayer(GUI:getLayer('LuaOptions')) top = Screen:getMainLayerName() Screen:popLayer() "
        "after = Screen:getMainLayerName()");
    EXPECT_EQ(Global("top"), "LuaOptions");
    EXPECT_EQ(Global("after"), "LuaMenu");
    // Comparing addresses shows that the script pushed the manager's own layer object.
    EXPECT_EQ(Core::mainScreen.GetTopLayer(), Core::guiManager.getLayer("LuaMenu"));
}

TEST_F(UiLuaApiTest, SavedStackComesBackWithTheFadeCount) {
    // The script joins the fade count and the top layer's name into one string. After Clear that
    // is "0" with an empty name. After RestoreLayers it is "2LuaMenu", so both the count and the
    // stack came back.
    Run("GUI:LoadLayers([[" + layerFile + "]]) Screen:pushLayer(GUI:getLayer('LuaMenu')) fades = 2 "
        "Screen:SaveLayers() Screen:Clear() cleared = fades .. Screen:getMainLayerName() "
        "Screen:RestoreLayers() restored = fades .. Screen:getMainLayerName()");
    EXPECT_EQ(Global("cleared"), "0");
    EXPECT_EQ(Global("restored"), "2LuaMenu");
}

TEST_F(UiLuaApiTest, MissingLayerIsNil) {
    Run("GUI:LoadLayers([[" + layerFile + "]]) missing = GUI:getLayer('NoSuchLayer') result = tostring(missing == nil)");
    EXPECT_EQ(Global("result"), "true");
}

// The script holds plain widgets, but its calls must arrive at the overrides. The probe writes the
// message into the journal, and the oracle answers with its own name as publisher and
// "answer:Level" as data, built from the publisher of the question.
TEST_F(UiLuaApiTest, WidgetMessagesReachTheWidgetsOwnClass) {
    Run("GUI:LoadLayers([[" + layerFile + "]]) local layer = GUI:getLayer('LuaMenu') "
        "layer:getWidget('play'):AcceptMessage(Message('SetText', 'Go')) "
        "local answer = layer:getWidget('oracle'):QueryState(Message('Level')) "
        "result = answer:getPublisher() .. '|' .. answer:getData() "
        "exists = tostring(layer:IsWidgetExists('play')) .. tostring(layer:IsWidgetExists('stop'))");
    // Calling back() on an empty vector is undefined, so an empty journal has to end the test
    // here.
    ASSERT_FALSE(ui_test::Journal().empty());
    EXPECT_EQ(ui_test::Journal().back(), "play.Accept(SetText,Go)");
    EXPECT_EQ(Global("result"), "oracle|answer:Level");
    EXPECT_EQ(Global("exists"), "truefalse");
}

TEST_F(UiLuaApiTest, WidgetPlacesAndLooks) {
    // "play" is left global so that the test can fetch it and go on using it in later scripts.
    Run("GUI:LoadLayers([[" + layerFile + "]]) play = GUI:getLayer('LuaMenu'):getWidget('play') "
        "play:setVisible(false) play:setColor(Color(10, 20, 30, 40)) play:setPosition(Point(10, 20))");
    Widget* play = LuaWidget("play");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->_visible);
    EXPECT_EQ(play->_color, Color(10, 20, 30, 40));
    EXPECT_EQ(play->_x, 10);
    // Scripts give y from the top while widgets store it from the bottom: 600 - 20 = 580. The
    // declared y of 200 was turned the same way, which is why ResetPosition brings back 400.
    EXPECT_EQ(play->_y, 580) << "scripts count y from the top";
    Run("play:ResetPosition()");
    EXPECT_EQ(play->_x, 100);
    EXPECT_EQ(play->_y, 400);
    // Centring an 80 wide widget on 300 puts its left edge at 300 - 40 = 260. setInitPosition
    // stores that, so the reset after the move to (0, 0) returns to 260 and not to the declared
    // 100. The centre travels out through a VariableSet, where C++ can read it as a point.
    Run("play:SetCenterPosition(Point(300, 300)) local c = play:GetCenterPosition() "
        "v = VariableSet() v:setPoint('c', c) play:setInitPosition() play:setPosition(Point(0, 0)) play:ResetPosition()");
    VariableSet* v = luabind::object_cast<VariableSet*>(luabind::globals(GetLuaState())["v"]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getPoint("c"), Point(300, 300));
    EXPECT_EQ(play->_x, 260) << "the initial position is where the centre put it";
    Run("GUI:getLayer('LuaMenu'):UpdateRotateCenter('play')");
}

TEST_F(UiLuaApiTest, WidgetsTravelInNamedValues) {
    Run("GUI:LoadLayers([[" + layerFile + "]]) v = VariableSet() v:setWidget('target', "
        "GUI:getLayer('LuaMenu'):getWidget('oracle')) same = v:getWidget('target')");
    // Equal addresses mean that the set carries the widget itself and not a copy.
    EXPECT_EQ(LuaWidget("same"), Core::guiManager.getLayer("LuaMenu")->getWidget("oracle"));
}

TEST_F(UiLuaApiTest, ControllersMadeByTypeNameRunUnderTheKernel) {
    Run("local settings = VariableSet() settings:setInt('updates', 2) "
        "c = controlFactory:Create('Counting', settings) kernel:addController(c) result = type(c)");
    EXPECT_EQ(Global("result"), "userdata");
    EXPECT_EQ(CountingController::made, 1);
    // A controller added by a script waits among the pending ones until this flush. After two
    // updates IsFinished is true, and the manager drops the controller.
    Core::controllerManager.FlushPending();
    Core::controllerManager.Update(0.1f);
    Core::controllerManager.Update(0.1f);
    EXPECT_EQ(CountingController::updates, 2);
    EXPECT_TRUE(Core::controllerManager.Controllers().empty()) << "finished and deleted by the kernel";
}

// An unknown type gives nil, and handing that nil on to the kernel must do no harm. The flush
// comes last so that a null left in the queue would show up here.
TEST_F(UiLuaApiTest, UnknownControllerTypeIsNil) {
    Run("local c = controlFactory:Create('NoSuchController', VariableSet()) result = tostring(c == nil) "
        "kernel:addController(c)");
    EXPECT_EQ(Global("result"), "true");
    EXPECT_TRUE(Core::controllerManager.Controllers().empty());
    Core::controllerManager.FlushPending();
}

TEST_F(UiLuaApiTest, TextsFromScripts) {
    std::string texts = dir / "texts.xml";
    // The text is Cyrillic on purpose: it has to come back from the file byte for byte. The table
    // is keyed by the bare id.
    testing_support::WriteFile(texts, "<TextResources><string id=\"LuaQuit\">Выход</string></TextResources>");
    Run("GUI:LoadText([[" + texts + "]])");
    auto it = Core::guiManager.Strings().find("LuaQuit");
    // Without this stop, a missing id would make the next line read through the end iterator.
    ASSERT_NE(it, Core::guiManager.Strings().end());
    EXPECT_EQ(it->second, "Выход");
}

}  // namespace
