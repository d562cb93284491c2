// The sliders that move whole layers, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransitionFixture.h"
#include "core/Math.h"
#include "ui/LayerSliders.h"
#include "ui/MenuSliders.h"

using ui_test::Journal;

namespace {

// GoogleTest builds a new fixture for each test, so settings starts empty every time and a test
// names just the keys it wants. A slider is handed to Start, moved on by Frame with seconds, and
// then checked through the layer stack, the input layer and the handler calls.
struct SliderTransitionTest : ui_test::TransitionFixture {
    VariableSet settings;

    // The values the menu widget was told under one step word, in order.
    static std::vector<float> Told(const std::string& word) {
        // The comma is part of the prefix so that a word which merely begins with the wanted one
        // does not match. An entry starting "Menu.Accept(SetStepX,400" gives 400. The result is
        // empty if the widget was not told that word since the journal was last cleared, so back()
        // and front() need at least one such entry.
        std::vector<float> values;
        const std::string prefix = "Menu.Accept(" + word + ",";
        for (const std::string& entry : Journal()) {
            if (entry.compare(0, prefix.size(), prefix) == 0)
                values.push_back(StringToFloat(entry.substr(prefix.size())));
        }
        return values;
    }
};

}  // namespace

// No Type and no fadeLayer are given, so this covers the defaults: Cross4 as the veil under the
// window, and a start 600 up, turned by 90 degrees about the point (400, 300). The window takes
// the input from the start, while it is still moving.
TEST_F(SliderTransitionTest, FadePushDropsTheWindowInOverAHalfVeil) {
    settings.setString("Layer", "L1");
    settings.setString("EndHandler", "onEnd");
    Start(new FadePushSlider(settings));
    EXPECT_EQ(Stack(), "Base,Cross4,L1");
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("L1"));
    ::Layer* window = LayerNamed("L1");
    EXPECT_FLOAT_EQ(window->_posY, 600.0f);
    EXPECT_FLOAT_EQ(window->_angle, 90.0f);
    EXPECT_FLOAT_EQ(window->_rotateCenterX, 400.0f);
    EXPECT_FLOAT_EQ(window->_rotateCenterY, 300.0f);
    EXPECT_EQ(Alpha("Cross4"), 0);

    // The slide advances by 1.3 per second, so this frame brings it to exactly one half, where the
    // veil has 64 of its final 128.
    Frame(0.5f / 1.3f);
    EXPECT_EQ(Alpha("Cross4"), 64);
    EXPECT_GT(window->_posY, 0.0f);
    EXPECT_LT(window->_posY, 600.0f);
    EXPECT_EQ(Calls(), "");

    Frame(1.0f);  // past the end: shown at its end position at once
    EXPECT_FLOAT_EQ(window->_posX, 0.0f);
    EXPECT_FLOAT_EQ(window->_posY, 0.0f);
    EXPECT_FLOAT_EQ(window->_angle, 0.0f);
    EXPECT_EQ(Alpha("Cross4"), 128);
    EXPECT_EQ(Calls(), "");
    // Reaching the end position and ending are two separate frames. The handler must not have run
    // yet here, and even a frame of 0.01 is then enough to call it and drop the slider.
    EXPECT_TRUE(Running());
    Frame(0.01f);
    EXPECT_EQ(Calls(), "E");
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), "Base,Cross4,L1");
}

TEST_F(SliderTransitionTest, FadePushStartsFromTheWindowsInitialWidgetPositions) {
    Widget* w = WidgetOf("L1", "L1");
    // The widget is moved away first, so the zeros below can come only from the slider putting it
    // back to where it began.
    w->MoveTo(300, 200);
    settings.setString("Layer", "L1");
    Start(new FadePushSlider(settings));
    EXPECT_EQ(w->_x, 0);
    EXPECT_EQ(w->_y, 0);
}

