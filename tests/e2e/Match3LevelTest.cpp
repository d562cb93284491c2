// From the main menu's "Play" into the player's match-3 level: the level's intro, a swap made with the
// mouse by the game's own hint, the matched stones gone and the field filled again, "Menu" back to the first
// screen and "Play" again into the same field; and the level's opening titles: the stage's lettered country
// name squeezing in and the "Round 1" letters flying in below it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "fx/AnimatedLetterText.h"
#include "match3/Match3.h"
#include "platform/window/Window.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/TextResources.h"

using namespace testing_support;

namespace {

// The "Play" button's centre and the field's "Menu" button, window pixels from the top-left.
const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"
const int kMenuX = 511, kMenuY = 600 - 580;
// The level's titles hold the field for 4.5 seconds after "Play" and its stones drop in column by column for
// up to seven: the swap comes once they rest.
const int kSwapFrame = 520;
const int kAfterSwapFrame = 536;
// The matched stones are gone and the new ones have landed within these frames (cascades may run on).
// A chain of matches from the refill can run for three seconds.
const int kCollapseFrom = 560, kCollapseTo = 900;
// The country's name stands whole from about one second after "Play" to two; the round's letters arrive
// from about one and a half seconds on.
const int kTitleFrame = 110;
const int kLettersFrame = 150;
// Every title is gone.
const int kAfterFrame = 480;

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
    EXPECT_EQ(afterMenu, MainMenuLayers());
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

// The titles' lettering: a light gold face over a dark brown outline.
bool Gold(int r, int g, int b) { return r > 200 && g > 130 && b < 150 && r - b > 90; }
bool Outline(int r, int g, int b) { return r < 90 && g < 60 && b < 40 && r > b; }

TEST(Match3Level, TheCountryNameAndTheRoundLettersOpenTheLevel) {
    GameDriver game(BuiltGameFolder());
    PlayerInfo startRecord;
    std::string caption;
    bool titleRunning = false, titleOver = false, afterHasStartText = true;
    int arrivedLetters = 0;
    game.At(1, [&] {
        startRecord = gameInfo.ActivePlayer();
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.CaptureAt(kTitleFrame);
    game.CaptureAt(kLettersFrame);
    game.CaptureAt(kAfterFrame);
    game.At(kLettersFrame, [&] {
        Match3* field = StageField();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->LetterTitle(), nullptr);
        titleRunning = field->IsTitleRunning();
        caption = field->LetterTitle()->Caption();
        for (const AnimatedLetterText::Letter& letter : field->LetterTitle()->Letters()) {
            arrivedLetters += letter.timer > 0.0f;
        }
    });
    game.At(kAfterFrame, [&] {
        titleOver = StageField()->LetterTitle()->IsFinished();
        afterHasStartText = StageField()->ScreenEffects().Contains("LevelStartText");
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(kAfterFrame + 100), 0);
    gameInfo.ActivePlayer() = startRecord;
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();

    EXPECT_TRUE(titleRunning);
    EXPECT_EQ(caption, GetStringResource("Round") + " 1");
    EXPECT_GE(arrivedLetters, 3) << "the round's letters fly in one after another";
    EXPECT_TRUE(titleOver) << "every letter has glowed out";

    const platform::gpu::FrameImage* title = game.Captured(kTitleFrame);
    const platform::gpu::FrameImage* letters = game.Captured(kLettersFrame);
    const platform::gpu::FrameImage* after = game.Captured(kAfterFrame);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(letters, nullptr);
    ASSERT_NE(after, nullptr);
    platform::gpu::WritePng(*title, OutputDir() + "/match3-level-start-title.png");
    platform::gpu::WritePng(*letters, OutputDir() + "/match3-level-start-round.png");
    platform::gpu::WritePng(*after, OutputDir() + "/match3-level-start-after.png");

    // The country's name: lettered gold with its outline round (525, 340), not an empty plate.
    const int titleTop = 600 - 340 - 45, titleBottom = 600 - 340 + 45;
    EXPECT_GT(CountPixels(*title, 425, titleTop, 625, titleBottom, Gold), 1500) << "gold lettering of the name";
    EXPECT_GT(CountPixels(*title, 425, titleTop, 625, titleBottom, Outline), 300) << "and its dark outline";

    // The round's letters on their line round (525, 266): gold pixels that were not there while the name came
    // in (the evening sky behind them is golden too, and stays as it was).
    const int lettersTop = 600 - 266 - 30, lettersBottom = 600 - 266 + 30;
    int newGold = 0;
    for (int y = lettersTop; y < lettersBottom; ++y) {
        for (int x = 425; x < 625; ++x) {
            const std::uint32_t now = letters->PixelRgba(x, y);
            if (Gold(int(now >> 24), int(now >> 16 & 0xFF), int(now >> 8 & 0xFF)) &&
                !SameColour(now, title->PixelRgba(x, y), 40)) {
                ++newGold;
            }
        }
    }
    EXPECT_GT(newGold, 300) << "the round's letters";
    EXPECT_GT(CountPixels(*letters, 425, lettersTop, 625, lettersBottom, Outline), 100) << "with their outline";
    EXPECT_FALSE(afterHasStartText) << "the name's title has ended";
}

// Pixels of two cells' middles 20 x 20 in one frame that differ.
int DifferentPixels(const platform::gpu::FrameImage& frame, const Point& a, const Point& b) {
    int different = 0;
    for (int dy = -10; dy < 10; ++dy) {
        for (int dx = -10; dx < 10; ++dx) {
            if (!SameColour(frame.PixelRgba(a.x + dx, a.y + dy), frame.PixelRgba(b.x + dx, b.y + dy), 24)) ++different;
        }
    }
    return different;
}

// A player who has come as far as Troy plays its first level: the field of the third stage, with its two
// walls of blocks, stones on its cells and the artefact's pieces among them.
TEST(Match3Level, APlayerInTheThirdStagePlaysTroysFirstLevel) {
    GameDriver game(BuiltGameFolder());
    std::string levelName;
    bool hasLevel = false;
    int columns = 0, rows = 0, pieces = 0;
    Point chipPixel, blockPixel, piecePixel;
    std::vector<std::string> inLevel;
    game.At(1, [] { MakeTesterAtStage(3); });
    game.ClickAt(5, kPlayX, kPlayY);
    game.CaptureAt(kSwapFrame);
    game.At(kSwapFrame, [&] {
        Match3* field = StageField(3);
        ASSERT_NE(field, nullptr);
        inLevel = ScreenLayerNames();
        hasLevel = field->HasLevel();
        levelName = field->LevelName();
        columns = field->Grid().Columns();
        rows = field->Grid().Rows();
        pieces = field->PieceTotal();
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                const Square& sq = field->Grid().At(i, j);
                if (sq.bg == Square::BLOCK) blockPixel = CellPixel(*field, Point(i, j));
                if (sq.chip && sq.chip->getType() >= 0 && j == 0) chipPixel = CellPixel(*field, Point(i, j));
                if (sq.chip && sq.chip->IsArtefactPiece()) piecePixel = CellPixel(*field, Point(i, j));
            }
        }
    });
    game.At(kSwapFrame + 2, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(kSwapFrame + 200), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "No level"), 0) << log;
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;

    EXPECT_EQ(inLevel, (std::vector<std::string>{"StageLayer_3"}));
    EXPECT_TRUE(hasLevel);
    EXPECT_EQ(levelName, "Level_3_1");
    EXPECT_EQ(columns, 9);
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(pieces, 4);
    const platform::gpu::FrameImage* frame = game.Captured(kSwapFrame);
    ASSERT_NE(frame, nullptr);
    platform::gpu::WritePng(*frame, OutputDir() + "/match3-troy-first-level.png");
    // A stone, a block of the wall and a piece each look like themselves.
    EXPECT_GT(DifferentPixels(*frame, chipPixel, blockPixel), 100);
    EXPECT_GT(DifferentPixels(*frame, piecePixel, blockPixel), 100);
    EXPECT_GT(DifferentPixels(*frame, piecePixel, chipPixel), 100);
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
