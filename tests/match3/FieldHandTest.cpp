// What the player's hand and the field's pause do around the play itself: the eye drops a bonus held in
// the hand, a pause holds the field with its effects and sparks, the taken bonus's icon follows the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FieldFixture.h"
#include "fx/ParticleEffect.h"
#include "match3/BonusSlot.h"
#include "match3/FieldPanels.h"
#include "ui/ControllerManager.h"
#include "ui/Input.h"

namespace {

// The field, the delayed calls and the controllers, frame by frame.
struct FieldHand : FieldFixture {
    void RunWithControllers(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            Core::controllerManager.FlushPending();
            Core::controllerManager.Update(kStep);
            Frame();
        }
    }
    // The pointer where the window has it, in game space.
    static void PointerAt(const Point& p) {
        Input::Record().x = p.x;
        Input::Record().y = 600 - p.y;
    }
    int Highlighted() const {
        int n = 0;
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Chip* chip = field->Grid().At(i, j).chip.get();
                n += chip && chip->highlighted;
            }
        }
        return n;
    }
};

// Counts its own time, as every game effect does.
struct Ticker : GameEffectNew {
    Ticker() : GameEffectNew("Ticker", 0.1f) {}
    void Draw() override {}
};

TEST_F(FieldHand, TheEyeDropsTheBonusInTheHandAndTheHandMovesOnOverTheField) {
    LoadLevel();
    Run(2.0f);
    gameInfo.setBonusCount(FLASH_BONUS, 2);
    field->Slot(FLASH_BONUS).count = 2;
    field->TakeBonus(FLASH_BONUS);
    field->MouseMove(CellPoint(0, 0));
    ASSERT_GT(Highlighted(), 0) << "the Flash in the hand lights its colour";
    // The pointer has gone over the Flash's slot by the time the eye is pressed.
    const BonusSlot& slot = field->Slot(FLASH_BONUS);
    PointerAt(Point(int(slot.x) + 20, int(slot.y) + 20));
    Sound::soundSystem.ClearPlayedSamples();

    field->AcceptMessage(Message("Eye", "down"));
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_TRUE(Played("DropBonus"));
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_EQ(field->Slot(FLASH_BONUS).count, 2) << "dropped, not used";
    EXPECT_EQ(gameInfo.getBonusCount(FLASH_BONUS), 2);
    EXPECT_EQ(field->Slot(FLASH_BONUS).state, BonusSlot::HOVERED) << "the hand's move saw the pointer on the slot";
    EXPECT_TRUE(field->LookingAtBackground() || Core::controllerManager.HasPending()) << "and the look began";

    // The look ends with a press, as the player ends it.
    RunWithControllers(2.5f);
    field->MouseDown(CellPoint(1, 1));
    RunWithControllers(0.1f);
    field->MouseUp(CellPoint(1, 1));
    RunWithControllers(2.5f);
    EXPECT_FALSE(field->LookingAtBackground());
}

TEST_F(FieldHand, APauseHoldsTheFieldItsEffectsAndItsSparksUntilItGoesOn) {
    LoadLevel();
    Run(2.0f);
    GameEffectNew* ticker = field->FieldEffects().Add(std::make_unique<Ticker>());
    GameEffectNew* upper = field->ScreenEffects().Add(std::make_unique<Ticker>());
    ParticleEffect* sparks = field->ScreenParticles().AddEffect("Sparks");
    ParticleEffect* fieldSparks = field->FieldParticles().AddEffect("Sparks");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(fieldSparks, nullptr);
    Run(0.5f);
    const float before = ticker->_time;
    ASSERT_GT(before, 0.0f);

    field->AcceptMessage(Message("Pause"));
    EXPECT_TRUE(GameEffectNew::Paused());
    EXPECT_TRUE(sparks->IsPaused());
    EXPECT_TRUE(fieldSparks->IsPaused());
    Run(1.0f);
    // Lists that others run stand still too.
    field->FieldEffects().UpdatePass(0.5f);
    field->ScreenEffects().UpdatePass(0.5f);
    EXPECT_FLOAT_EQ(ticker->_time, before);
    EXPECT_FLOAT_EQ(upper->_time, before);

    field->AcceptMessage(Message("Continue"));
    EXPECT_FALSE(GameEffectNew::Paused());
    EXPECT_FALSE(sparks->IsPaused());
    EXPECT_FALSE(fieldSparks->IsPaused());
    Run(0.5f);
    EXPECT_GT(ticker->_time, before);
}

TEST_F(FieldHand, AFieldThatGoesWhilePausedLeavesTheEffectsRunning) {
    LoadLevel();
    field->AcceptMessage(Message("Pause"));
    field.reset();
    EXPECT_FALSE(GameEffectNew::Paused());
}

struct IconCase {
    const char* name;
    bool customCursor;
    Point offset;  // of the icon's corner from the pointer
};

class BonusIcon : public FieldHand, public ::testing::WithParamInterface<IconCase> {};