TEST_F(SliderTransitionTest, FadePushTypesAndAnUnknownOne) {
    struct Case {
        int type;
        float x0, y0, angle0;
    } cases[] = {{1, -800, 0, 0}, {2, 0, -600, 0}, {7, 0, 600, 90}};
    // Type 7 stands for a number the slider does not know: it must start like the slide without a
    // Type, at (0, 600) and 90 degrees. Types 1 and 2 come from the left and from below without a
    // turn.
    for (const Case& c : cases) {
        // The slider of the previous case has not finished, so it is stopped before the next one
        // starts to move the same layer L1. The settings are made anew as well, so no Type carries
        // over.
        StopAll();
        VariableSet s;
        s.setString("Layer", "L1");
        s.setInt("Type", c.type);
        Start(new FadePushSlider(s));
        ::Layer* window = LayerNamed("L1");
        EXPECT_FLOAT_EQ(window->_posX, c.x0) << c.type;
        EXPECT_FLOAT_EQ(window->_posY, c.y0) << c.type;
        EXPECT_FLOAT_EQ(window->_angle, c.angle0) << c.type;
    }
}

TEST_F(SliderTransitionTest, FadePushWithoutAVeilStillSlides) {
    settings.setString("Layer", "L1");
    // This layer exists and goes onto the stack, but it holds no widget of its own name to fade.
    // The failed lookup is logged and the window must still arrive and the slider end.
    settings.setString("fadeLayer", "NoVeil");
    Start(new FadePushSlider(settings));
    EXPECT_EQ(Stack(), "Base,NoVeil,L1");
    EXPECT_TRUE(Logged("(i!=_widgetsMap.end())"));
    Frame(1.0f);
    Frame(0.01f);
    EXPECT_FALSE(Running());
    EXPECT_FLOAT_EQ(LayerNamed("L1")->_posY, 0.0f);
}

TEST_F(SliderTransitionTest, FadePopTakesTheWindowAndTheVeilAway) {
    // The pop gets no layer name and works on what is on top, so the stack is first built in the
    // order a push leaves behind: the veil, then the window.
    Core::mainScreen.pushLayer(LayerNamed("Cross4"));
    Core::mainScreen.pushLayer(LayerNamed("L1"));
    settings.setString("EndHandler", "onEnd");
    settings.setInt("Type", 1);
    Start(new FadePopSlider(settings));
    EXPECT_EQ(Alpha("Cross4"), 128);
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr) << "the leaving window takes no click";
    ::Layer* window = LayerNamed("L1");
    // At one half the veil has already lost half of its 128, but the window is still at 0: its way
    // to -800 lies in the later part of the slide.
    Frame(0.5f / 1.3f);
    EXPECT_NEAR(window->_posX, 0.0f, 1e-3);
    EXPECT_EQ(Alpha("Cross4"), 64);
    // Frames add up, so only the difference from one half to two thirds is passed. There the
    // window is tilted by 3 degrees, and the input is still off.
    Frame((2.0f / 3 - 0.5f) / 1.3f);
    EXPECT_NEAR(window->_angle, 3.0f, 1e-2);
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(window->_posX, -800.0f);
    EXPECT_EQ(Alpha("Cross4"), 0);
    EXPECT_EQ(Stack(), "Base,Cross4,L1");
    // Both layers are still on the stack at the end position. This closing frame removes them
    // together, gives the input to Base and calls the handler.
    Frame(0.01f);
    EXPECT_EQ(Stack(), "Base");
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("Base"));
    EXPECT_EQ(Calls(), "E");
}

TEST_F(SliderTransitionTest, CrossSliderPutsTheNewLayerInTheOldOnesPlace) {
    Core::mainScreen.pushLayer(LayerNamed("L1"));
    settings.setString("Layer", "L2");
    settings.setString("EndHandler", "onEnd");
    Start(new CrossSlider(settings));
    EXPECT_EQ(Stack(), "Base,L1,L2");
    // Neither layer takes input during the change; L2 gets it when L1 has been removed.
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr);
    EXPECT_FLOAT_EQ(LayerNamed("L2")->_posY, 600.0f);
    EXPECT_FLOAT_EQ(LayerNamed("L1")->_posY, 0.0f);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(LayerNamed("L2")->_posY, 0.0f);
    // Both layers travel the same 600 in the same direction, the new one from 600 to 0 and the old
    // one from 0 to -600, so they stay edge to edge.
    EXPECT_FLOAT_EQ(LayerNamed("L1")->_posY, -600.0f);
    Frame(0.01f);
    EXPECT_EQ(Stack(), "Base,L2");
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("L2"));
    EXPECT_EQ(Calls(), "E");
}

