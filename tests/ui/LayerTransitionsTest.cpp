// The fading transitions frame by frame: a frame of 0.125 s moves their time
// by 0.25 at the default speeds, so the crossing comes in the fourth frame
// and the end in the eighth.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "TransitionFixture.h"
#include "ui/CrossFade.h"
#include "ui/LayerTransitions.h"

using ui_test::Journal;

namespace {

// An eighth of a second is exact in binary, so the steps add up without rounding error and the
// crossing falls in the fourth frame, not sometimes in the fifth.
const float kFrame = 0.125f;

// The shared settings for one transition. Both handlers are set beforehand, and Calls() returns
// one letter for each script call: C for the cross handler, E for the end handler, R when the
// stack is cleared and B for the broken handler.
struct FadeTest : ui_test::TransitionFixture {
    VariableSet settings;

    void SetUp() override {
        TransitionFixture::SetUp();
        settings.setString("EndHandler", "onEnd");
        settings.setString("CrossHandler", "onCross");
    }
};

// A wall clock that moves by a set step every time it is read.
std::uint32_t fakeNow = 0;
// With a step of 0 the clock stands still.
std::uint32_t fakeStep = 0;
// Returns the time before the step, so two readings around a handler differ by exactly fakeStep,
// as if the handler had taken that long.
std::uint32_t FakeTicks() {
    std::uint32_t now = fakeNow;
    fakeNow += fakeStep;
    return now;
}

}  // namespace

TEST_F(FadeTest, PushLayerDarkensChangesTheStackAtHalfTimeAndEndsAfterOneSecond) {
    settings.setString("Layer1", "L1");
    Start(new PushLayer(settings));
    // The fade layer goes on top at the start, still fully transparent.
    EXPECT_EQ(Stack(), "Base,Cross");
    EXPECT_EQ(Alpha("Cross"), 0);

    // The alpha is the time times 255 with the fraction cut off: 0.25 gives 63.75, so 63.
    const int darkening[] = {63, 127, 191};
    for (int expected : darkening) {
        Frame(kFrame);
        EXPECT_EQ(Alpha("Cross"), expected);
        EXPECT_EQ(Stack(), "Base,Cross");
    }
    Frame(kFrame);  // 0.5 s: the darkest moment
    // The new layer goes in beneath the fade layer, which stays on top to hide the change.
    EXPECT_EQ(Stack(), "Base,L1,Cross");
    EXPECT_EQ(Alpha("Cross"), 255);
    EXPECT_EQ(Calls(), "C");

    // Past the crossing the alpha follows 2 minus the time: 1.25 gives 0.75 * 255, so 191 again.
    const int brightening[] = {191, 127, 63};
    for (int expected : brightening) {
        Frame(kFrame);
        EXPECT_EQ(Alpha("Cross"), expected);
    }
    Frame(kFrame);  // 1 s: the fade layer goes, the end handler waits a frame
    EXPECT_EQ(Stack(), "Base,L1");
    EXPECT_EQ(Calls(), "C");
    EXPECT_TRUE(Running());
    Frame(kFrame);
    EXPECT_EQ(Calls(), "CE");
    EXPECT_FALSE(Running());
    // The observer has to follow the new top layer, not the fade layer that has gone.
    EXPECT_EQ(WidgetObserver::GetLayer(), LayerNamed("L1"));
}

