// From the first screen to the controls gallery through the ring transition, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

using namespace testing_support;

namespace {

// Buttons by their centres, window pixels from the top-left.
const int kGalleryButtonX = 400, kGalleryButtonY = 452;
const int kBackButtonX = 190, kBackButtonY = 520;

std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (Layer* layer : Core::mainScreen.Layers()) names.push_back(layer->GetName());
    return names;
}

void Click(GameDriver& game, int frame, int x, int y) {
    game.At(frame, [&game, x, y] { game.MoveMouse(x, y); });
    game.At(frame + 1, [&game, x, y] { game.Press(x, y); });
    game.At(frame + 3, [&game, x, y] { game.Release(x, y); });
}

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

    Click(game, 5, kGalleryButtonX, kGalleryButtonY);
    // About half a second in: the rings are closing over the first screen.
    game.CaptureAt(30);
    game.At(30, [&] { duringTransition = LayerNames(); });
    game.CaptureAt(130);
    game.At(130, [&] { inGallery = LayerNames(); });
    Click(game, 140, kBackButtonX, kBackButtonY);
    game.At(260, [&] { afterBack = LayerNames(); });
    game.At(262, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(400), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    EXPECT_EQ(duringTransition, (std::vector<std::string>{"FirstLayer", "CrossCycle"}));
    EXPECT_EQ(inGallery, (std::vector<std::string>{"Gallery"}));
    EXPECT_EQ(afterBack, (std::vector<std::string>{"FirstLayer"}));

    const platform::gpu::FrameImage* middle = game.Captured(30);
    const platform::gpu::FrameImage* gallery = game.Captured(130);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(gallery, nullptr);
    platform::gpu::WritePng(*middle, OutputDir() + "/transition-to-gallery.png");
    platform::gpu::WritePng(*gallery, OutputDir() + "/gallery.png");

    GamePicture background, panel, checkOn;
    ASSERT_TRUE(background.Load(BuiltGameFolder() + "/textures/start_background.png"));
    ASSERT_TRUE(panel.Load(BuiltGameFolder() + "/textures/panel.png"));
    ASSERT_TRUE(checkOn.Load(BuiltGameFolder() + "/textures/checkbox_on.png"));

    // Mid-way the rings cover much of the first screen.
    EXPECT_GT(DifferentPixels(*middle, background, 20), 200);

    // The gallery's panel and its ticked check box, each where the layer puts it.
    const int panelTop = 350 - panel.height;
    EXPECT_TRUE(SameColour(gallery->PixelRgba(40 + panel.width / 2, panelTop + 4), panel.At(panel.width / 2, 4), 3))
        << ColourText(gallery->PixelRgba(40 + panel.width / 2, panelTop + 4)) << " vs "
        << ColourText(panel.At(panel.width / 2, 4));
    const int boxTop = 172 - checkOn.height;
    EXPECT_TRUE(SameColour(gallery->PixelRgba(70 + checkOn.width / 2, boxTop + checkOn.height / 2),
                           checkOn.At(checkOn.width / 2, checkOn.height / 2), 3));
}

}  // namespace
