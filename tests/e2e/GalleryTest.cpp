// From the first screen to the controls gallery through the ring transition, and back; the gallery's button is
// there only with the developer option.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/Message.h"
#include "platform/window/Window.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

// Buttons by their centres, window pixels from the top-left.
const int kGalleryButtonX = 400, kGalleryButtonY = 452;
const int kBackButtonX = 190, kBackButtonY = 520;

int DifferentPixels(const platform::gpu::FrameImage& frame, const GamePicture& picture, int step) {
    int different = 0;
    for (int y = 0; y < 600; y += step) {
        for (int x = 0; x < 800; x += step) {
            if (!SameColour(frame.PixelRgba(x, y), picture.At(x, y), 8)) ++different;
        }
    }
    return different;
}

TEST(Gallery, TheRingTransitionLeadsToTheGalleryAndBack) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    std::vector<std::string> duringTransition, inGallery, afterBack;
    std::string volumeShown, typed, listed;

    game.ClickAt(5, kGalleryButtonX, kGalleryButtonY);
    // Just before the change of screens: the frame and the rings close over the first screen.
    game.CaptureAt(36);
    game.At(36, [&] { duringTransition = ScreenLayerNames(); });
    // The middle of the volume slider's track, then two letters into the name box.
    game.ClickAt(95, 556, 238);
    game.At(105, [&] { game.TapKey("A", platform::Window::ModShift); });
    game.At(107, [&] { game.TapKey("B"); });
    // "Up" brings the later names up: the first row now holds the second name.
    game.ClickAt(110, 130, 300);
    game.CaptureAt(130);
    game.At(130, [&] {
        inGallery = ScreenLayerNames();
        Layer* layer = Core::guiManager.getLayer("Gallery");
        volumeShown = layer->getWidget("VolumeValue")->_text;
        typed = layer->getWidget("NameEdit")->QueryState(Message("Text")).getData();
        listed = layer->getWidget("PlayersList")->QueryState(Message("CurrentItem")).getData();
    });
    game.ClickAt(140, kBackButtonX, kBackButtonY);
    game.At(260, [&] { afterBack = ScreenLayerNames(); });
    game.At(262, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(400), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    EXPECT_EQ(duringTransition, (std::vector<std::string>{"FirstLayer", "CrossCycle"}));
    EXPECT_EQ(inGallery, (std::vector<std::string>{"Gallery"}));
    EXPECT_EQ(afterBack, (std::vector<std::string>{"FirstLayer"}));
    EXPECT_EQ(volumeShown, "50") << "the script shows what the slider reports";
    EXPECT_EQ(typed, "Ab");
    EXPECT_EQ(listed, "Bertram");

    const platform::gpu::FrameImage* middle = game.Captured(36);
    const platform::gpu::FrameImage* gallery = game.Captured(130);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(gallery, nullptr);
    platform::gpu::WritePng(*middle, OutputDir() + "/transition-to-gallery.png");
    platform::gpu::WritePng(*gallery, OutputDir() + "/gallery.png");

    GamePicture background, panel, box;
    ASSERT_TRUE(background.Load(BuiltGameFolder() + "/textures/start_background.png"));
    ASSERT_TRUE(panel.Load(BuiltGameFolder() + "/textures/panel.png"));
    ASSERT_TRUE(box.Load(BuiltGameFolder() + "/textures/checkbox_off.png"));

    // Mid-way the closing frame and the rings cover much of the first screen.
    EXPECT_GT(DifferentPixels(*middle, background, 20), 200);

    // The gallery's panel where the layer puts it.
    const int panelTop = 350 - panel.height;
    EXPECT_TRUE(SameColour(gallery->PixelRgba(420 + panel.width / 2, panelTop + 4), panel.At(panel.width / 2, 4), 3))
        << ColourText(gallery->PixelRgba(420 + panel.width / 2, panelTop + 4)) << " vs "
        << ColourText(panel.At(panel.width / 2, 4));
    // The check box starts ticked: its rim as painted, its inside partly covered by the tick.
    const int boxLeft = 450, boxTop = 172 - box.height;
    EXPECT_TRUE(SameColour(gallery->PixelRgba(boxLeft + 2, boxTop + box.height / 2), box.At(2, box.height / 2), 3));
    int ticked = 0;
    for (int y = 6; y < box.height - 6; ++y) {
        for (int x = 6; x < box.width - 6; ++x) {
            if (!SameColour(gallery->PixelRgba(boxLeft + x, boxTop + y), box.At(x, y), 12)) ++ticked;
        }
    }
    EXPECT_GT(ticked, 40);
}

