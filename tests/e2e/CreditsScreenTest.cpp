// The credits in the running game, opened from the main menu's button: the roll rises on its parchment with the
// emblems and the text, and a click anywhere leads back to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"

using namespace testing_support;

namespace {

// The parchment's warm, light paper.
bool Paper(int r, int g, int b) { return r > 170 && g > 130 && b > 70 && r > b + 40; }
// The dark ink of the credits' text.
bool Ink(int r, int g, int b) { return r < 110 && g < 80 && b < 50; }

TEST(CreditsScreen, TheMenusButtonOpensTheRollOnItsParchmentAndAClickLeadsBack) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> during, after;
    game.ClickAt(5, kMenuButtonX, kCreditsY);
    game.CaptureAt(400);
    game.CaptureAt(1300);
    game.At(1300, [&] { during = ScreenLayerNames(); });
    game.ClickAt(1310, 400, 300);
    game.At(1330, [&] {
        after = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(1500), 0);
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.back(), "Credits");
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after, MainMenuLayers());
    for (int frame : {400, 1300}) {
        const platform::gpu::FrameImage* shot = game.Captured(frame);
        ASSERT_NE(shot, nullptr);
        platform::gpu::WritePng(*shot, OutputDir() + "/credits-" + std::to_string(frame) + ".png");
        // The paper fills the middle of the screen, and the text on it shows ink.
        EXPECT_GT(CountPixels(*shot, 150, 100, 650, 500, Paper), 500 * 400 / 2) << frame;
        EXPECT_GT(CountPixels(*shot, 150, 100, 650, 500, Ink), 300) << frame;
    }
}

}  // namespace