// Layer2 is left out on purpose: a gap in the numbers is skipped and does not end the list.
TEST_F(FadeTest, PushLayerPushesTheGivenLayersInOrder) {
    settings.setString("Layer1", "L1");
    settings.setString("Layer3", "L3");
    settings.setString("Layer4", "L4");
    Start(new PushLayer(settings));
    // Eight frames for the fade and one more for the end handler.
    for (int i = 0; i < 9; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L1,L3,L4");
    EXPECT_EQ(Calls(), "CE");
}

// TimeScale 4 moves the time by 0.5 a frame, so the crossing comes in the second frame. From there
// TimeScale2 moves it by 0.125 a frame, and the way back takes eight frames.
TEST_F(FadeTest, SecondSpeedOnlyAfterTheCrossing) {
    settings.setString("Layer1", "L1");
    settings.setFloat("TimeScale", 4.0f);
    settings.setFloat("TimeScale2", 1.0f);
    Start(new PushLayer(settings));
    Frame(kFrame);
    EXPECT_EQ(Alpha("Cross"), 127);
    Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L1,Cross");
    Frame(kFrame);
    // (2 - 1.125) * 255 = 223.1.
    EXPECT_EQ(Alpha("Cross"), 223) << "1.125 of the way: an eighth back";
    // Six more frames bring the time to 1.875, still short of the end at 2.
    for (int i = 0; i < 6; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L1,Cross");
    Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L1");
}

// Without Num the transition takes away no layer but its own, yet fades and calls both handlers as
// usual.
TEST_F(FadeTest, PopLayerWithoutNumLeavesTheStackBelow) {
    Core::mainScreen.pushLayer(LayerNamed("L1"));
    Start(new PopLayer(settings));
    EXPECT_EQ(Stack(), "Base,L1,Cross");
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L1,Cross");
    for (int i = 0; i < 5; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "Base,L1");
    EXPECT_EQ(Calls(), "CE");
}

TEST_F(FadeTest, PopLayerTakesNumLayersAtTheCrossing) {
    Core::mainScreen.pushLayer(LayerNamed("L1"));
    Core::mainScreen.pushLayer(LayerNamed("L2"));
    settings.setString("Num", "2");
    Start(new PopLayer(settings));
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    // The count is for the layers below the fade layer; L2 and L1 go and the fade layer stays on
    // top.
    EXPECT_EQ(Stack(), "Base,Cross");
    for (int i = 0; i < 5; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "Base");
}

TEST_F(FadeTest, OldCrossFadeHoldsFullBlackOneFrameThenReplacesTheStack) {
    Core::mainScreen.pushLayer(LayerNamed("L1"));
    settings.setString("Layer2", "L2");
    settings.setString("Layer3", "L3");
    Start(new OldCrossFade(settings));
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    EXPECT_EQ(Alpha("Cross"), 255);
    EXPECT_EQ(Stack(), "Base,L1,Cross") << "the frame that reaches black changes nothing";
    EXPECT_EQ(Calls(), "");
    // The frame after black makes the change and also moves the time on to 1.25, hence alpha 191
    // below. The black frame therefore adds nothing to the total of eight.
    Frame(kFrame);
    EXPECT_EQ(Stack(), "L2,L3,Cross");
    EXPECT_EQ(Calls(), "RC") << "the stack is cleared before the cross handler";
    EXPECT_EQ(Alpha("Cross"), 191);
    for (int i = 0; i < 3; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "L2,L3");
    Frame(kFrame);
    EXPECT_EQ(Calls(), "RCE");
}

// With a count of 2, Layer2 is the window that stays above the fade. At the start L3 is taken off
// and L2 put over the fade layer; the crossing then replaces just what lies below, Base by L1.
TEST_F(FadeTest, MyCrossFadeKeepsTheTopWindowAboveTheFade) {
    Core::mainScreen.pushLayer(LayerNamed("L3"));
    settings.setString("NumTopLayer", "2");
    settings.setString("Layer1", "L1");
    settings.setString("Layer2", "L2");
    Start(new MyCrossFade(settings));
    EXPECT_EQ(Stack(), "Base,Cross,L2");
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "L1,Cross,L2");
    EXPECT_EQ(Calls(), "RC");
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    // The fade layer is taken out from between the two others.
    EXPECT_EQ(Stack(), "L1,L2");
    Frame(kFrame);
    EXPECT_EQ(Calls(), "RCE");
}

// In the cases with a count n, n - 1 layers leave the top at the start and Layer n goes above the
// fade. For 3 Menu and NoVeil go and L3 comes; for 4 three layers go, but there is no Layer4 to
// put on top.
TEST_F(FadeTest, MyCrossFadeCounts) {
    struct Case {
        const char* num;
        const char* afterStart;
        const char* afterCross;
        const char* atEnd;
    } cases[] = {
        // Without a count the stack is simply replaced and stays so.
        {nullptr, "Base,L4,Menu,NoVeil,Cross", "L1,L2,L3", "L1,L2,L3"},
        {"3", "Base,L4,Cross,L3", "L1,L2,Cross,L3", "L1,L2,L3"},
        {"4", "Base,Cross", "L1,L2,L3,Cross", "L1,L2,L3"},
    };
    for (const Case& c : cases) {
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        for (const char* name : {"Base", "L4", "Menu", "NoVeil"}) Core::mainScreen.pushLayer(LayerNamed(name));
        // A fresh set without handler names: the transitions must also run when there is nothing
        // to call.
        VariableSet s;
        if (c.num) s.setString("NumTopLayer", c.num);
        s.setString("Layer1", "L1");
        s.setString("Layer2", "L2");
        s.setString("Layer3", "L3");
        Start(new MyCrossFade(s));
        EXPECT_EQ(Stack(), c.afterStart) << (c.num ? c.num : "none");
        for (int i = 0; i < 4; ++i) Frame(kFrame);
        // Without a count the fade layer is cleared with the rest at the crossing, so there is no
        // fade back in.
        EXPECT_EQ(Stack(), c.afterCross) << (c.num ? c.num : "none");
        for (int i = 0; i < 5; ++i) Frame(kFrame);
        EXPECT_EQ(Stack(), c.atEnd) << (c.num ? c.num : "none");
        EXPECT_FALSE(Running());
    }
}

TEST_F(FadeTest, MyCrossFadeReportsACountAboveFourAndGoesOn) {
    settings.setString("NumTopLayer", "5");
    settings.setString("Layer1", "L1");
    Start(new MyCrossFade(settings));
    EXPECT_TRUE(Logged("_numTopLayer<=4"));
    // Just the upper bound is broken; the check for at least 1 passes.
    EXPECT_FALSE(Logged("_numTopLayer>=1"));
    for (int i = 0; i < 9; ++i) Frame(kFrame);
    EXPECT_EQ(Stack(), "L1");
    EXPECT_EQ(Calls(), "RCE");
}

TEST_F(FadeTest, TheLocationGoesToTheFirstLayersWidget) {
    settings.setString("Layer1", "L1");
    settings.setString("Location", "ToMap");
    Start(new PushLayer(settings));
    ASSERT_FALSE(Journal().empty());
    // Sent during the start, before the first frame, and ahead of any other message to a widget.
    EXPECT_EQ(Journal().front(), "L1.Accept(ToMap,)");
}

// Each case lacks a layer or widget the transition cannot do without. The transition then leaves
// the stack alone and skips the cross handler, but still calls the end handler, so a script
// waiting for the end is not left hanging.
TEST_F(FadeTest, MissingRequiredPiecesChangeNothingAndOnlyEnd) {
    // The settings are filled in by configure before make builds the transition from them.
    struct Case {
        const char* what;
        std::function<IController*(VariableSet&)> make;
        std::function<void(VariableSet&)> configure;
        const char* report;
    } cases[] = {
        {"PushLayer without Layer1", [](VariableSet& s) { return new PushLayer(s); }, [](VariableSet&) {},
         "findName(varName)"},
        {"PushLayer with an unknown Layer1", [](VariableSet& s) { return new PushLayer(s); },
         [](VariableSet& s) { s.setString("Layer1", "Nowhere"); }, "Layer #Nowhere not exists"},
        {"PopLayer whose fade layer has no BlackScreen", [](VariableSet& s) { return new PopLayer(s); },
         [](VariableSet& s) { s.setString("FadeName", "NoVeil"); }, "(i!=_widgetsMap.end())"},
        {"OldCrossFade with an unknown fade layer", [](VariableSet& s) { return new OldCrossFade(s); },
         [](VariableSet& s) { s.setString("FadeName", "Gone"); }, "Layer #Gone not exists"},
        {"MyCrossFade of two without Layer2", [](VariableSet& s) { return new MyCrossFade(s); },
         [](VariableSet& s) { s.setString("NumTopLayer", "2"); }, "_layers[1] != NULL"},
        {"CrossFade whose fade layer lacks its widget", [](VariableSet& s) { return new CrossFade(s); },
         [](VariableSet& s) { s.setString("FadeName", "Cross"); }, "(i!=_widgetsMap.end())"},
    };
    for (const Case& c : cases) {
        // The log is restarted for each case because some expect the same report, and an earlier
        // one must not satisfy a later check.
        Log::Init(logPath, true);
        Run("calls = ''");
        VariableSet s;
        s.setString("EndHandler", "onEnd");
        s.setString("CrossHandler", "onCross");
        c.configure(s);
        Start(c.make(s));
        // Checked right after the start: not even the fade layer was pushed.
        EXPECT_EQ(Stack(), "Base") << c.what;
        EXPECT_TRUE(Logged(c.report)) << c.what;
        Frame(kFrame);
        EXPECT_FALSE(Running()) << c.what;
        EXPECT_EQ(Calls(), "E") << c.what;
        EXPECT_EQ(Stack(), "Base") << c.what;
    }
}

// "broken" notes its B and then raises an error, while "missingFunction" does not exist at all.
// Each is logged once, and the layers change as if both had worked.
TEST_F(FadeTest, AFailingHandlerIsLoggedAndTheTransitionGoesOn) {
    settings.setString("Layer1", "L1");
    settings.setString("CrossHandler", "broken");
    settings.setString("EndHandler", "missingFunction");
    Start(new PushLayer(settings));
    for (int i = 0; i < 9; ++i) Frame(kFrame);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), "Base,L1");
    EXPECT_EQ(Calls(), "B");
    EXPECT_EQ(CountLogged("LUA Error calling [broken]"), 1);
    EXPECT_TRUE(Logged("boom"));
    EXPECT_EQ(CountLogged("LUA Error calling [missingFunction]"), 1);
}