// The first screen as the program starts it: with the saved game's developer option its second row is the
// gallery's button, which opens the gallery; a player's first screen has "Exit" in that row and nothing below.
struct FirstScreenCase {
    const char* name;
    bool dev;
    bool galleryButton;
    bool thirdRowButton;
    std::vector<std::string> afterSecondRowClick;  // the screen's layers; none once the game has ended
};

void PrintTo(const FirstScreenCase& screen, std::ostream* out) { *out << screen.name; }

const FirstScreenCase kFirstScreens[] = {
    {"dev", true, true, true, {"Gallery"}},
    {"player", false, false, false, {}},
};

// Pixels of the box (window pixels) on a grid of 4 that differ from the picture.
int DifferentIn(const platform::gpu::FrameImage& frame, const GamePicture& picture, int left, int top, int right,
                int bottom) {
    int different = 0;
    for (int y = top; y < bottom; y += 4)
        for (int x = left; x < right; x += 4) different += !SameColour(frame.PixelRgba(x, y), picture.At(x, y), 8);
    return different;
}

class FirstScreenButtons : public ::testing::TestWithParam<FirstScreenCase> {};

TEST_P(FirstScreenButtons, TheGalleryButtonIsThereOnlyWithTheDeveloperOption) {
    const FirstScreenCase& expected = GetParam();
    GameDriver game(BuiltGameFolder());
    if (expected.dev) game.SetDevOption();
    bool galleryButton = !expected.galleryButton, exitButton = false;
    std::vector<std::string> afterClick;
    // The mouse over the sky, away from the buttons, whatever an earlier run left.
    game.At(2, [&] { game.MoveMouse(120, 150); });
    game.CaptureAt(30);
    game.At(30, [&] {
        Layer* first = Core::guiManager.getLayer("FirstLayer");
        galleryButton = first && first->IsWidgetExists("GalleryButton");
        exitButton = first && first->IsWidgetExists("ExitButton");
    });
    game.ClickAt(40, kGalleryButtonX, kGalleryButtonY);
    game.At(170, [&] { afterClick = ScreenLayerNames(); });
    game.At(172, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(300), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;

    EXPECT_EQ(galleryButton, expected.galleryButton);
    EXPECT_TRUE(exitButton);
    EXPECT_EQ(afterClick, expected.afterSecondRowClick) << "the second row's button opens the gallery or ends the game";
    EXPECT_EQ(game.MainLoopFrames() < 100, expected.afterSecondRowClick.empty());

    const platform::gpu::FrameImage* frame = game.Captured(30);
    ASSERT_NE(frame, nullptr);
    platform::gpu::WritePng(*frame, OutputDir() + "/first-layer-" + expected.name + ".png");
    GamePicture background, button;
    ASSERT_TRUE(background.Load(BuiltGameFolder() + "/textures/start_background.png"));
    ASSERT_TRUE(button.Load(BuiltGameFolder() + "/textures/button_normal.png"));
    // Rows of buttons 56 pixels high, window pixels from the top: the second from 424, the third from 504.
    const int secondRowTop = 424, thirdRowTop = 504;
    EXPECT_TRUE(SameColour(frame->PixelRgba(310, secondRowTop + 26), button.At(10, 26), 2))
        << ColourText(frame->PixelRgba(310, secondRowTop + 26));
    EXPECT_EQ(SameColour(frame->PixelRgba(310, thirdRowTop + 26), button.At(10, 26), 2), expected.thirdRowButton)
        << ColourText(frame->PixelRgba(310, thirdRowTop + 26));
    const int third = DifferentIn(*frame, background, 300, thirdRowTop, 500, thirdRowTop + 56);
    if (expected.thirdRowButton) {
        EXPECT_GT(third, 300);
    } else {
        EXPECT_LT(third, 5) << "nothing in the third row";
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, FirstScreenButtons, ::testing::ValuesIn(kFirstScreens),
                         [](const ::testing::TestParamInfo<FirstScreenCase>& info) { return info.param.name; });

}  // namespace
