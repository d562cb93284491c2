// From the first screen's "Play" into the player's match-3 level: the level's intro, a swap made with the
// mouse by the game's own hint, the matched stones gone and the field filled again, "Menu" back to the first
// screen and "Play" again into the same field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "match3/Match3.h"
#include "platform/window/Window.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

// The "Play" button's centre and the field's "Menu" button, window pixels from the top-left.
const int kPlayX = 400, kPlayY = 372;
const int kMenuX = 511, kMenuY = 600 - 580;
// The level's titles hold the field for 4.5 seconds after "Play" and its stones drop in column by column for
// up to seven: the swap comes once they rest.
const int kSwapFrame = 520;
const int kAfterSwapFrame = 536;
// The matched stones are gone and the new ones have landed within these frames (cascades may run on).
// A chain of matches from the refill can run for three seconds.
const int kCollapseFrom = 560, kCollapseTo = 900;

Match3* StageField() {
    Layer* layer = Core::guiManager.getLayer("StageLayer_1");
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
}

// A cell's centre in window pixels.
Point CellPixel(const Match3& field, const Point& cell) {
    const Point& origin = field.Grid().Origin();
    return Point(origin.x + 40 * cell.x + 20, 600 - (origin.y + 40 * cell.y + 20));
}

// The chips' types and locks, row by row.
std::string FieldText(Match3& field) {
    std::string text;
    for (int j = 0; j < Field::HEIGHT; ++j) {
        for (int i = 0; i < Field::WIDTH; ++i) {
            const Chip* chip = field.Grid().At(i, j).chip.get();
            text += chip ? std::to_string(chip->getType()) + "/" + std::to_string(chip->GetLock()) + " " : ". ";
        }
        text += "\n";
    }
    return text;
}

int EmptyCells(Match3& field) {
    int empty = 0;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = field.Grid().At(i, j);
            if (sq.bg == Square::CELL && !sq.chip) ++empty;
        }
    }
    return empty;
}

// Pixels of a cell's middle 20 x 20 that differ between two frames.
int ChangedPixels(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, const Point& centre) {
    int changed = 0;
    for (int y = centre.y - 10; y < centre.y + 10; ++y) {
        for (int x = centre.x - 10; x < centre.x + 10; ++x) {
            if (!SameColour(a.PixelRgba(x, y), b.PixelRgba(x, y), 24)) ++changed;
        }
    }
    return changed;
}

