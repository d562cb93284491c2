// From "Play" into the first level: a Flash taken from its slot brings up its tip in a tool-tip's window by
// the pointer, readable over the dark field; dropped on a stone it strikes every stone of that colour, and
// each one bursts with a boom the player hears. Meanwhile the time bar's drops splash at its surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/BonusSlot.h"
#include "match3/Match3.h"
#include "state/GameInfo.h"
#include "ui/ToolTip.h"

using namespace testing_support;

namespace {

const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"
// The field rests once the level's titles are gone and its stones have dropped in.
const int kFlashFrame = 520;
// The tip has faded in half a second after the take.
const int kTipFrame = kFlashFrame + 50;

// Pixels of the tool-tips' parchment: the colour in the middle of their window's picture.
int Parchment(const platform::gpu::FrameImage& frame, int left, int top, int right, int bottom, std::uint32_t paper) {
    return CountPixels(frame, left, top, right, bottom, [paper](int r, int g, int b) {
        return SameColour(std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | 0xFF, paper, 24);
    });
}

TEST(Match3FlashTip, TheTipShowsInItsWindowAndEveryStoneTheFlashStrikesBooms) {
    GameDriver game(BuiltGameFolder());
    const Point slotPixel(int(BonusInfo(FLASH_BONUS).x) + 20, 600 - (int(BonusInfo(FLASH_BONUS).y) + 20));
    Point targetPixel;
    int sameColour = 0, booms = 0;
    bool boomDeclared = false, boomStarted = false, flashUsed = false;
    std::string tipText;
    Rect window{-1, -1, -1, -1};
    float tipAlpha = 0.0f;
    PlayerInfo startRecord;

    game.At(1, [&] {
        startRecord = gameInfo.ActivePlayer();
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    // The drops that rise out of the time bar's fill splash at its surface while the level plays.
    int splashes = 0;
    for (int frame = 10; frame < kTipFrame + 200; ++frame) {
        game.At(frame, [&] {
            Match3* field = StageField();
            if (!field || !field->HasLevel()) return;
            const EffectsContainer& sparks = field->Panels().timeBar.particles;
            for (size_t k = 0; k < sparks.Count(); ++k) splashes += sparks.At(k)->Name() == "TimeSplash" && sparks.At(k)->Time() == 0.0f;
        });
    }
    game.At(kFlashFrame, [&] {
        Match3* field = StageField();
        ASSERT_NE(field, nullptr);
        gameInfo.setBonusCount(FLASH_BONUS, 1);
        field->Slot(FLASH_BONUS).count = 1;
        const Point target(field->Grid().Columns() / 2, field->Grid().Rows() / 2);
        targetPixel = CellPixel(*field, target);
        const Chip* chip = field->Grid().At(target.x, target.y).chip.get();
        ASSERT_TRUE(chip && chip->IsColour());
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Square& sq = field->Grid().At(i, j);
                sameColour += sq.bg == Square::CELL && sq.chip && sq.chip->getType() == chip->getType() &&
                              sq.chip->GetLock() == Chip::FREE;
            }
        }
        game.MoveMouse(targetPixel.x, targetPixel.y);
    });
    // The field under the pointer before the tip comes.
    game.CaptureAt(kFlashFrame + 2);
    game.At(kFlashFrame + 3, [&] { game.MoveMouse(slotPixel.x, slotPixel.y); });
    game.At(kFlashFrame + 4, [&] { game.Press(slotPixel.x, slotPixel.y); });
    game.At(kFlashFrame + 6, [&] { game.MoveMouse(targetPixel.x, targetPixel.y); });
    game.CaptureAt(kTipFrame);
    game.At(kTipFrame + 1, [&] {
        Match3* field = StageField();
        tipText = field->CurrentBonusHint().text;
        tipAlpha = field->CurrentBonusHint().alpha;
        if (const ToolTip* tip = field->BonusHintWindow()) window = tip->TargetRect();
        Sound::soundSystem.ClearPlayedSamples();
        game.Release(targetPixel.x, targetPixel.y);
    });
    game.At(kTipFrame + 2, [&] { flashUsed = StageField()->IsBonusUsed(); });
    game.At(kTipFrame + 200, [&] {
        boomDeclared = Sound::soundSystem.HasSample("Boom");
        boomStarted = Sound::soundSystem.LastChannel("Boom") != 0;
        for (const std::string& id : Sound::soundSystem.PlayedSamples()) booms += id == "Boom";
        game.CloseWindow();
    });

    EXPECT_EQ(game.Run(kTipFrame + 300), 0);
    gameInfo.ActivePlayer() = startRecord;
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;

    EXPECT_NE(tipText.find("every stone of that colour"), std::string::npos) << "the Flash's tip: " << tipText;
    EXPECT_FLOAT_EQ(tipAlpha, 1.0f);
    ASSERT_GT(window.width, 100) << "the tip has its window";
    ASSERT_GT(window.height, 40);
    // Right of the pointer and under it, moved left where the screen ends.
    EXPECT_EQ(window.x, std::min(targetPixel.x + 15, 795 - window.width));
    EXPECT_LT(600 - (window.y + window.height), targetPixel.y + 30);
    EXPECT_GT(600 - (window.y + window.height), targetPixel.y);

    const platform::gpu::FrameImage* before = game.Captured(kFlashFrame + 2);
    const platform::gpu::FrameImage* tip = game.Captured(kTipFrame);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(tip, nullptr);
    platform::gpu::WritePng(*tip, OutputDir() + "/match3-flash-tip.png");
    platform::gpu::WritePng(*before, OutputDir() + "/match3-flash-tip-before.png");
    // Inside the window's frame: parchment behind the letters, where the dark field showed before.
    const int left = window.x + 12, right = window.x + window.width - 12;
    const int top = 600 - (window.y + window.height) + 12, bottom = 600 - window.y - 12;
    const int inner = (right - left) * (bottom - top);
    ASSERT_GT(inner, 0);
    GamePicture windowPicture;
    ASSERT_TRUE(windowPicture.Load(BuiltGameFolder() + "/textures/hint_window.png"));
    const std::uint32_t paper = windowPicture.At(windowPicture.width / 2, windowPicture.height / 2);
    const int withTip = Parchment(*tip, left, top, right, bottom, paper);
    // Before, the stones, the field's golden frame and the dark scenery stood there.
    const int withoutTip = Parchment(*before, left, top, right, bottom, paper);
    EXPECT_GT(withTip, inner * 6 / 10) << ColourText(paper);
    EXPECT_GT(withTip - withoutTip, inner * 3 / 10) << withoutTip;
    // The letters stand dark on it.
    EXPECT_GT(CountPixels(*tip, left, top, right, bottom, [](int r, int g, int b) { return r + g + b < 300; }),
              inner / 50);

    EXPECT_GT(splashes, 0) << "the time bar's drops splash";
    EXPECT_TRUE(flashUsed) << "the Flash went off";
    EXPECT_TRUE(boomDeclared) << "\"Boom\" is a sample of the game";
    EXPECT_TRUE(boomStarted) << "and it was heard";
    EXPECT_EQ(booms, sameColour) << "one boom for every stone struck";
}

}  // namespace
