/*
 * Checks the stack of layers: which layer gets the input and the messages, in what order layers
 * are updated and drawn, and which of them are clipped or skipped under a covering one. Probe
 * widgets write each call they get into one shared journal, and the tests compare its whole order;
 * Framer widgets keep the viewport they were drawn with instead. A push sends a mouse move of its
 * own, so tests clear the journal after building their stack. The queue, the input layer and the
 * render device are shared too, so a test has to put back what it changes there.
 */
#include "ui/ScreenImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "PictureLookup.h"
#include "UiTestSupport.h"
#include "core/MessageFunc.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/WidgetObserver.h"

using ui_test::Journal;
using ui_test::Probe;
using ui_test::ProbeXml;

namespace {

// Two layers: "Back" with one widget, "Front" with two overlapping widgets,
// the second holding a child; all cover the whole screen.
struct ScreenFixture : ui_test::UiFixture {
    ui_test::RecordingRender recording;
    Core::GUIManager gui;
    Core::ScreenImpl screen;
    Layer* back = nullptr;
    Layer* front = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        // The input layer outlives a test, so each one starts without any; the hover test relies
        // on that when it moves the mouse before the first push.
        WidgetObserver::ClearLayer();
        // As all widgets cover the same area, a point on the screen hits each of them, and the
        // journal's order comes from the way calls are passed on and not from where the widgets
        // stand.
        gui.LoadLayers(WriteLayerFile(
            "<Layer name=\"Back\"><Controls>" + ProbeXml("b", 0, 600, 800, 600) + "</Controls></Layer>"
            "<Layer name=\"Front\"><Controls>" + ProbeXml("f1", 0, 600, 800, 600) +
            ProbeXml("f2", 0, 600, 800, 600, "<Controls>" + ProbeXml("f2child", 0, 600, 800, 600) + "</Controls>") +
            "</Controls></Layer>"));
        back = gui.getLayer("Back");
        front = gui.getLayer("Front");
        ASSERT_TRUE(back && front);
        Journal().clear();
    }
    void TearDown() override {
        WidgetObserver::ClearLayer();
        UiFixture::TearDown();
    }
};

}  // namespace

TEST_F(ScreenFixture, PushMakesTheTopLayerTheInputLayerAndEmptiesTheQueue) {
    Core::messageManager.putMessage(Message("stale"));
    screen.pushLayer(back);
    EXPECT_EQ(WidgetObserver::GetLayer(), back);
    EXPECT_TRUE(Core::messageManager.IsEmpty()) << "a message queued before the push is never delivered";
    screen.pushLayer(front);
    EXPECT_EQ(WidgetObserver::GetLayer(), front);
    EXPECT_EQ(screen.GetTopLayer(), front);
    EXPECT_EQ(screen.GetLayerUnderTop(), back);
    EXPECT_EQ(screen.getMainLayerName(), "Front");
}

TEST_F(ScreenFixture, StackChangeRefreshesHoverFromTheLastMousePoint) {
    WidgetObserver::MouseMove({123, 456});  // no input layer yet: only remembered
    EXPECT_TRUE(Journal().empty());
    screen.pushLayer(front);
    // The push itself sends the remembered point. The last added widget comes first, and f2child
    // hears the move twice, once before its parent and once after it, so a widget must bear the
    // same move again.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"f2child.MouseMove", "f2.MouseMove", "f2child.MouseMove",
                                                   "f1.MouseMove"}));
    EXPECT_EQ(dynamic_cast<Probe*>(front->getWidget("f1"))->lastMove, Point(123, 456));
}

TEST_F(ScreenFixture, NullLayerPushIsReportedAndIgnored) {
    screen.pushLayer(back);
    Core::messageManager.putMessage(Message("kept"));
    screen.pushLayer(nullptr);
    EXPECT_TRUE(Logged("layer != NULL"));
    EXPECT_EQ(screen.Layers().size(), 1u);
    EXPECT_EQ(WidgetObserver::GetLayer(), back);
    EXPECT_FALSE(Core::messageManager.IsEmpty()) << "nothing changed, so nothing is dropped";
    // Both walk the whole stack and would meet the null layer if the push had let it in.
    screen.Update(0.1f);
    screen.Draw();
}