// The taken bonus's icon comes up right of the pointer and under it; the game's own cursor is wider than
// the system's, and the icon keeps clear of it.
TEST_P(BonusIcon, FollowsThePointerClearOfTheCursor) {
    const IconCase& c = GetParam();
    gameInfo.setCustomCursor(c.customCursor);
    LoadLevel();
    field->Slot(BOMB_BONUS).count = 1;
    field->TakeBonus(BOMB_BONUS);
    const Point pointer = CellPoint(1, 1);
    field->MouseMove(pointer);
    Run(0.5f);
    gameInfo.setCustomCursor(false);
    EXPECT_EQ(field->CursorIcon(), BOMB_BONUS) << c.name;
    EXPECT_FLOAT_EQ(field->CursorIconAlpha(), 255.0f) << c.name;
    EXPECT_FLOAT_EQ(field->BonusDragAlpha(), 1.0f) << c.name;
    EXPECT_FLOAT_EQ(field->BonusDragPoint()._x, float(pointer.x + c.offset.x)) << c.name;
    EXPECT_FLOAT_EQ(field->BonusDragPoint()._y, float(pointer.y + c.offset.y)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BonusIcon,
                         ::testing::Values(IconCase{"system cursor", false, {15, -20}},
                                           IconCase{"game's cursor", true, {23, -20}}));

TEST_F(FieldHand, WithNoIconYetTheIconPointStandsALittleCloser) {
    LoadLevel();
    const Point pointer = CellPoint(2, 2);
    field->MouseMove(pointer);
    Run(0.1f);
    EXPECT_EQ(field->CursorIcon(), -1);
    EXPECT_FLOAT_EQ(field->CursorIconPoint()._x, float(pointer.x + 13));
    EXPECT_FLOAT_EQ(field->CursorIconPoint()._y, float(pointer.y - 25));
}

// Another bonus taken while one is in the hand: the old icon fades out, then the new one fades in.
TEST_F(FieldHand, AnotherBonusTakenSwapsTheIconThroughAFade) {
    LoadLevel();
    field->Slot(FLASH_BONUS).count = 1;
    field->Slot(BOMB_BONUS).count = 1;
    field->TakeBonus(FLASH_BONUS);
    field->MouseMove(CellPoint(1, 1));
    Run(0.5f);
    ASSERT_EQ(field->CursorIcon(), FLASH_BONUS);
    ASSERT_FLOAT_EQ(field->CursorIconAlpha(), 255.0f);

    field->TakeBonus(BOMB_BONUS);
    Frame();
    EXPECT_EQ(field->CursorIcon(), FLASH_BONUS) << "the old icon fades first";
    EXPECT_NEAR(field->CursorIconAlpha(), 255.0f - 1024.0f * kStep, 0.01f);
    float lowest = field->CursorIconAlpha();
    int swappedAt = -1;
    for (int frame = 1; frame < 60 && swappedAt < 0; ++frame) {
        Frame();
        lowest = std::min(lowest, field->CursorIconAlpha());
        if (field->CursorIcon() == BOMB_BONUS) swappedAt = frame;
    }
    EXPECT_FLOAT_EQ(lowest, 0.0f) << "it went out before the new one came";
    EXPECT_GE(swappedAt, 14);
    EXPECT_LE(swappedAt, 16) << "a quarter second: 255 at 1024 a second";
    Run(0.3f);
    EXPECT_EQ(field->CursorIcon(), BOMB_BONUS);
    EXPECT_FLOAT_EQ(field->CursorIconAlpha(), 255.0f);
}

// A drop that rises out of the fill splashes at the surface: the next frame starts "TimeSplash" there, in
// the bar's own sparks.
TEST_F(FieldHand, ADropReachingTheSurfaceOfTheTimeSplashes) {
    LoadLevel();
    field->TimeDisplay().SetNow(0.5f * field->LevelTime());  // the fill's surface at 73 + 230
    TimeBar& bar = field->Panels().timeBar;
    for (Match3Parts::TimeDrop& drop : bar.drops) {
        drop.y = 80.0f;
        drop.speed = 0.0f;
        drop.life = 100.0f;
        drop.age = 0.0f;
    }
    bar.drops[3].x = 781.0f;
    bar.drops[3].y = 302.9f;
    bar.drops[3].speed = 1.0f;
    const size_t before = bar.particles.Count();
    Frame();
    ASSERT_EQ(bar.splashes.size(), 1u) << "one drop rose out";
    EXPECT_TRUE(bar.drops[3].hidden);
    EXPECT_EQ(bar.particles.Count(), before) << "the splash waits for the next frame";
    Frame();
    ASSERT_EQ(bar.particles.Count(), before + 1);
    const ParticleEffect* splash = bar.particles.At(before);
    EXPECT_EQ(splash->Name(), "TimeSplash");
    EXPECT_FLOAT_EQ(splash->posX, 781.0f);
    EXPECT_FLOAT_EQ(splash->posY, 303.0f);
    Run(1.0f);
    EXPECT_EQ(bar.particles.Count(), before + 1) << "each drop splashes once";
    EXPECT_TRUE(bar.splashes.empty());
}

}  // namespace
