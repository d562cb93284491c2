// The bonus slots and the bonus in the hand on their own: taking, dropping, using, the tip's fades and
// the icon that follows the pointer.
#include <gtest/gtest.h>

#include "match3/BonusController.h"

namespace {

// GoogleTest builds a new fixture for each test, so no hand, tip or counter carries over from one
// test to the next.
struct BonusControllerTest : ::testing::Test {
    Match3Parts::BonusController bonuses;
    void SetUp() override {
        // One of each kind lets a single Use succeed and the next one fail, and lets a dropped
        // bonus return to a slot that still has stock.
        for (int kind = 0; kind < kBonusSlotCount; ++kind) bonuses.Slot(kind).count = 1;
    }
};

TEST_F(BonusControllerTest, SlotsStandWhereTheirKindsSay) {
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        EXPECT_EQ(bonuses.Slot(kind).kind, kind);
        EXPECT_FLOAT_EQ(bonuses.Slot(kind).x, BonusInfo(kind).x);
        EXPECT_FLOAT_EQ(bonuses.Slot(kind).y, BonusInfo(kind).y);
    }
    // Addresses are compared, not contents: -5 must give the very slot of kind 0, and 9 that of
    // kind 3.
    EXPECT_EQ(&bonuses.Slot(-5), &bonuses.Slot(0)) << "a kind out of range is held to the slots";
    EXPECT_EQ(&bonuses.Slot(9), &bonuses.Slot(3));
}

TEST_F(BonusControllerTest, TakingAnotherBonusPutsTheFirstBack) {
    bonuses.Take(BOMB_BONUS);
    // Both cells are set here so that the next Take has something to clear.
    bonuses.SetTarget(Point(3, 4));
    bonuses.SetSwapFirst(Point(1, 1));
    EXPECT_EQ(bonuses.Selected(), BOMB_BONUS);
    EXPECT_TRUE(bonuses.IsDragging());
    EXPECT_EQ(bonuses.Slot(BOMB_BONUS).state, BonusSlot::PRESSED);

    bonuses.Take(SWAP_BONUS);
    EXPECT_EQ(bonuses.Slot(BOMB_BONUS).state, BonusSlot::NORMAL);
    EXPECT_EQ(bonuses.Slot(SWAP_BONUS).state, BonusSlot::PRESSED);
    EXPECT_EQ(bonuses.Selected(), SWAP_BONUS);
    EXPECT_EQ(bonuses.Last(), SWAP_BONUS);
    // An x of -1 marks that no cell is chosen.
    EXPECT_EQ(bonuses.Target().x, -1) << "a new bonus is not aimed yet";
    EXPECT_EQ(bonuses.SwapFirst().x, -1);

    // The hand must stay as it was, unlike Slot(), which maps a bad kind to a real slot.
    bonuses.Take(7);
    EXPECT_EQ(bonuses.Selected(), SWAP_BONUS) << "no such kind: nothing changes";
}

TEST_F(BonusControllerTest, DropForgetsTheAimCancelKeepsAnEmptySlotPressed) {
    bonuses.Take(FLASH_BONUS);
    bonuses.SetTarget(Point(2, 2));
    bonuses.Drop();
    EXPECT_EQ(bonuses.Selected(), -1);
    EXPECT_FALSE(bonuses.IsDragging());
    EXPECT_EQ(bonuses.Target().x, -1);
    EXPECT_EQ(bonuses.Slot(FLASH_BONUS).state, BonusSlot::NORMAL);

    bonuses.Take(FLASH_BONUS);
    EXPECT_TRUE(bonuses.Use(FLASH_BONUS));
    EXPECT_EQ(bonuses.Slot(FLASH_BONUS).count, 0);
    EXPECT_FALSE(bonuses.Use(FLASH_BONUS)) << "none left";
    EXPECT_EQ(bonuses.Slot(FLASH_BONUS).count, 0);
    // Use has brought the count to 0, so Cancel empties the hand but leaves the slot pressed; the
    // Drop above still had one in stock and returned it to NORMAL.
    bonuses.Cancel();
    EXPECT_EQ(bonuses.Selected(), -1);
    EXPECT_EQ(bonuses.Slot(FLASH_BONUS).state, BonusSlot::PRESSED) << "an empty slot is not given back";
    bonuses.Arrived(FLASH_BONUS);
    EXPECT_EQ(bonuses.Slot(FLASH_BONUS).count, 1);
}

TEST_F(BonusControllerTest, TheSecondSwapMoverAndTheLastLightningFreeTheField) {
    bonuses.StartSwapMovers();
    // Two movers are started, so the first report leaves one (false) and the second leaves none
    // (true). A further report must not take the count below 0.
    EXPECT_FALSE(bonuses.SwapMoverFinished());
    EXPECT_TRUE(bonuses.SwapMoverFinished());
    EXPECT_TRUE(bonuses.SwapMoverFinished()) << "a stray report finds none running";
    EXPECT_EQ(bonuses.SwapMovers(), 0);

    bonuses.FlashStarted();
    bonuses.FlashStarted();
    // Each start adds one, so two starts need two ends before the answer is true.
    EXPECT_FALSE(bonuses.FlashEnded());
    EXPECT_TRUE(bonuses.FlashEnded());
    EXPECT_EQ(bonuses.RunningFlashes(), 0);
}

