// The fader frame by frame: with a frame of 1/12 s its time moves by a
// quarter, so it is done after four frames and ends in the fifth.
#include "ui/Fader.h"

#include <gtest/gtest.h>

#include "TransitionFixture.h"

using ui_test::Journal;

namespace {

const float kFrame = 1.0f / 12.0f;

// Each test starts from the stack Base, L1 and from a complete set of settings, and changes single
// entries before it constructs its Fader. The window is kept as a raw pointer so that its colour
// can be read between frames.
struct FaderTest : ui_test::TransitionFixture {
    VariableSet settings;
    Widget* window = nullptr;

    void SetUp() override {
        TransitionFixture::SetUp();
        Core::mainScreen.pushLayer(LayerNamed("L1"));
        window = WidgetOf("L1", "L1");
        settings.setWidget("Widget", window);
        // The widget starts as opaque white, so this target leaves red, green and blue alone and
        // moves alpha from 255 to 0.
        settings.setColor("To", Color(255, 255, 255, 0));
        settings.setString("EndHandler", "onEnd");
    }
};

}  // namespace

TEST_F(FaderTest, FadesTheWidgetWithInputOffAndEndsOnce) {
    Start(new Fader(settings));
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr);
    EXPECT_EQ(window->_color.alpha, 255);
    // A frame shows the time as it stood before that frame moved it: 0, 0.25, 0.5, 0.75. Alpha is
    // 255 * (1 - time), that is 255, 191.25, 127.5 and 63.75, and the tolerance of 1 takes up the
    // rounding.
    const int alphas[] = {255, 191, 127, 63};
    for (int expected : alphas) {
        Frame(kFrame);
        EXPECT_NEAR(window->_color.alpha, expected, 1);
        EXPECT_EQ(WidgetObserver::GetLayer(), nullptr) << "no input while fading";
        EXPECT_EQ(Calls(), "");
    }
    // The time is now at its end, so this frame sets the exact target, calls the handler and
    // finishes the fader.
    Frame(kFrame);
    EXPECT_EQ(window->_color.alpha, 0);
    EXPECT_EQ(Calls(), "E");
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), "Base,L1");
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr) << "input stays off until the stack changes";
    // A further frame must not call the handler again.
    Frame(kFrame);
    EXPECT_EQ(Calls(), "E");
    Core::mainScreen.pushLayer(LayerNamed("L2"));
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("L2"));
}

TEST_F(FaderTest, TheColourFadesInEveryChannelOfTheSubtree) {
    settings.setColor("To", Color(0, 0, 0, 255));
    Start(new Fader(settings));
    Frame(kFrame);
    Frame(kFrame);
    // The third frame shows time 0.5: red and blue are halfway from 255 to 0 at 127.5, while alpha
    // runs from 255 to 255.
    Frame(kFrame);
    EXPECT_NEAR(window->_color.red, 127, 1);
    EXPECT_NEAR(window->_color.blue, 127, 1);
    EXPECT_EQ(window->_color.alpha, 255);
}

TEST_F(FaderTest, ScaledWithPopZoomsTheTopLayerOutThenRemovesIt) {
    settings.setString("FaderType", "Scaled");
    settings.setBool("PopLayer", true);
    Start(new Fader(settings));
    ::Layer* top = LayerNamed("L1");
    // The scale grows as 1 + 0.2 * time. At time 1 it would be 1.2, but the ending frame puts it
    // back to 1.
    const float scales[] = {1.0f, 1.05f, 1.1f, 1.15f};
    for (float expected : scales) {
        Frame(kFrame);
        EXPECT_NEAR(top->_scale, expected, 1e-4);
    }
    Frame(kFrame);
    // The pop takes the layer off the stack without deleting it, so its scale can still be read
    // below.
    EXPECT_EQ(Stack(), "Base");
    EXPECT_FLOAT_EQ(top->_scale, 1.0f) << "the layer leaves at its normal size";
    EXPECT_EQ(Calls(), "E");
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("Base")) << "the pop gives the input back";
}

TEST_F(FaderTest, ScaledWithoutPopZoomsTheTopLayerIn) {
    settings.setString("FaderType", "Scaled");
    Start(new Fader(settings));
    ::Layer* top = LayerNamed("L1");
    Frame(kFrame);
    // Here the scale runs the other way, 1.2 - 0.2 * time: 1.2, then 1.15, and 1 at the end.
    EXPECT_NEAR(top->_scale, 1.2f, 1e-4);
    Frame(kFrame);
    EXPECT_NEAR(top->_scale, 1.15f, 1e-4);
    for (int i = 0; i < 3; ++i) Frame(kFrame);
    EXPECT_FLOAT_EQ(top->_scale, 1.0f);
    EXPECT_EQ(Stack(), "Base,L1");
}

TEST_F(FaderTest, PopLayerRemovesTheNamedLayerWhereverItStands) {
    Core::mainScreen.pushLayer(LayerNamed("L2"));
    settings.setBool("PopLayer", true);
    // L1 stands under L2, so popping the top instead would leave Base,L1.
    settings.setString("Layer", "L1");
    Start(new Fader(settings));
    for (int i = 0; i < 5; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L2");
}

TEST_F(FaderTest, TheEndRefreshesTheHoverOfTheInputLayer) {
    settings.setBool("PopLayer", true);
    settings.setString("Layer", "L1");
    Core::mainScreen.pushLayer(LayerNamed("L2"));
    Start(new Fader(settings));
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    // Moves recorded by the setup and the first four frames must not be counted, so the journal is
    // emptied just before the ending frame.
    Journal().clear();
    Frame(kFrame);
    // The removal moves the mouse over the new top once, the fader's end once more.
    int moves = 0;
    for (const std::string& entry : Journal()) moves += entry == "L2.MouseMove";
    EXPECT_EQ(moves, 2);
}

TEST_F(FaderTest, WithoutWidgetOrColourItOnlyEnds) {
    VariableSet noWidget;
    noWidget.setColor("To", Color(0, 0, 0, 0));
    noWidget.setString("EndHandler", "onEnd");
    noWidget.setBool("PopLayer", true);
    VariableSet noColour;
    noColour.setWidget("Widget", window);
    noColour.setString("EndHandler", "onEnd");
    noColour.setBool("PopLayer", true);
    for (VariableSet* s : {&noWidget, &noColour}) {
        // Calls and log are set up again in each pass, so that what the first set left behind
        // cannot satisfy the checks of the second.
        Run("calls = ''");
        Log::Init(logPath, true);
        ::Layer* input = WidgetObserver::GetLayer();
        Start(new Fader(*s));
        EXPECT_TRUE(Logged("findName(varName)"));
        EXPECT_EQ(WidgetObserver::GetLayer(), input) << "the input is left alone";
        // With nothing to fade, the first frame already ends it. The handler is called, but the
        // requested pop is not made.
        Frame(kFrame);
        EXPECT_FALSE(Running());
        EXPECT_EQ(Calls(), "E");
        EXPECT_EQ(Stack(), "Base,L1");
        EXPECT_EQ(window->_color, Color(255, 255, 255, 255));
    }
}

TEST_F(FaderTest, AFailingEndHandlerIsReportedByTheLuaCall) {
    settings.setString("EndHandler", "broken");
    Start(new Fader(settings));
    for (int i = 0; i < 5; ++i) Frame(kFrame);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Logged("LUA: Ошибка вызова [broken]"));
    // The handler records its B before it fails, which shows that it was called once. The failure
    // does not stop the fader from finishing.
    EXPECT_EQ(Calls(), "B");
    EXPECT_EQ(window->_color.alpha, 0);
}
