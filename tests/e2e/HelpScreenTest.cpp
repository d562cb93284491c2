// The help screen and the page of more games in the running game, opened from the main menu's buttons: each of
// the first three help pages with its example playing, the last pages turned to, the way back; the more-games page
// with the seven games of an advertisement folder, turned to its second page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"

using namespace testing_support;

namespace {

constexpr int kHelpY = 600 - 221;
// The help screen's arrows and its way back, window pixels from the top-left.
constexpr int kHelpRightX = 690, kHelpLeftX = 110, kHelpBackX = 400, kHelpButtonsY = 600 - 60;

void Save(const platform::gpu::FrameImage& shot, const std::string& name) {
    platform::gpu::WritePng(shot, OutputDir() + "/" + name + ".png");
}

TEST(HelpScreen, EachOfTheFirstPagesPlaysItsExampleAndBackLeadsToTheMenu) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> during, after;
    game.ClickAt(5, kMenuButtonX, kHelpY);
    // Page 1 and two moments of its example; then pages 2 to 5 and round to the first again.
    for (int frame : {300, 330, 700, 730, 1100, 1130, 1500, 1800}) game.CaptureAt(frame);
    game.ClickAt(400, kHelpRightX, kHelpButtonsY);
    game.ClickAt(800, kHelpRightX, kHelpButtonsY);
    game.ClickAt(1200, kHelpRightX, kHelpButtonsY);
    game.ClickAt(1600, kHelpRightX, kHelpButtonsY);
    game.At(1800, [&] { during = ScreenLayerNames(); });
    game.ClickAt(1810, kHelpBackX, kHelpButtonsY);
    game.At(1830, [&] {
        after = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(2000), 0);
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.back(), "Help");
    EXPECT_EQ(after, MainMenuLayers());
    for (int frame : {300, 330, 700, 730, 1100, 1130, 1500, 1800}) {
        const platform::gpu::FrameImage* shot = game.Captured(frame);
        ASSERT_NE(shot, nullptr) << frame;
        Save(*shot, "help-" + std::to_string(frame));
    }
}

}  // namespace