TEST_F(BonusControllerTest, ATipFadesOutBeforeTheNextFadesIn) {
    bonuses.ShowHint("first");
    EXPECT_EQ(bonuses.Hint().text, "first");
    // Alpha moves by 2 per second: 0.25 s gives 0.5, and the following whole second is capped at
    // 1.
    bonuses.UpdateHint(0.25f);
    EXPECT_FLOAT_EQ(bonuses.Hint().alpha, 0.5f);
    bonuses.UpdateHint(1.0f);
    EXPECT_FLOAT_EQ(bonuses.Hint().alpha, 1.0f);

    bonuses.ShowHint("second");
    EXPECT_EQ(bonuses.Hint().text, "first") << "the shown tip goes first";
    EXPECT_EQ(bonuses.Hint().next, "second");
    bonuses.UpdateHint(0.25f);
    EXPECT_FLOAT_EQ(bonuses.Hint().alpha, 0.5f);
    // The second quarter second takes alpha from 0.5 to 0, and in that same update the queued text
    // takes over and starts to appear.
    bonuses.UpdateHint(0.25f);
    EXPECT_EQ(bonuses.Hint().text, "second");
    EXPECT_TRUE(bonuses.Hint().appearing);

    // The new tip rises to about 0.2 and is hidden before it is full, so an equal step back brings
    // it to 0.
    bonuses.UpdateHint(0.1f);
    bonuses.HideHint();
    bonuses.UpdateHint(0.1f);
    EXPECT_FLOAT_EQ(bonuses.Hint().alpha, 0.0f);
    // A step of no time moves no alpha; the text has to be gone by the end of it.
    bonuses.UpdateHint(0.0f);
    EXPECT_TRUE(bonuses.Hint().text.empty()) << "nothing was queued after it";
}

TEST_F(BonusControllerTest, TheTakenIconTravelsFromItsSlotToThePointer) {
    const Point mouse(400, 300);
    bonuses.Take(BOMB_BONUS);
    const BonusSlot& slot = bonuses.Slot(BOMB_BONUS);
    // Progress runs at 8 per second, so 1/16 s is exactly half the way. The icon's place is the
    // pointer plus (15, -20), hence 415 and 280, and the drag point lies midway between the slot
    // and that place.
    bonuses.UpdateDrag(1.0f / 16.0f, mouse, false);
    EXPECT_FLOAT_EQ(bonuses.DragAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(bonuses.DragScale(), 0.8f);
    // The icon by the pointer fades in once the old one (none) has faded out.
    EXPECT_EQ(bonuses.CursorIcon(), BOMB_BONUS);
    EXPECT_FLOAT_EQ(bonuses.CursorIconPoint()._x, 415.0f);
    EXPECT_FLOAT_EQ(bonuses.CursorIconPoint()._y, 280.0f);
    EXPECT_FLOAT_EQ(bonuses.DragPoint()._x, slot.x + (415.0f - slot.x) * 0.5f);
    EXPECT_FLOAT_EQ(bonuses.DragPoint()._y, slot.y + (280.0f - slot.y) * 0.5f);
    // A whole second overshoots and is capped at 1, where the drag point meets the icon's place.
    // The true flag widens the x offset from 15 to 23. The drag's alpha runs to 1, the icon's to
    // 255.
    bonuses.UpdateDrag(1.0f, mouse, true);
    EXPECT_FLOAT_EQ(bonuses.DragAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(bonuses.CursorIconAlpha(), 255.0f);
    EXPECT_FLOAT_EQ(bonuses.CursorIconPoint()._x, 423.0f) << "clear of the game's wider cursor";
    EXPECT_FLOAT_EQ(bonuses.DragPoint()._x, 423.0f);

    // The time bonus is never dragged.
    bonuses.Take(TIME_BONUS_KIND);
    bonuses.UpdateDrag(1.0f / 16.0f, mouse, false);
    EXPECT_FLOAT_EQ(bonuses.DragAlpha(), 0.5f);
    EXPECT_EQ(bonuses.CursorIcon(), BOMB_BONUS) << "the last dragged icon stays";
}

TEST_F(BonusControllerTest, ANewLevelEmptiesTheHandButKeepsTheStock) {
    bonuses.Take(SWAP_BONUS);
    bonuses.SetUsed();
    bonuses.StartSwapMovers();
    bonuses.ShowHint("tip");
    // No UpdateHint follows, so the tip has to vanish at once instead of fading.
    bonuses.ResetLevel();
    EXPECT_EQ(bonuses.Selected(), -1);
    EXPECT_EQ(bonuses.Last(), -1);
    EXPECT_FALSE(bonuses.IsUsed());
    EXPECT_EQ(bonuses.SwapMovers(), 0);
    EXPECT_TRUE(bonuses.Hint().text.empty());
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        EXPECT_EQ(bonuses.Slot(kind).state, BonusSlot::NORMAL);
        // Taking a bonus costs nothing by itself; only Use lowers the count, so the swap slot
        // still holds its one.
        EXPECT_EQ(bonuses.Slot(kind).count, 1);
    }
}

}  // namespace