TEST_F(ScreenFixture, PopEmptiesTheQueueButPoppingTheLastLayerKeepsInputAndQueue) {
    screen.pushLayer(back);
    screen.pushLayer(front);
    Core::messageManager.putMessage(Message("m"));
    screen.popLayer();
    EXPECT_EQ(WidgetObserver::GetLayer(), back);
    EXPECT_TRUE(Core::messageManager.IsEmpty());
    Core::messageManager.putMessage(Message("m"));
    // Unlike the pop before it, this one leaves no layer to hand the input to, so the observer and
    // the queue stay as they were.
    screen.popLayer();
    EXPECT_TRUE(screen.Layers().empty());
    EXPECT_EQ(WidgetObserver::GetLayer(), back) << "input keeps reaching the popped layer";
    EXPECT_FALSE(Core::messageManager.IsEmpty());
    // The stack is empty by now: the call must report that and take nothing.
    screen.popLayer();
    EXPECT_TRUE(Logged("_layers.size() > 0"));
}

TEST_F(ScreenFixture, RemoveLayerTakesTheTopmostOfThatNameOnly) {
    screen.pushLayer(back);
    screen.pushLayer(front);
    // Back is now both at the bottom and on top. Removing from the top leaves {back, front}; a
    // search from the bottom would leave {front, back} and keep the input at Back.
    screen.pushLayer(back);
    screen.RemoveLayer("Back");
    EXPECT_EQ(screen.Layers(), (std::list<Layer*>{back, front}));
    EXPECT_EQ(WidgetObserver::GetLayer(), front);
    Core::messageManager.putMessage(Message("m"));
    screen.RemoveLayer("Nowhere");
    EXPECT_EQ(screen.Layers().size(), 2u);
    EXPECT_TRUE(Logged("Assertion failed: false"));
    EXPECT_FALSE(Core::messageManager.IsEmpty()) << "nothing removed, nothing dropped";
}

TEST_F(ScreenFixture, TooSmallStackIsReportedAndAnswersNothing) {
    EXPECT_EQ(screen.GetTopLayer(), nullptr);
    EXPECT_EQ(screen.getMainLayerName(), "");
    // With no top layer there is nobody to deliver to, and the call must simply return.
    screen.ProcessMessages();
    screen.pushLayer(back);
    // One layer is enough for a top but not for one under it, hence the two different conditions
    // in the log.
    EXPECT_EQ(screen.GetLayerUnderTop(), nullptr);
    EXPECT_TRUE(Logged("_layers.size() >= 1"));
    EXPECT_TRUE(Logged("_layers.size() >= 2"));
}