TEST_F(SliderTransitionTest, CrossSliderTypeTwoGoesTheOtherWay) {
    Core::mainScreen.pushLayer(LayerNamed("L1"));
    settings.setString("Layer", "L2");
    settings.setInt("Type", 2);
    Start(new CrossSlider(settings));
    EXPECT_FLOAT_EQ(LayerNamed("L2")->_posY, -600.0f);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(LayerNamed("L1")->_posY, 600.0f);
}

// A slider that cannot find its layer must still call its handler, because a script waiting for
// the end would otherwise wait forever. Stack and input have to stay as they were, both after the
// start and after the end.
TEST_F(SliderTransitionTest, MissingLayersChangeNothingAndOnlyEnd) {
    struct Case {
        const char* what;
        std::function<IController*(VariableSet&)> make;
        const char* layer;
        const char* report;
    } cases[] = {
        {"FadePushSlider without Layer", [](VariableSet& s) { return new FadePushSlider(s); }, nullptr, "false"},
        {"FadePushSlider with an unknown layer", [](VariableSet& s) { return new FadePushSlider(s); }, "Gone",
         "Layer #Gone not exists"},
        {"CrossSlider without Layer", [](VariableSet& s) { return new CrossSlider(s); }, nullptr, "false"},
        {"CrossSlider with an unknown layer", [](VariableSet& s) { return new CrossSlider(s); }, "Gone",
         "Layer #Gone not exists"},
    };
    for (const Case& c : cases) {
        // The script's record of calls is emptied for each case. Without this the second case
        // would read "EE" instead of "E".
        Run("calls = ''");
        Log::Init(logPath, true);
        VariableSet s;
        s.setString("EndHandler", "onEnd");
        // A null layer means that the key is left out altogether, which is a different case from
        // naming a layer that does not exist.
        if (c.layer) s.setString("Layer", c.layer);
        ::Layer* input = WidgetObserver::GetLayer();
        Start(c.make(s));
        EXPECT_TRUE(Logged(c.report)) << c.what;
        EXPECT_EQ(Stack(), "Base") << c.what;
        EXPECT_EQ(WidgetObserver::GetLayer(), input) << c.what;
        Frame(0.1f);
        EXPECT_FALSE(Running()) << c.what;
        EXPECT_EQ(Calls(), "E") << c.what;
        EXPECT_EQ(Stack(), "Base") << c.what;
    }
}

// The "B" shows that the handler was entered before it failed. One error line and a finished
// slider show that the failure is neither retried nor keeps the slider alive.
TEST_F(SliderTransitionTest, AFailingEndHandlerWritesOneErrorLine) {
    settings.setString("Layer", "L1");
    settings.setString("EndHandler", "broken");
    Start(new FadePushSlider(settings));
    Frame(1.0f);
    Frame(0.01f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Calls(), "B");
    EXPECT_EQ(CountLogged("LUA Error calling [broken]"), 1);
    EXPECT_TRUE(Logged("boom"));
}

TEST_F(SliderTransitionTest, MenuPushRunsItsThreeStepsAndEndsAfterAHold) {
    settings.setString("Layer", "Menu");
    Start(new MenuPushSlider(settings));
    EXPECT_EQ(Stack(), "Base,Menu");
    // The lists are compared whole, so the number of messages at the start counts too: two each
    // for x and y, one for alpha.
    EXPECT_EQ(Told("SetStepX"), std::vector<float>({400.0f, 400.0f}));
    EXPECT_EQ(Told("SetStepY"), std::vector<float>({500.0f, 500.0f}));
    EXPECT_EQ(Told("SetStepAlpha"), std::vector<float>({0.0f}));
    // The start values are dropped so that the count in the loop below begins at zero.
    Journal().clear();

    // a = 1: step y done; a = 2: step x done; a = 2.5: half the alpha; a = 3: all in.
    const float frames[] = {0.5f, 0.5f, 0.25f, 0.25f};
    const float x[] = {400, 0, 0, 0}, y[] = {0, 0, 0, 0}, alpha[] = {0, 0, 0.5f, 1};
    for (int i = 0; i < 4; ++i) {
        Frame(frames[i]);
        // After frame i there must be i + 1 values, which means one message per frame. ASSERT
        // stops the test here, before back() could be called on an empty list of x values.
        ASSERT_EQ(Told("SetStepX").size(), static_cast<size_t>(i + 1));
        EXPECT_NEAR(Told("SetStepX").back(), x[i], 1e-3) << i;
        EXPECT_NEAR(Told("SetStepY").back(), y[i], 1e-3) << i;
        EXPECT_NEAR(Told("SetStepAlpha").back(), alpha[i], 1e-3) << i;
    }
    // This brings a to 3.4. The next frame passes 3.5 with 3.6, and the one after it ends the
    // slider.
    Frame(0.2f);
    EXPECT_TRUE(Running()) << "holds until 3.5";
    Frame(0.1f);
    Frame(0.01f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), "Base,Menu");
    EXPECT_EQ(Calls(), "");
}

