/*
 * Feeds raw mouse and key events to Input and checks what arrives at a probe widget on the
 * screen's top layer. Mouse pixels are turned into 800 x 600 game points with y up, and the shared
 * input record keeps the last point and the button state. Keys go to the layer, and a few of them
 * also put a message in the global queue. The device, the screen with its layer and the observer
 * must be set up before the first event.
 */
#include "ui/Input.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/WidgetObserver.h"

using ui_test::Journal;
using ui_test::Probe;
using ui_test::ProbeXml;

namespace {

// A full-screen device on a 1920 x 1080 display: the 4:3 picture is 1440 pixels wide from pixel 240.
struct InputFixture : ui_test::UiFixture {
    std::unique_ptr<RenderDevice> render;
    Core::GUIManager gui;
    Core::ScreenImpl screen;
    Probe* probe = nullptr;

    // The record, the journal and the queue are cleared last, so that whatever loading and pushing
    // the layer left there does not count in a test.
    void SetUp() override {
        UiFixture::SetUp();
        platform::gpu::DisplayMode desktop;
        desktop.width = 1920;
        desktop.height = 1080;
        render.reset(new RenderDevice(new platform::gpu::RecordingBackend(desktop, {desktop})));
        render->SetStartWindowed(false);
        SetTheRenderDevice(render.get());
        ASSERT_TRUE(render->Init(nullptr, 1920, 1080));
        WidgetObserver::ClearLayer();
        gui.LoadLayers(WriteLayerFile("<Layer name=\"Top\"><Controls>" + ProbeXml("p", 100, 500, 200, 100) +
                                      "</Controls></Layer>"));
        screen.pushLayer(gui.getLayer("Top"));
        probe = dynamic_cast<Probe*>(gui.getLayer("Top")->getWidget("p"));
        ASSERT_NE(probe, nullptr);
        Input::Record() = InputRecord();
        Journal().clear();
        Core::messageManager.Clear();
    }
    // The global device pointer is dropped while the fixture still owns the device, so it does not
    // dangle afterwards.
    void TearDown() override {
        WidgetObserver::ClearLayer();
        SetTheRenderDevice(nullptr);
        UiFixture::TearDown();
    }
    // Empties the queue as it reads, so a second call sees just what was queued since.
    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        while (!Core::messageManager.IsEmpty()) out.push_back(Core::messageManager.PopMessage().getPublisher());
        return out;
    }
};

TEST_F(InputFixture, MousePixelsReachTheWidgetsInGameSpace) {
    // Window pixel (960, 540) is the middle of the picture: game point (400, 300).
    Input::OnMouseMove(960, 540);
    // (960 - 240) * 800 / 1440 = 400.
    EXPECT_EQ(Input::Record().x, 400);
    EXPECT_EQ(Input::Record().y, 300);
    EXPECT_EQ(probe->lastMove, Point(400, 300));
    // Near the top-left corner of the picture, y up: close to 600.
    Input::OnMouseMove(240 + 180, 9);
    // 9 pixels down are 5 game units, taken from the top at 600.
    EXPECT_EQ(probe->lastMove, Point(100, 600 - 5));
    // In the left bar the point lies left of the picture.
    Input::OnMouseMove(100, 540);
    // (100 - 240) * 800 / 1440 is about -78: the point is not clamped to the picture.
    EXPECT_LT(probe->lastMove.x, 0);
}

TEST_F(InputFixture, APressReachesTheLayerOnlyWhileNoButtonIsDown) {
    Input::OnMouseMove(240 + 360, 540);  // game (200, 300): on the probe
    Journal().clear();
    Input::OnMouseDown();
    EXPECT_TRUE(Input::Record().pressed);
    // The button already counts as down, so this second press stops in Input.
    Input::OnMouseDown();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p.MouseDown"), 1);
    Input::OnMouseUp();
    EXPECT_FALSE(Input::Record().pressed);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p.MouseUp"), 1);
    Input::OnDoubleClick();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p.MouseDoubleClick"), 1);
}

TEST_F(InputFixture, TypedEnterEscapeAndSpaceAlsoQueueTheirMessages) {
    struct Case {
        int code;
        const char* queued;
    } cases[] = {{13, "EnterPressed"}, {27, "EscapePressed"}, {32, "SpacePressed"}, {-13, nullptr},
                 {-27, nullptr},       {65, nullptr},           {-65, nullptr}};
    for (const Case& c : cases) {
        Journal().clear();
        Input::OnKey(c.code);
        // Drained before the checks, so each case starts with an empty queue.
        std::vector<std::string> queued = Queued();
        if (c.queued) {
            EXPECT_EQ(queued, std::vector<std::string>{c.queued}) << c.code;
        } else {
            EXPECT_TRUE(queued.empty()) << c.code;
        }
        EXPECT_EQ(Journal(), std::vector<std::string>{"p.Accept(KeyPress," + std::to_string(c.code) + ")"})
            << c.code;
    }
}

}  // namespace
