// From the first screen to the controls gallery through the ring transition, and back.
#include <gtest/gtest.h>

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

}  // namespace
