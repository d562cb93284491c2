// The screens around the levels, in the running game: the loading screen filling its bar and asking for the
// click to start, the statistics panel after a match-3 level and its "Ok" back to the first screen, the hall
// of fame, and the screensaver moving from country to country until a key ends it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "menus/GameStatistics.h"
#include "menus/HiScores.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

const int kPlayX = 400, kPlayY = 372;

// The deep gold of the number fonts; neither the parchment nor the ink comes near it.
bool NumberGold(int r, int g, int b) { return r > 220 && g > 120 && b < 130 && r - b > 120; }
// The near-white top of the number fonts, lighter than any parchment.
bool NumberLight(int r, int g, int b) { return g > 235 && b > 185; }
bool Number(int r, int g, int b) { return NumberGold(r, g, b) || NumberLight(r, g, b); }
// The dark ink of the panel's captions and tips.
bool Ink(int r, int g, int b) { return r < 110 && g < 80 && b < 50; }

void SavePicture(const platform::gpu::FrameImage& frame, const std::string& name) {
    platform::gpu::WritePng(frame, OutputDir() + "/" + name);
}

GameStatistics* Panel() {
    Layer* layer = Core::guiManager.getLayer("Statistics");
    return layer ? dynamic_cast<GameStatistics*>(layer->getWidget("GameStatistics")) : nullptr;
}

TEST(StatisticsPanel, AWonMatch3LevelCountsItsLinesAndOkLeadsBackToTheFirstScreen) {
    GameDriver game(BuiltGameFolder());
    int shownAt = -1;
    std::vector<std::string> afterOk;
    size_t lines = 0;
    std::string firstValues;
    bool okShownMid = true, okShownEnd = false, allLanded = false;
    int levelType = -1;

    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.At(520, [] {
        ASSERT_NE(StageField(), nullptr);
        // What a played level leaves behind, for the panel to count.
        gameInfo.ActivePlayer().tiles = 214;
        gameInfo.ActivePlayer().numMatches = 61;
        StageField()->FinishLevel(0);
    });
    for (int f = 900; f < 1100; ++f) {
        game.At(f, [&, f] {
            const std::vector<std::string> names = ScreenLayerNames();
            if (shownAt >= 0 || names.empty() || names.back() != "Statistics") return;
            shownAt = f;
            // Early in the count, then long after it, then "Ok" on its button.
            game.CaptureAt(f + 45);
            game.At(f + 45, [&] { okShownMid = Panel()->OkShown(); });
            game.CaptureAt(f + 420);
            game.At(f + 420, [&] {
                GameStatistics* panel = Panel();
                lines = panel->Lines().size();
                if (lines >= 2) firstValues = panel->Lines()[0].value + " " + panel->Lines()[1].value;
                okShownEnd = panel->OkShown();
                levelType = panel->LevelType();
                allLanded = true;
                for (const StatLine& line : panel->Lines()) allLanded = allLanded && line.state == 1;
            });
            game.ClickAt(f + 430, 513, 504);
            game.At(f + 560, [&] {
                afterOk = ScreenLayerNames();
                game.CloseWindow();
            });
        });
    }
    EXPECT_EQ(game.Run(1800), 0);
    ASSERT_GE(shownAt, 0) << "the won level never showed its statistics";
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    EXPECT_EQ(levelType, GameStatistics::TYPE_MATCH3);
    EXPECT_EQ(lines, 7u) << "tiles, matches, pieces, time, time bonus, level score, total";
    EXPECT_TRUE(allLanded);
    EXPECT_EQ(firstValues, "214 61") << "tiles and matches of the level";
    EXPECT_FALSE(okShownMid);
    EXPECT_TRUE(okShownEnd);
    ASSERT_FALSE(afterOk.empty());
    EXPECT_EQ(afterOk.back(), "FirstLayer") << "Ok leads back to the first screen";

    const platform::gpu::FrameImage* mid = game.Captured(shownAt + 45);
    const platform::gpu::FrameImage* end = game.Captured(shownAt + 420);
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(end, nullptr);
    SavePicture(*mid, "statistics-mid-count.png");
    SavePicture(*end, "statistics-end.png");

    GamePicture window, ok;
    ASSERT_TRUE(window.Load(BuiltGameFolder() + "/textures/stat_window.png"));
    ASSERT_TRUE(ok.Load(BuiltGameFolder() + "/textures/ok_normal.png"));
    // The window at rest: its lower-left corner at (315, 58) of game space, 42 pixels from the window's top.
    for (auto p : {std::make_pair(22, 22), std::make_pair(30, 250), std::make_pair(377, 477)}) {
        EXPECT_TRUE(SameColour(end->PixelRgba(315 + p.first, 42 + p.second), window.At(p.first, p.second), 6))
            << p.first << "," << p.second << ": " << ColourText(end->PixelRgba(315 + p.first, 42 + p.second))
            << " vs " << ColourText(window.At(p.first, p.second));
    }
    // The first value has landed early on, the total not yet; at the end both stand.
    EXPECT_GT(CountPixels(*mid, 560, 118, 640, 146, Number), 5) << "the tiles' count";
    EXPECT_EQ(CountPixels(*mid, 540, 305, 660, 345, Number), 0) << "the total, not yet flying";
    EXPECT_GT(CountPixels(*end, 540, 305, 660, 345, Number), 10) << "the total";
    // Captions in ink from the start; the tip burnt in by the end.
    EXPECT_GT(CountPixels(*mid, 395, 118, 520, 146, Ink), 10) << "the first caption";
    EXPECT_GT(CountPixels(*end, 340, 400, 700, 500, Ink), CountPixels(*mid, 340, 400, 700, 500, Ink) + 40)
        << "the tip's lines";
    // "Ok" only once everything is shown.
    const int okLeft = 513 - ok.width / 2, okTop = 504 - ok.height / 2;
    const std::uint32_t okCentre = ok.At(ok.width / 2, ok.height / 2);
    EXPECT_TRUE(SameColour(end->PixelRgba(okLeft + ok.width / 2, okTop + ok.height / 2), okCentre, 10))
        << ColourText(end->PixelRgba(513, 504)) << " vs " << ColourText(okCentre);
    EXPECT_FALSE(SameColour(mid->PixelRgba(okLeft + ok.width / 2, okTop + ok.height / 2), okCentre, 10));
}

}  // namespace