TEST_F(ScreenFixture, UpdateReachesEveryWidgetOfEveryLayerAndCountsPlayTime) {
    // The player list is shared by the whole program, so the active player is remembered here and
    // made active again at the end.
    const std::string savedPlayer = gameInfo.getName();
    gameInfo.AddNewPlayer("ScreenTest");
    gameInfo.setActivePlayer("ScreenTest");
    const float before = gameInfo.GetPlayer("ScreenTest").totalTime;
    screen.pushLayer(back);
    screen.pushLayer(front);
    screen.pushLayer(back);
    Journal().clear();
    screen.Update(0.25f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Update", "f1.Update", "f2.Update", "f2child.Update", "b.Update"}));
    // Back is in the stack twice, so its widget gets 0.25 two times, while the play time below
    // grows by 0.25 once for the whole Update, however many layers there are.
    EXPECT_FLOAT_EQ(dynamic_cast<Probe*>(back->getWidget("b"))->updated, 0.5f) << "a layer pushed twice runs twice";
    EXPECT_FLOAT_EQ(gameInfo.GetPlayer("ScreenTest").totalTime - before, 0.25f);
    gameInfo.setActivePlayer(savedPlayer);
}

TEST_F(ScreenFixture, DrawGoesBottomToTopAndTwiceForALayerPushedTwice) {
    screen.pushLayer(back);
    screen.pushLayer(front);
    screen.pushLayer(back);
    // Removes the mouse moves sent by the three pushes, which would otherwise stand before the
    // draws.
    Journal().clear();
    screen.Draw();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Draw", "f1.Draw", "f2.Draw", "f2child.Draw", "b.Draw"}));
}

TEST_F(ScreenFixture, ProcessMessagesGoesToTheTopLayer) {
    screen.pushLayer(back);
    screen.pushLayer(front);
    std::vector<std::string> seen;
    struct Handler : MessageFunc {
        std::vector<std::string>* seen;
        void HandleMessage(const Message& m) override { seen->push_back(m.getPublisher()); }
    };
    auto* handler = new Handler;
    handler->seen = &seen;
    // Only the front layer has a handler, so a message passed to the layer below would leave
    // "seen" empty.
    front->_handler = handler;
    Core::messageManager.putMessage(Message("x"));
    screen.ProcessMessages();
    EXPECT_EQ(seen, std::vector<std::string>{"x"});
}

TEST_F(ScreenFixture, HandlerThatChangesTheStackEndsTheDeliveryPass) {
    screen.pushLayer(back);
    std::vector<std::string> seen;
    struct Handler : MessageFunc {
        std::vector<std::string>* seen;
        Core::ScreenImpl* screen;
        Layer* next;
        void HandleMessage(const Message& m) override {
            seen->push_back(m.getPublisher());
            // The push happens in the middle of the delivery and empties the queue as any push
            // does. "lost" is therefore dropped: neither the old top layer nor the new one gets
            // it.
            if (m.is("push")) screen->pushLayer(next);
        }
    };
    auto* handler = new Handler;
    handler->seen = &seen;
    handler->screen = &screen;
    handler->next = front;
    back->_handler = handler;
    Core::messageManager.putMessage(Message("push"));
    Core::messageManager.putMessage(Message("lost"));
    screen.ProcessMessages();
    EXPECT_EQ(seen, std::vector<std::string>{"push"});
    EXPECT_TRUE(Core::messageManager.IsEmpty());
}

TEST_F(ScreenFixture, PressGoesToTheFirstTakerOnlyReleaseAndMoveToAll) {
    screen.pushLayer(front);
    Journal().clear();
    // The true result says that a widget took the press. f2child took it, so neither its parent
    // nor f1 hears of it.
    EXPECT_TRUE(WidgetObserver::MouseDown({10, 10}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"f2child.MouseDown"})) << "last added first, children first";
    Journal().clear();
    WidgetObserver::MouseMove({20, 20});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"f2child.MouseMove", "f2.MouseMove", "f2child.MouseMove",
                                                   "f1.MouseMove"}));
    Journal().clear();
    WidgetObserver::MouseUp({-50, -50});  // over nothing: every widget still hears it
    std::vector<std::string> ups;
    // Only the MouseUp entries are compared, whatever else the release writes into the journal.
    for (const std::string& call : Journal())
        if (call.find(".MouseUp") != std::string::npos) ups.push_back(call);
    EXPECT_EQ(ups, (std::vector<std::string>{"f2child.MouseUp", "f2.MouseUp", "f2child.MouseUp", "f1.MouseUp"}));
    // This widget took the press, and its drag must end although the release was far outside it.
    EXPECT_FALSE(dynamic_cast<Probe*>(front->getWidget("f2child"))->_dragging);
    Journal().clear();
    WidgetObserver::MouseDoubleClick({10, 10});
    // A double click goes the other way round, first added first and parent before child, and
    // reaches each widget once.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"f1.MouseDoubleClick", "f2.MouseDoubleClick",
                                                   "f2child.MouseDoubleClick"}));
}

TEST_F(ScreenFixture, KeysQueueTheirMessagesAndReachEveryWidget) {
    // A null "queued" means that the code queues no message; the widget hears the code, negative
    // ones included, in every case.
    struct Case {
        int code;
        const char* queued;
    } cases[] = {{13, "EnterPressed"}, {27, "EscapePressed"}, {32, "SpacePressed"}, {-13, nullptr}, {117, nullptr}};
    screen.pushLayer(back);
    for (const Case& c : cases) {
        Core::messageManager.Clear();
        Journal().clear();
        WidgetObserver::KeyPress(c.code);
        EXPECT_EQ(Journal(), std::vector<std::string>{"b.Accept(KeyPress," + std::to_string(c.code) + ")"});
        if (c.queued) {
            ASSERT_FALSE(Core::messageManager.IsEmpty()) << c.code;
            EXPECT_EQ(Core::messageManager.PopMessage().getPublisher(), c.queued);
        }
        // For the first three codes the message was just taken out, so this also shows that no
        // second one was queued.
        EXPECT_TRUE(Core::messageManager.IsEmpty()) << c.code;
    }
}

TEST_F(ScreenFixture, WithoutInputLayerNoWidgetHearsAnythingButKeyMessagesQueue) {
    screen.pushLayer(back);
    WidgetObserver::ClearLayer();
    Journal().clear();
    EXPECT_FALSE(WidgetObserver::MouseDown({10, 10}));
    WidgetObserver::MouseMove({10, 10});
    WidgetObserver::MouseUp({10, 10});
    WidgetObserver::MouseDoubleClick({10, 10});
    // The message for this key is queued without regard to the input layer, so it arrives even
    // though no widget hears the key.
    WidgetObserver::KeyPress(27);
    EXPECT_TRUE(Journal().empty());
    ASSERT_FALSE(Core::messageManager.IsEmpty());
    EXPECT_TRUE(Core::messageManager.PopMessage().is("EscapePressed"));
    screen.pushLayer(front);
    EXPECT_EQ(WidgetObserver::GetLayer(), front) << "the next change of the stack gives input back";
}

