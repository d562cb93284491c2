// What the player's hand and the field's pause do around the play itself: the eye drops a bonus held in
// the hand, a pause holds the field with its effects and sparks.
#include <gtest/gtest.h>

#include <memory>

#include "FieldFixture.h"
#include "fx/ParticleEffect.h"
#include "match3/BonusSlot.h"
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

}  // namespace
