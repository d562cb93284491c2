// A level that loads after another starts from nothing the other left: no flag, count, queue, clock or
// bonus of the earlier run carries over.
#include "FieldFixture.h"

namespace {

TEST_F(FieldFixture, ALevelLoadedAfterAnotherKeepsNothingOfItsRun) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    LoadLevel();
    // The earlier run: a swap, a running clock, a lost level, then a taken bonus with its tip, a queued
    // tutorial, a warning and a ready sun.
    field->FindHint();
    ASSERT_GE(field->HintFirst().x, 0);
    ASSERT_TRUE(field->TrySwap(field->HintFirst().x, field->HintFirst().y, field->HintSecond().x,
                               field->HintSecond().y));
    Run(1.0f);
    field->FinishLevel(1);
    field->Slot(BOMB_BONUS).count = 2;
    field->TakeBonus(BOMB_BONUS);
    field->ShowBonusHint("tip");
    field->RequestTutorial("TutorialFullSun", FPoint(1.0f, 2.0f), 0);
    field->HurryUpShown() = true;
    field->SunReady() = true;
    field->MarkFieldChanged();
    ASSERT_EQ(field->MovesMade(), 1);
    ASSERT_TRUE(field->IsLevelEnded());
    ASSERT_TRUE(field->IsBusy());
    ASSERT_EQ(field->SelectedBonus(), BOMB_BONUS);
    ASSERT_GT(field->AnimationClock(), 0.0f);
    ASSERT_FALSE(field->TutorialQueue().empty());
    ASSERT_FALSE(field->CurrentBonusHint().text.empty());

    field->LoadLevel();
    ASSERT_TRUE(field->HasLevel());
    EXPECT_EQ(field->MovesMade(), 0);
    EXPECT_EQ(field->Chain(), 0);
    EXPECT_FALSE(field->IsLevelOver());
    EXPECT_FALSE(field->IsLevelEnded());
    EXPECT_FALSE(field->IsBusy());
    EXPECT_FALSE(field->IsTimerRunning());
    EXPECT_FALSE(field->IsCollapsePending());
    EXPECT_FALSE(field->IsRefillPending());
    EXPECT_FALSE(field->HurryUpShown());
    EXPECT_FALSE(field->IsHintShown());
    EXPECT_EQ(field->HintTime(), 0.0f);
    EXPECT_EQ(field->AnimationClock(), 0.0f);
    EXPECT_FALSE(field->IsSunReady());
    EXPECT_FALSE(field->IsSunBurning());
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_EQ(field->Slot(BOMB_BONUS).state, BonusSlot::NORMAL);
    EXPECT_TRUE(field->CurrentBonusHint().text.empty());
    EXPECT_EQ(field->CollectedPieces(), 0);
    EXPECT_TRUE(field->PiecesInFlight().empty());
    for (const auto& request : field->TutorialQueue()) {
        EXPECT_NE(request.first, "TutorialFullSun") << "the earlier run's request is gone";
    }
}

}  // namespace