namespace {

// Paints all but a window of the screen opaque, when told to.
class Framer : public Widget {
public:
    Framer(const std::string& name, const Rect& window) : Widget(name), window(window) {}
    // The hole is written only when the answer is true; after false the caller's rectangle is
    // unchanged and means nothing.
    bool HidesOutside(Rect& hole) const override {
        if (hides) hole = window;
        return hides;
    }
    // Keeps the viewport in force at the moment of drawing, which is how the tests see the
    // clipping. The number of entries also tells how often the widget was drawn.
    void Draw() override { viewports.push_back(TheRenderDevice().GetDevice()->GetViewport()); }

    Rect window;
    bool hides = true;
    std::vector<platform::gpu::Viewport> viewports;
};

}  // namespace

// The layers under one that hides all but a window are drawn only inside it (the window's viewport, each point
// where it was), the layer itself and those over it whole; the windows of several such layers meet. Nothing
// is clipped when the clipping is off, the covering layer is moved, it hides nothing now, or the screen is not
// the game's 800 by 600 (the screensaver's preview).
TEST_F(ScreenFixture, LayersUnderOneThatHidesAllButAWindowAreDrawnOnlyInsideIt) {
    RenderDevice& device = TheRenderDevice();
    auto* under = new Framer("under", Rect());
    // This one only watches: if it hid anything itself, it would blur which layer caused the
    // clipping.
    under->hides = false;
    back->AddWidget(under);
    auto* frame = new Framer("frame", Rect(112, 117, 586, 386));
    front->AddWidget(frame);
    Core::GUIManager extra;
    extra.LoadLayers(WriteLayerFile("<Layer name=\"Top\"><Controls/></Layer>", "top.xml"));
    Layer* top = extra.getLayer("Top");
    ASSERT_NE(top, nullptr);
    auto* hole = new Framer("hole", Rect(300, 200, 600, 300));
    top->AddWidget(hole);
    // Taken before any case changes the logical size, to be compared at the end.
    const platform::gpu::Viewport whole = device.LogicalViewport(0, 0, 800, 600);
    auto same = [](const platform::gpu::Viewport& a, const platform::gpu::Viewport& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    struct Case {
        const char* name;
        std::function<void()> set, reset;
        bool withTop;
        // The frame spans x 112 to 698 and y 117 to 503, the hole x 300 to 900 and y 200 to 500.
        // They meet in x 300 to 698 and y 200 to 500, so "under" sees 398 by 300. The frame lies
        // under the hole alone, which the screen's edge cuts at 800, leaving 500 by 300.
        Rect underSees, frameSees;  // y up; empty for the whole screen
    } cases[] = {
        {"one window", [] {}, [] {}, false, Rect(112, 117, 586, 386), Rect()},
        {"two windows meet", [] {}, [] {}, true, Rect(300, 200, 398, 300), Rect(300, 200, 500, 300)},
        {"clipping off", [&] { screen.SetClipUnderCovers(false); }, [&] { screen.SetClipUnderCovers(true); }, false,
         Rect(), Rect()},
        {"covering layer moved", [&] { front->_posX = 10.0f; }, [&] { front->_posX = 0.0f; }, false, Rect(), Rect()},
        {"hides nothing now", [&] { frame->hides = false; }, [&] { frame->hides = true; }, false, Rect(), Rect()},
        {"preview size", [&] { device.SetLogicalSize(400, 300); }, [&] { device.SetLogicalSize(800, 600); }, false,
         Rect(), Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (!screen.Layers().empty()) screen.popLayer();
        screen.pushLayer(back);
        screen.pushLayer(front);
        if (c.withTop) screen.pushLayer(top);
        under->viewports.clear();
        frame->viewports.clear();
        c.set();
        device.ResetViewport();
        // Has to follow set(), because the preview case changes the logical size and with it what
        // the whole screen is.
        const platform::gpu::Viewport full = device.LogicalViewport(0, 0, device.LogicalWidth(), device.LogicalHeight());
        screen.Draw();
        // Undone before the checks: a failing ASSERT leaves the test at once and would otherwise
        // leave the shared device at the changed size.
        c.reset();
        ASSERT_EQ(under->viewports.size(), 1u);
        ASSERT_EQ(frame->viewports.size(), 1u);
        auto expected = [&](const Rect& r) {
            // Rect counts y from the bottom and LogicalViewport from the top, so the frame's
            // window at y 117 with height 386 starts at 600 - 117 - 386 = 97.
            return r.width == 0 ? full : device.LogicalViewport(r.x, 600 - r.y - r.height, r.width, r.height);
        };
        EXPECT_TRUE(same(under->viewports[0], expected(c.underSees)))
            << under->viewports[0].x << "," << under->viewports[0].y << " " << under->viewports[0].width << "x"
            << under->viewports[0].height;
        EXPECT_TRUE(same(frame->viewports[0], expected(c.frameSees)));
        EXPECT_TRUE(same(device.GetDevice()->GetViewport(), full)) << "the whole screen again after the layers";
        EXPECT_FALSE(device.IsClipping());
    }
    // The preview case set 400 by 300; the mapping must be the one from the start again.
    EXPECT_TRUE(same(whole, device.LogicalViewport(0, 0, 800, 600)));
    while (!screen.Layers().empty()) screen.popLayer();
}

// A layer standing where it belongs with an opaque picture over the whole screen for its background hides every
// layer under it: those are not drawn at all, the layer itself is. A background with a clear pixel, one that
// leaves part of the screen, a layer moved by a transition, the clipping off or the screensaver's preview size
// draw them as before.
TEST_F(ScreenFixture, LayersUnderAnOpaqueBackgroundOverTheWholeScreenAreNotDrawn) {
    RenderDevice& device = TheRenderDevice();
    auto* under = new Framer("under", Rect());
    under->hides = false;
    back->AddWidget(under);
    auto* over = new Framer("over", Rect());
    // Neither widget hides anything, so only the background can keep the layer below from being
    // drawn.
    over->hides = false;
    front->AddWidget(over);
    // The picture is 800 by 600 inside a texture of 1024 by 1024. The image size decides about
    // covering: in the case one row short the texture would still be more than large enough.
    const std::unique_ptr<RectangleTexture> background = testing_support::SizedPicture(800, 600, 1024, 1024);
    RectangleTexture& picture = *background;
    picture._opaque = true;
    front->_background = &picture;
    // Each case after the first breaks one condition for covering and mends it again, so a failure
    // names the condition that was not looked at.
    struct Case {
        const char* name;
        std::function<void()> set, reset;
        bool underDrawn;
    } cases[] = {
        {"opaque over the screen", [] {}, [] {}, false},
        {"a clear pixel", [&] { picture._opaque = false; }, [&] { picture._opaque = true; }, true},
        {"a row short", [&] { picture._imageHeight = 599; }, [&] { picture._imageHeight = 600; }, true},
        {"moved", [&] { front->_posY = -5.0f; }, [&] { front->_posY = 0.0f; }, true},
        {"scaled", [&] { front->_scale = 0.5f; }, [&] { front->_scale = 1.0f; }, true},
        {"clipping off", [&] { screen.SetClipUnderCovers(false); }, [&] { screen.SetClipUnderCovers(true); }, true},
        {"preview size", [&] { device.SetLogicalSize(400, 300); }, [&] { device.SetLogicalSize(800, 600); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (!screen.Layers().empty()) screen.popLayer();
        screen.pushLayer(back);
        screen.pushLayer(front);
        under->viewports.clear();
        over->viewports.clear();
        c.set();
        screen.Draw();
        c.reset();
        // Counts the draws: a covered layer is skipped altogether, not drawn into an empty window.
        EXPECT_EQ(under->viewports.size(), c.underDrawn ? 1u : 0u);
        EXPECT_EQ(over->viewports.size(), 1u);
    }
    // Over the covering layer, a layer without a background leaves it covering.
    while (!screen.Layers().empty()) screen.popLayer();
    // This manager lives only until the end of the test, so the stack is emptied before that and
    // the screen keeps no layer of it.
    Core::GUIManager extra;
    extra.LoadLayers(WriteLayerFile("<Layer name=\"Top\"><Controls/></Layer>", "top.xml"));
    Layer* top = extra.getLayer("Top");
    ASSERT_NE(top, nullptr);
    screen.pushLayer(back);
    screen.pushLayer(front);
    // The top layer has no background, so the search for a covering layer must go on below it and
    // find Front.
    screen.pushLayer(top);
    under->viewports.clear();
    over->viewports.clear();
    screen.Draw();
    EXPECT_TRUE(under->viewports.empty());
    EXPECT_EQ(over->viewports.size(), 1u);
    while (!screen.Layers().empty()) screen.popLayer();
    // The picture is destroyed with this test's locals while the layer lives on in the fixture, so
    // the layer must not keep pointing at it.
    front->_background = nullptr;
}