TEST_F(SliderTransitionTest, MenuPushMidwayValuesFollowTheCurves) {
    settings.setString("Layer", "Menu");
    Start(new MenuPushSlider(settings));
    Journal().clear();
    Frame(0.5f / 3);  // a = 1/3: step y at its second key
    EXPECT_NEAR(Told("SetStepY").back(), 120.0f, 1e-2);
    EXPECT_NEAR(Told("SetStepX").back(), 400.0f, 1e-3);
}

TEST_F(SliderTransitionTest, MenuPushDirectlyWithoutPushing) {
    // This constructor takes the layer itself. With false the steps run although the layer is not
    // put on the stack; with true it is pushed as in the settings form.
    Start(new MenuPushSlider(LayerNamed("Menu"), false));
    EXPECT_EQ(Stack(), "Base");
    EXPECT_EQ(Told("SetStepX").front(), 400.0f);
    StopAll();
    Start(new MenuPushSlider(LayerNamed("Menu"), true));
    EXPECT_EQ(Stack(), "Base,Menu");
}

TEST_F(SliderTransitionTest, MenuPopWithoutNeedPopLeavesTheStackAndTheInputOff) {
    Core::mainScreen.pushLayer(LayerNamed("Menu"));
    settings.setString("Layer1", "Menu");
    Start(new MenuPopSlider(settings));
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr);
    Journal().clear();
    // The pop runs the push backwards, alpha first, again at 2 per second: 0.25 s gives a = 0.5,
    // 1.5 s gives 3, 2.5 s gives 5 and 2.8 s gives 5.6, past the end at 5.5.
    Frame(0.25f);
    EXPECT_NEAR(Told("SetStepAlpha").back(), 0.5f, 1e-3);
    Frame(1.25f);  // a = 3: all out
    EXPECT_NEAR(Told("SetStepX").back(), 400.0f, 1e-3);
    EXPECT_NEAR(Told("SetStepY").back(), 500.0f, 1e-3);
    Frame(1.0f);
    EXPECT_TRUE(Running()) << "waits until 5.5";
    Frame(0.3f);
    Frame(0.01f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), "Base,Menu");
    // Without NeedPopLayer the input stays off after the end, so whoever started this slider has
    // to give it to a layer again.
    EXPECT_EQ(WidgetObserver::GetLayer(), nullptr);
    EXPECT_EQ(Calls(), "");
}

TEST_F(SliderTransitionTest, MenuPopWithNeedPopTakesTheTopLayer) {
    Core::mainScreen.pushLayer(LayerNamed("Menu"));
    settings.setString("Layer1", "Menu");
    settings.setString("NeedPopLayer", "true");
    Start(new MenuPopSlider(settings));
    // Three seconds give a = 6, past 5.5 in one step; the following frame takes the layer off.
    Frame(3.0f);
    Frame(0.01f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), "Base");
}

TEST_F(SliderTransitionTest, MenuSlidersWithoutTheirMenuDoNothing) {
    settings.setString("Layer", "L1");  // holds a widget "L1": that is its menu
    settings.setString("Layer1", "Base");  // holds no widget "Base"
    // The logged lookup failure shows that the pop goes by Layer1: L1, named under Layer, does
    // hold its menu. The input is left with Base because the slider gives up before switching it
    // off.
    Start(new MenuPopSlider(settings));
    EXPECT_TRUE(Logged("(i!=_widgetsMap.end())"));
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("Base"));
    Frame(0.1f);
    EXPECT_FALSE(Running());
    VariableSet none;
    Start(new MenuPushSlider(none));
    EXPECT_EQ(Stack(), "Base");
    Frame(0.1f);
    EXPECT_FALSE(Running());
}