TEST(Match3Level, PlayOpensTheLevelAndAMouseSwapByTheHintScoresAndRefills) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> inLevel, afterMenu;
    std::string levelName;
    bool busyInIntro = false, hasLevel = false;
    Point first(-1, -1), second(-1, -1), firstPixel, secondPixel;
    int movesAfterSwap = -1, scoreBefore = -1, scoreAfter = -1, emptyAfter = -1;

    // A player who has turned the tutorials off: the field is the whole screen.
    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.At(200, [&] {
        Match3* field = StageField();
        ASSERT_NE(field, nullptr);
        inLevel = ScreenLayerNames();
        hasLevel = field->HasLevel();
        levelName = field->LevelName();
        busyInIntro = field->IsBusy();
    });
    game.CaptureAt(kSwapFrame - 2);
    game.At(kSwapFrame, [&] {
        Match3* field = StageField();
        ASSERT_NE(field, nullptr);
        field->FindHint();
        first = field->HintFirst();
        second = field->HintSecond();
        ASSERT_GE(first.x, 0) << "a new level always has a move";
        firstPixel = CellPixel(*field, first);
        secondPixel = CellPixel(*field, second);
        scoreBefore = gameInfo.getScore();
        game.MoveMouse(firstPixel.x, firstPixel.y);
        game.Press(firstPixel.x, firstPixel.y);
    });
    game.At(kSwapFrame + 1, [&] { game.Release(firstPixel.x, firstPixel.y); });
    game.At(kSwapFrame + 3, [&] {
        game.MoveMouse(secondPixel.x, secondPixel.y);
        game.Press(secondPixel.x, secondPixel.y);
    });
    game.At(kSwapFrame + 4, [&] { game.Release(secondPixel.x, secondPixel.y); });
    game.CaptureAt(kAfterSwapFrame);
    game.At(kAfterSwapFrame, [&] { movesAfterSwap = StageField()->MovesMade(); });
    int restingFrame = -1;
    for (int frame = kCollapseFrom; frame <= kCollapseTo; frame += 10) {
        game.CaptureAt(frame);
        game.At(frame, [&, frame] {
            Match3* field = StageField();
            if (restingFrame >= 0 || !field->Grid().AtRest()) return;
            restingFrame = frame;
            scoreAfter = gameInfo.getScore();
            emptyAfter = EmptyCells(*field);
        });
    }
    // "Menu" keeps the level; "Play" brings it back as it was, without the titles of a new level.
    std::string left, restored;
    bool restoredLevel = false;
    game.At(kCollapseTo + 5, [&] { left = FieldText(*StageField()); });
    game.ClickAt(kCollapseTo + 5, kMenuX, kMenuY);
    game.At(kCollapseTo + 120, [&] { afterMenu = ScreenLayerNames(); });
    game.ClickAt(kCollapseTo + 130, kPlayX, kPlayY);
    game.At(kCollapseTo + 260, [&] {
        restored = FieldText(*StageField());
        restoredLevel = StageField()->IsRestoredLevel() && !StageField()->IsBusy();
    });
    game.At(kCollapseTo + 262, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(kCollapseTo + 400), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    for (const LogEntry& entry : game.LogEntries()) EXPECT_FALSE(entry.IsError()) << entry.title << ": " << entry.text;

    EXPECT_EQ(inLevel, (std::vector<std::string>{"StageLayer_1"}));
    EXPECT_TRUE(hasLevel);
    EXPECT_EQ(levelName, "Level_1_1") << "a new player starts at the first level of the first stage";
    EXPECT_TRUE(busyInIntro) << "the field takes no move while its titles run";
    EXPECT_EQ(movesAfterSwap, 1) << "the two clicks swapped the hint's pair";
    ASSERT_GE(restingFrame, 0) << "the field came to rest after the swap";
    EXPECT_GE(scoreAfter - scoreBefore, 15) << "a match of three is worth 15";
    EXPECT_EQ(emptyAfter, 0) << "the collapse filled every cell again";
    EXPECT_EQ(afterMenu, (std::vector<std::string>{"FirstLayer"}));
    EXPECT_TRUE(restoredLevel);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(restored, left);

    const platform::gpu::FrameImage* before = game.Captured(kSwapFrame - 2);
    const platform::gpu::FrameImage* swapped = game.Captured(kAfterSwapFrame);
    const platform::gpu::FrameImage* collapsed = game.Captured(restingFrame);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(swapped, nullptr);
    ASSERT_NE(collapsed, nullptr);
    platform::gpu::WritePng(*before, OutputDir() + "/match3-before-swap.png");
    platform::gpu::WritePng(*swapped, OutputDir() + "/match3-after-swap.png");
    platform::gpu::WritePng(*collapsed, OutputDir() + "/match3-after-collapse.png");
    // Both swapped cells show another stone than before.
    EXPECT_GT(ChangedPixels(*before, *swapped, firstPixel), 100);
    EXPECT_GT(ChangedPixels(*before, *swapped, secondPixel), 100);
}

}  // namespace

namespace {

// A fresh install and "Play" at once: the level is played by a player of the default name, who keeps what
// the tutorials have shown him, and is there in the saved game.
TEST(Match3Level, PlayWithoutAPlayerMakesTheDefaultOne) {
    GameDriver game(BuiltGameFolder());
    bool noneBefore = false, activeInLevel = false;
    std::string name;
    game.At(1, [&] { noneBefore = gameInfo.NoPlayers(); });
    game.ClickAt(5, kPlayX, kPlayY);
    game.At(200, [&] {
        name = gameInfo.getName();
        activeInLevel = gameInfo.isPlayerExist(name) && StageField() && StageField()->HasLevel();
    });
    game.At(202, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(400), 0);
    EXPECT_TRUE(noneBefore);
    EXPECT_TRUE(activeInLevel);
    EXPECT_EQ(name, "Player");
    const std::string saved = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
    EXPECT_NE(saved.find("<Player name=\"Player\""), std::string::npos) << saved;
}

}  // namespace
