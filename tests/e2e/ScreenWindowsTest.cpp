// The demo of the windows a screen owns, opened from the gallery: the hand button with its
// tool-tip, the tutorial hint and the parchment scroll, then the training window the hand opens.
// A tool-tip never shows over a training window, so the two pictures share the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "gallery/ScreenObjectsDemo.h"
#include "render/Text.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/Scroll.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"

using namespace testing_support;

namespace {

struct Seen {
    std::vector<std::string> layers;
    bool toolTipShown = false;
    float trainAlpha = 0.0f;
    int tutorialState = -1;
    const Text* scrollText = nullptr;
    bool blinking = false;
};

Seen Look() {
    Seen seen;
    seen.layers = ScreenLayerNames();
    auto* demo = dynamic_cast<Gallery::ScreenObjectsDemo*>(Core::guiManager.getLayer("Demo")->getWidget("Objects"));
    auto* train = dynamic_cast<ISpyTrainWindow*>(Core::guiManager.getLayer("DemoTrainLayer")->getWidget("TrainWindow"));
    if (demo) {
        seen.toolTipShown = demo->HandTip().IsShown() && demo->HandTip()._alpha > 0.9f;
        seen.tutorialState = demo->Tutorial().GetState();
        seen.scrollText = demo->Parchment().ShownText();
        seen.blinking = demo->Hand().IsBlinking();
    }
    if (train) seen.trainAlpha = train->Alpha();
    return seen;
}

TEST(ScreenWindows, TheDemoShowsEveryWindowAndItsScrollChangesContent) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    Seen hovered, training, closed;
    // The hand button: (150, 430) in the game's space, y upwards.
    const int handX = 150, handY = 600 - 430;

    game.OpenGalleryAt(5);  // the developer key: the gallery
    game.ClickAt(100, 610, 520);  // gallery: Windows
    game.At(200, [&] { game.MoveMouse(handX, handY); });
    game.CaptureAt(260);
    game.At(260, [&] { hovered = Look(); });
    game.ClickAt(300, handX, handY);
    // The scroll's content changes four seconds after the demo opened, and has settled here.
    game.CaptureAt(480);
    game.At(480, [&] { training = Look(); });
    // Enter answers the training window; it fades and its layer goes.
    game.At(490, [&] { game.TapKey("Return"); });
    game.At(560, [&] { closed = Look(); });
    // Back slides the demo out and lifts the veil from the gallery.
    game.ClickAt(565, 400, 542);
    std::vector<std::string> back;
    game.At(640, [&] { back = ScreenLayerNames(); });
    game.At(642, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(800), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    const std::vector<std::string> demo{"Gallery", "Cross4", "Demo"};
    EXPECT_EQ(hovered.layers, demo);
    EXPECT_TRUE(hovered.toolTipShown);
    EXPECT_EQ(hovered.tutorialState, TutorialWindow::SHOWN);
    EXPECT_TRUE(hovered.blinking);
    ASSERT_NE(hovered.scrollText, nullptr);

    EXPECT_EQ(training.layers, (std::vector<std::string>{"Gallery", "Cross4", "Demo", "DemoTrainLayer"}));
    EXPECT_GT(training.trainAlpha, 0.9f);
    EXPECT_FALSE(training.toolTipShown);
    EXPECT_EQ(training.tutorialState, TutorialWindow::SHOWN) << "a press on the hand is not a tap elsewhere";
    EXPECT_NE(training.scrollText, nullptr);
    EXPECT_NE(training.scrollText, hovered.scrollText) << "the scroll kept its first content";

    EXPECT_EQ(closed.layers, demo);
    EXPECT_EQ(back, (std::vector<std::string>{"Gallery"}));

    const platform::gpu::FrameImage* first = game.Captured(260);
    const platform::gpu::FrameImage* second = game.Captured(480);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    platform::gpu::WritePng(*first, OutputDir() + "/screen-windows.png");
    platform::gpu::WritePng(*second, OutputDir() + "/screen-windows-training.png");
    // The mouse over the hand: its tool-tip at the top left, the tutorial hint beside it, the scroll at the right.
    EXPECT_GT(CountPixels(*first, 75, 55, 225, 130, Parchment), 7000) << "the hand's tool-tip";
    EXPECT_GT(CountPixels(*first, 295, 110, 545, 230, Parchment), 20000) << "the tutorial hint";
    EXPECT_GT(CountPixels(*first, 585, 215, 770, 300, Parchment), 8000) << "the scroll";
    EXPECT_LT(CountPixels(*first, 250, 320, 550, 380, Parchment), 2000) << "no training window yet";
    // The training window below the hint with its dark "OK" button; no tool-tip over it; the hint and the
    // scroll stay, the scroll's words changed.
    EXPECT_EQ(CountPixels(*second, 75, 55, 225, 130, Parchment), 0) << "the tool-tip is gone";
    EXPECT_GT(CountPixels(*second, 250, 320, 550, 380, Parchment), 12000) << "the training window";
    auto dark = [](int r, int g, int b) { return r < 110 && g < 80 && b < 60; };
    EXPECT_GT(CountPixels(*second, 360, 390, 440, 420, dark), 1000) << "its OK button";
    EXPECT_GT(CountPixels(*second, 295, 110, 545, 230, Parchment), 20000) << "the tutorial hint stays";
    EXPECT_GT(CountChanged(*first, *second, 590, 300, 760, 372), 1000) << "the scroll's new words";
}

}  // namespace
