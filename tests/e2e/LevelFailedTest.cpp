// A level that cannot be loaded: "Play" leaves the player on the main menu under a window that says why,
// and its "Back" (or Esc) takes the window away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "platform/gpu/Device.h"

using namespace testing_support;

namespace {

// The main menu's "Play" and the window's "Back", window pixels from the top-left.
const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"
const int kBackX = 400, kBackY = 364;
const int kShownFrame = 60, kBackFrame = 70, kAfterFrame = 100;

bool Parchment(int r, int g, int b) { return r > 170 && g > 140 && b > 90 && r > b + 30; }
bool Ink(int r, int g, int b) { return r + g + b < 330; }

struct Broken {
    const char* what;
    std::string (*levels)(const std::string& shipped);
    const char* log;  // what the log says
};

TEST(LevelFailed, ALevelThatCannotLoadIsExplainedAndBackLeadsToTheFirstScreen) {
    const Broken cases[] = {
        {"truncated", [](const std::string& shipped) { return shipped.substr(0, shipped.size() / 2); },
         "the file is no well-formed XML"},
        {"empty", [](const std::string&) { return std::string(); }, "the file is empty"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir copy;
        const std::string folder = CopyGameFolder(copy / "game");
        WriteFile(folder + "/levelnew.xml", c.levels(ReadFile(folder + "/levelnew.xml")));
        GameDriver game(folder);
        std::vector<std::string> shown, after;
        game.CaptureAt(3);
        game.ClickAt(5, kPlayX, kPlayY);
        game.CaptureAt(kShownFrame);
        game.At(kShownFrame, [&] { shown = ScreenLayerNames(); });
        game.ClickAt(kBackFrame, kBackX, kBackY);
        game.CaptureAt(kAfterFrame);
        game.At(kAfterFrame, [&] { after = ScreenLayerNames(); });
        game.At(kAfterFrame + 2, [&] { game.CloseWindow(); });
        EXPECT_EQ(game.Run(kAfterFrame + 100), 0);

        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "LevelFailed");
        EXPECT_EQ(shown[shown.size() - 2], "MyMainMenu") << "the player stays where he came from";
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), "MyMainMenu");
        const std::string log = game.LogText();
        EXPECT_EQ(CountIn(log, "levelnew.xml"), 1) << log;
        EXPECT_EQ(CountIn(log, c.log), 1) << log;

        const platform::gpu::FrameImage* before = game.Captured(3);
        const platform::gpu::FrameImage* window = game.Captured(kShownFrame);
        const platform::gpu::FrameImage* back = game.Captured(kAfterFrame);
        ASSERT_TRUE(before && window && back);
        platform::gpu::WritePng(*window, OutputDir() + "/level-failed-" + c.what + ".png");
        // The parchment window in the middle, its two lines of dark text, the "Back" button under them.
        EXPECT_GT(CountPixels(*window, 240, 200, 560, 230, Parchment), 320 * 30 * 9 / 10);
        EXPECT_GT(CountPixels(*window, 240, 230, 560, 305, Ink), 300);
        EXPECT_LT(CountPixels(*window, 310, 345, 490, 385, Parchment), 180 * 40 / 2) << "the button";
        // The main menu shows dimmed around it, and whole again once the window is gone.
        auto brightness = [](const platform::gpu::FrameImage& f, int x, int y) {
            const std::uint32_t c = f.PixelRgba(x, y);
            return int(c >> 24) + int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF);
        };
        EXPECT_LT(brightness(*window, 100, 500), brightness(*before, 100, 500));
        EXPECT_TRUE(SameColour(back->PixelRgba(100, 500), before->PixelRgba(100, 500), 8));
        EXPECT_EQ(CountPixels(*back, 240, 200, 560, 230, Parchment), CountPixels(*before, 240, 200, 560, 230, Parchment));
    }
}

}  // namespace
