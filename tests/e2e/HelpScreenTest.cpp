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
constexpr int kHelpRightX = 690, kHelpBackX = 400, kHelpButtonsY = 600 - 60;
// The main menu's more-games button, top left.
constexpr int kMoreGamesX = 62, kMoreGamesY = 600 - 560;

void Save(const platform::gpu::FrameImage& shot, const std::string& name) {
    platform::gpu::WritePng(shot, OutputDir() + "/" + name + ".png");
}

// The dark ink of the help pages' text.
bool Ink(int r, int g, int b) { return r < 110 && g < 90 && b < 70; }
// The gilded rims of frames and panels.
bool Gold(int r, int g, int b) { return r > 150 && g > 100 && b < 110 && r > b + 80; }

// A game-space box (x, y up) as window pixels.
int Count(const platform::gpu::FrameImage& shot, int x0, int y0, int x1, int y1, bool (*test)(int, int, int)) {
    return CountPixels(shot, x0, 600 - y1, x1, 600 - y0, test);
}

struct Example {
    int page;           // 1..3
    int first, second;  // two frames a little apart on that page
    int x0, y0, x1, y1; // where the example plays, game space
};

TEST(HelpScreen, EachOfTheFirstPagesPlaysItsExampleAndBackLeadsToTheMenuWithoutAMoreGamesButton) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> during, after;
    game.ClickAt(5, kMenuButtonX, kHelpY);
    // Each page is turned to after 400 frames: its example plays from the turn on (after the first's start delay).
    const Example examples[] = {{1, 300, 330, 80, 260, 720, 470},
                                {2, 700, 730, 300, 260, 720, 490},
                                {3, 1100, 1130, 520, 280, 720, 470}};
    for (const Example& e : examples) {
        game.CaptureAt(e.first);
        game.CaptureAt(e.second);
    }
    game.CaptureAt(1500);
    game.CaptureAt(1530);
    for (int frame : {400, 800, 1200, 1600}) game.ClickAt(frame, kHelpRightX, kHelpButtonsY);
    game.CaptureAt(1800);
    game.At(1800, [&] { during = ScreenLayerNames(); });
    game.ClickAt(1810, kHelpBackX, kHelpButtonsY);
    game.At(1830, [&] { after = ScreenLayerNames(); });
    // The game folder holds no advertisement: the more-games button is not there to press.
    std::vector<std::string> afterMoreGames;
    game.ClickAt(1840, kMoreGamesX, kMoreGamesY);
    game.At(1870, [&] {
        afterMoreGames = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(2000), 0);
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.back(), "Help");
    EXPECT_EQ(after, MainMenuLayers());
    EXPECT_EQ(afterMoreGames, MainMenuLayers());
    for (const Example& e : examples) {
        const platform::gpu::FrameImage* a = game.Captured(e.first);
        const platform::gpu::FrameImage* b = game.Captured(e.second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        Save(*a, "help-page" + std::to_string(e.page));
        // The page's text is written in ink below the pictures, and its example moves over them.
        EXPECT_GT(Count(*a, 90, 110, 710, 240, Ink), 1500) << "page " << e.page;
        int looked = 0;
        const int changed = ChangedIn(*a, *b, e.x0, e.y0, e.x1, e.y1, &looked);
        EXPECT_GT(changed, 100) << "page " << e.page << ": the example stands still";
        // The screen itself stands: the caption's band and the buttons do not change.
        EXPECT_EQ(ChangedIn(*a, *b, 240, 525, 560, 565), 0) << "page " << e.page;
    }
    // The fourth page has no example: nothing over its picture moves.
    const platform::gpu::FrameImage* fourth = game.Captured(1500);
    const platform::gpu::FrameImage* later = game.Captured(1530);
    ASSERT_NE(fourth, nullptr);
    ASSERT_NE(later, nullptr);
    Save(*fourth, "help-page4");
    EXPECT_EQ(ChangedIn(*fourth, *later, 150, 270, 650, 470), 0);
    EXPECT_GT(Count(*fourth, 150, 270, 650, 470, Gold), 500) << "the altar's sockets and rim";
    ASSERT_NE(game.Captured(1800), nullptr);
    Save(*game.Captured(1800), "help-page5");
}

TEST(MoreGamesScreen, SevenGamesOfTheAdvertisementFolderFillTwoPagesTurnedWithTheArrow) {
    TempDir dir;
    const std::string folder = CopyGameFolder(dir / "game");
    ASSERT_EQ(0, std::system(("cp -r '" + FixturePath("advertisement/screenbranding") + "' '" + folder + "'").c_str()));
    GameDriver game(folder);
    std::vector<std::string> during;
    game.ClickAt(5, kMoreGamesX, kMoreGamesY);
    game.CaptureAt(120);
    game.ClickAt(130, 490, 600 - 66);
    game.CaptureAt(250);
    game.At(250, [&] {
        during = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(400), 0);
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.back(), "MoreGames");
    const platform::gpu::FrameImage* first = game.Captured(120);
    const platform::gpu::FrameImage* second = game.Captured(250);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Save(*first, "more-games-1");
    Save(*second, "more-games-2");
    // The first page: six framed games in two rows; the frames' gilded rims stand at each cell's edges. Each box
    // is the half of a cell away from the middle, where the second page's one game stands.
    const int xs[] = {180, 400, 620}, ys[] = {400, 221};
    for (int y : ys) {
        const int y0 = y > 300 ? y : y - 70, y1 = y0 + 70;
        for (int x : xs) {
            EXPECT_GT(Count(*first, x - 90, y0, x + 90, y1, Gold), 700) << x << "," << y;
            EXPECT_LT(Count(*second, x - 90, y0, x + 90, y1, Gold), 100) << "page 2 at " << x << "," << y;
        }
    }
    // The second page: the seventh game alone in the middle.
    EXPECT_GT(Count(*second, 310, 230, 490, 370, Gold), 1500);
}

}  // namespace