// Puts the fake clock in place of the real one, so the time a cross handler takes is chosen by the
// test.
struct CrossFadeTest : FadeTest {
    CrossFade::TickSource saved = nullptr;

    void SetUp() override {
        FadeTest::SetUp();
        saved = CrossFade::SetTickSource(&FakeTicks);
        fakeNow = 1000;
        fakeStep = 0;
    }
    void TearDown() override {
        // The tick source is static and outlasts the fixture, so the former one is put back.
        CrossFade::SetTickSource(saved);
        FadeTest::TearDown();
    }

    // The times the cross-cycle widget was told, in order.
    std::vector<std::string> Told() const {
        std::vector<std::string> times;
        for (const std::string& entry : Journal()) {
            // An entry such as "CrossCycle.Accept(SetTime,0.25)" is cut down to "0.25" by dropping
            // this prefix and the closing bracket.
            const std::string prefix = "CrossCycle.Accept(SetTime,";
            if (entry.compare(0, prefix.size(), prefix) == 0)
                times.push_back(entry.substr(prefix.size(), entry.size() - prefix.size() - 1));
        }
        return times;
    }
};

TEST_F(CrossFadeTest, TellsTheRingsTheTimeAndHoldsAfterTheCrossing) {
    settings.setString("Layer1", "L1");
    settings.setString("Layer2", "L2");
    fakeStep = 50;  // the cross handler takes 50 ms
    Start(new CrossFade(settings));
    EXPECT_EQ(Stack(), "Base,CrossCycle");
    for (int i = 0; i < 4; ++i) Frame(kFrame);
    // Five times after four frames, because the start already tells 0.
    EXPECT_EQ(Told(), (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1"}));
    Frame(kFrame);  // full black for one frame
    EXPECT_EQ(Stack(), "Base,CrossCycle");
    EXPECT_EQ(WidgetOf("CrossCycle", "CrossCycle")->_color, Color(0, 0, 0, 255));
    Frame(kFrame);  // the crossing; 0.15 s of hold left, less this frame
    EXPECT_EQ(Stack(), "L1,L2,CrossCycle");
    EXPECT_EQ(Calls(), "RC");
    // During the hold the widget is told nothing, so the count stands still.
    EXPECT_EQ(Told().size(), 5u);
    Frame(kFrame);  // still holding: 0.025 s left
    EXPECT_EQ(Told().size(), 5u);
    // The hold ran out in the frame before, but what was left of that frame is not carried over;
    // the time moves on from here, 1 to 1.25.
    Frame(kFrame);
    EXPECT_EQ(Told().back(), "1.25");
    Frame(kFrame);
    Frame(kFrame);
    EXPECT_EQ(Told().back(), "1.75");
    EXPECT_EQ(Stack(), "L1,L2,CrossCycle");
    Frame(kFrame);  // 2: not told, the fade layer goes
    EXPECT_EQ(Told().back(), "1.75");
    EXPECT_EQ(Stack(), "L1,L2");
    EXPECT_EQ(Calls(), "RC");
    Frame(kFrame);
    EXPECT_EQ(Calls(), "RCE");
    EXPECT_FALSE(Running());
}

// The hold of 0.2 s is meant to include the cross handler's own time. After 50 ms 0.15 s is left,
// and the crossing frame uses 0.125 of it, so one more frame is held. Without a handler 0.075 s is
// left after the crossing frame, which also holds one more.
TEST_F(CrossFadeTest, TheHoldShrinksByTheHandlersOwnTime) {
    struct Case {
        const char* handler;
        std::uint32_t handlerMs;
        int framesHeld;  // frames after the crossing frame before the time moves again
    } cases[] = {
        {"onCross", 300, -1},  // took longer than the hold: the crossing frame moves on at once
        {"onCross", 50, 1},
        {nullptr, 0, 1},       // no handler: the full 0.2 s
        {"broken", 300, -1},   // a failing handler leaves the hold at 0
    };
    for (const Case& c : cases) {
        // The previous case ends in the middle of its transition, which must be stopped before its
        // layers are taken from under it.
        StopAll();
        // Told() reads the whole journal, so the times of the previous case have to go.
        Journal().clear();
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        Core::mainScreen.pushLayer(LayerNamed("Base"));
        VariableSet s;
        s.setString("Layer1", "L1");
        if (c.handler) s.setString("CrossHandler", c.handler);
        fakeStep = c.handlerMs;
        Start(new CrossFade(s));
        // Four frames to black, one held black, and the crossing in the sixth.
        for (int i = 0; i < 6; ++i) Frame(kFrame);  // through the crossing
        ASSERT_EQ(Stack(), "L1,CrossCycle");
        size_t told = Told().size();
        if (c.framesHeld < 0) {
            EXPECT_EQ(Told().back(), "1.25") << c.handlerMs;
            // The time has already moved in the crossing frame, so there are no held frames to
            // count.
            continue;
        }
        EXPECT_EQ(Told().back(), "1") << c.handlerMs;
        for (int i = 0; i < c.framesHeld; ++i) Frame(kFrame);
        EXPECT_EQ(Told().size(), told) << c.handlerMs;
        Frame(kFrame);
        EXPECT_EQ(Told().back(), "1.25") << c.handlerMs;
    }
}
