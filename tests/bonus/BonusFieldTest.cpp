// The bonus level played through: placing every artefact (dragged, and clicked then clicked), the crystal
// sequence, the search for the crystal's pieces, the statistics and the crystal's departure; a level resumed
// with every artefact placed; a released level; the hint's phases; a panel artefact the level has no place for.
#include <gtest/gtest.h>

#include "BonusFixture.h"
#include "fx/EffectsContainer.h"

namespace {

using Field = ISpyBonusField;

struct BonusFieldTest : BonusFixture {};

TEST_F(BonusFieldTest, EveryArtefactPlacedByDragOrByClicksThenTheCrystalBreaksItsPiecesAreFoundAndTheLevelEnds) {
    StartLevel();
    int expected = 0;
    for (int k = 0; k < kArtefacts; ++k) {
        SCOPED_TRACE(ArtefactOf(k));
        if (k % 2 == 0) Drag(k);
        else ClickClick(k);
        // A run of placements without a wrong use: each scores the step more than the one before.
        expected += 250 + 50 * k;
        EXPECT_EQ(Score(), expected);
        EXPECT_FALSE(field->Regions()->GetRegion("region_" + std::to_string(k + 1))->IsEnabled());
        EXPECT_EQ(gameInfo.ActivePlayer().UsedArtefacts.count(ArtefactOf(k)), 1u);
        EXPECT_FALSE(field->Assembled().IsDragging());
        // The place plays its reaction; meanwhile it stays current and takes no other drop.
        WaitForReaction();
    }
    EXPECT_EQ(Stat().GetBonus1Hits(), kArtefacts);
    EXPECT_EQ(Stat().GetBonus1Missed(), 0);
    // The things the places show are in the scene now.
    ASSERT_TRUE(RunUntil([&] { return field->GetGameState() == Field::STATE_SHOW_CRYSTAL; }, 200));
    // Faded in as far as the last frame of the reaction took it.
    EXPECT_GT(field->Items()->GetItem("thing_1")->GetPicture()->GetAlpha(), 0.9f);
    EXPECT_FALSE(field->IsISpy()) << "no piece before the crystal broke";

    // A new player's first bonus level: the fader's tip waits to be closed.
    ASSERT_TRUE(RunUntil([&] { return field->Fader().GetState() == ISpyFader::STATE_WAITING_TIP; }));
    EXPECT_TRUE(field->IsISpy());
    EXPECT_EQ(field->Scroll().GetProgress(), 1.0f) << "the scroll unrolled while the crystal broke";
    // The tip window closes as the window itself would: its layer leaves the screen, then the level hears of it.
    ASSERT_NE(Core::mainScreen.GetTopLayer(), layer);
    Core::mainScreen.popLayer();
    field->AcceptMessage(Message("TrainWindowKilled"));
    EXPECT_EQ(field->GetGameState(), Field::STATE_ASSEMBLE_CRYSTAL);
    EXPECT_TRUE(gameInfo.ActivePlayer().isTrainedBonusCrystal);

    const int beforePieces = Score();
    for (int k = 0; k < kPieces; ++k) {
        Frame();
        Click(PieceCentre(k));
    }
    EXPECT_EQ(Score(), beforePieces + 100 + 125 + 150);
    for (int k = 0; k < kPieces; ++k) EXPECT_NE(field->Items()->GetItem("crystal_" + std::to_string(k + 1))->GetState(), ISpyItem::ITEM_ACTIVE);
    EXPECT_EQ(Stat().GetHits(), kPieces);
    const bool statistics = RunUntil([&] { return field->GetGameState() == Field::STATE_STATISTICS; }, 2000);
    ASSERT_TRUE(statistics) << field->GetGameState() << " " << field->Assembling().GetArtefact(0)->GetStateName();
    const std::vector<std::string> queued = Queued();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "ShowStatistics"), 1);
    EXPECT_EQ(gameInfo.artefactsPlaced, kArtefacts);

    field->AcceptMessage(Message("Statistics finished"));
    ASSERT_TRUE(RunUntil([&] { return CrossFades() > 0; }, 3000));
    RunUntil([] { return false; }, 120);
    EXPECT_EQ(CrossFades(), 1);
}

TEST_F(BonusFieldTest, AWrongDropCostsAUseOnlyWithTheLeftButtonOutsideThePanelAndTheArtefactStaysInHand) {
    StartLevel();
    Click(SlotCentre(0));
    ASSERT_TRUE(field->Assembled().IsDragging());
    struct Case {
        Point p;
        bool right;
        int missed;
    };
    // Over another artefact's place, and over empty scene; then the right button there.
    const Case cases[] = {{PlaceCentre(1), false, 1}, {Point(400, 300), false, 2}, {Point(400, 300), true, 2}};
    for (const Case& c : cases) {
        Move(c.p);
        Input::Record().rightButton = c.right;
        field->MouseDown(c.p);
        Input::Record().rightButton = false;
        EXPECT_EQ(Stat().GetBonus1Missed(), c.missed);
    }
    // The right button sends it back to its slot instead.
    EXPECT_FALSE(field->Assembled().IsDragging());
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(field->Regions()->GetRegion("region_2")->IsEnabled());
    // After a wrong use the run starts again (once the artefact has flown back to its slot).
    RunUntil([] { return false; }, 60);
    Drag(0);
    EXPECT_EQ(Score(), 250);
}

TEST_F(BonusFieldTest, ALevelEnteredWithEveryArtefactPlacedResumesInTheCrystalPhase) {
    struct Case {
        int cycle;
        bool crystalTrained;
        int state;
        bool pieces;
    };
    const Case cases[] = {
        {1, false, Field::STATE_SHOW_CRYSTAL, false},
        {1, true, Field::STATE_ASSEMBLE_CRYSTAL, true},
        {2, false, Field::STATE_ASSEMBLE_CRYSTAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << (c.crystalTrained ? ", crystal trained" : ""));
        field->AcceptMessage(Message("ReleaseResources"));
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.cycle = c.cycle;
        player.isTrainedBonusCrystal = c.crystalTrained;
        for (int k = 0; k < kArtefacts; ++k) player.UsedArtefacts.insert(ArtefactOf(k));
        field->AcceptMessage(Message("InitLevel"));
        EXPECT_EQ(field->GetGameState(), c.state);
        EXPECT_EQ(field->IsISpy(), c.pieces);
        EXPECT_EQ(field->Scroll().GetProgress(), c.pieces ? 1.0f : 0.0f);
        for (int k = 0; k < kArtefacts; ++k) {
            EXPECT_FALSE(field->Regions()->GetRegion("region_" + std::to_string(k + 1))->IsEnabled());
            EXPECT_EQ(field->Items()->GetItem("thing_" + std::to_string(k + 1))->GetPicture()->GetAlpha(), 1.0f);
        }
        Frame();
        if (c.pieces) {
            Click(PieceCentre(0));
            EXPECT_EQ(field->Items()->GetItem("crystal_1")->GetState(), ISpyItem::ITEM_FOUND);
        }
    }
}

TEST_F(BonusFieldTest, AReleasedLevelDrawsNothingAndIgnoresTheMouseAfterOneReport) {
    StartLevel();
    Press(SlotCentre(0));
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(field->GetGameState(), Field::STATE_DIE);
    EXPECT_EQ(field->Regions(), nullptr);
    const int before = log.Total();
    for (int i = 0; i < 3; ++i) {
        device.Device().ClearRecord();
        field->Draw();
        EXPECT_TRUE(device.Device().Draws().empty());
        field->Update(0.1f);
        Move(PlaceCentre(0));
        EXPECT_FALSE(field->MouseDown(PlaceCentre(0)));
        field->MouseUp(PlaceCentre(0));
    }
    // Drawing, moves, presses and releases: each reported once.
    EXPECT_EQ(log.Total(), before + 4);
    EXPECT_EQ(Score(), 0);
    // A restart loads it again.
    field->AcceptMessage(Message("InitLevel"));
    EXPECT_NE(field->Regions(), nullptr);
}

TEST_F(BonusFieldTest, RestartIsRefusedAndReportedOnceTheMenuMayNotBePressed) {
    StartLevel();
    Drag(0);
    field->AcceptMessage(Message("Restart"));
    EXPECT_EQ(Score(), 0) << "a restart in play goes back to the score the level began with";
    EXPECT_TRUE(gameInfo.ActivePlayer().UsedArtefacts.empty());
    EXPECT_TRUE(field->Regions()->GetRegion("region_1")->IsEnabled());
    // The restart forgot the finished tutorial too: the level starts with its caption and the tutorial.
    gameInfo.SetTrainedBonus();
    field->AcceptMessage(Message("ReleaseResources"));
    StartLevel();
    Drag(0);
    ASSERT_EQ(Score(), 250);
    // The level is won: the caption runs and the menu may not be pressed.
    for (int k = 1; k < kArtefacts; ++k) {
        WaitForReaction();
        Drag(k);
    }
    field->AcceptMessage(Message("ReleaseResources"));
    gameInfo.ActivePlayer().cycle = 2;
    field->AcceptMessage(Message("InitLevel"));
    ASSERT_EQ(field->GetGameState(), Field::STATE_ASSEMBLE_CRYSTAL);
    for (int k = 0; k < kPieces; ++k) Click(PieceCentre(k));
    ASSERT_TRUE(RunUntil([&] { return field->GetGameState() == Field::STATE_LEVEL_COMPLETE; }, 2000));
    const int score = Score();
    const int before = log.Count("CanPressMenu()");
    field->AcceptMessage(Message("Restart"));
    EXPECT_EQ(log.Count("CanPressMenu()"), before + 1);
    EXPECT_EQ(field->GetGameState(), Field::STATE_LEVEL_COMPLETE);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(gameInfo.ActivePlayer().UsedArtefacts.size(), static_cast<size_t>(kArtefacts));
}

TEST_F(BonusFieldTest, TheHintLiftsASlotFliesToItForTwoSecondsPulsesItsPlaceAndLandsAtFourAndAHalf) {
    StartLevel();
    field->AcceptMessage(Message("ShowHint"));
    ASSERT_EQ(field->GetHintState(), Field::HINT_FLIGHT);
    ASSERT_NE(field->HintRegion(), nullptr);
    EXPECT_EQ(field->HintRegion()->GetArtefactId(), field->HintSlot()->GetArtefactId());
    EXPECT_EQ(Stat().GetBonus1Hints(), 1);
    struct Case {
        int frames;  // of 1/60 s since the hint
        int state;
        bool pulsing;
    };
    const Case cases[] = {{110, Field::HINT_FLIGHT, false},
                          {125, Field::HINT_REGION, true},
                          {265, Field::HINT_REGION, true},
                          {275, Field::HINT_LANDING, true},
                          {305, Field::HINT_NOSHOW, false}};
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames");
        for (; done < c.frames; ++done) Frame();
        EXPECT_EQ(field->GetHintState(), c.state);
        EXPECT_EQ(field->HintRegion()->IsPulsing(), c.pulsing);
        if (c.state == Field::HINT_REGION) EXPECT_EQ(field->Regions()->GetCurrent(), field->HintRegion());
    }
    EXPECT_EQ(Played("hint_ispy"), 1);
}

TEST_F(BonusFieldTest, APanelArtefactWithoutAPlaceAndAUsedArtefactTheLevelLacksAreReportedOnceAndSkipped) {
    // The level has places for seven artefacts; the eighth was "used" in a saved game that named another level.
    WriteLevel(kArtefacts - 1);
    gameInfo.ActivePlayer().UsedArtefacts.insert(ArtefactOf(kArtefacts - 1));
    field->AcceptMessage(Message("InitLevel"));
    ASSERT_TRUE(RunUntil([&] { return field->GetGameState() == Field::STATE_PLAY; }, 900));
    for (int k = 0; k < kArtefacts - 1; ++k) {
        Drag(k);
        WaitForReaction();
    }
    // Only the artefact without a place is left: no hint can point at it.
    for (int i = 0; i < 3; ++i) {
        field->AcceptMessage(Message("ShowHint"));
        EXPECT_EQ(field->GetHintState(), Field::HINT_NOSHOW);
        Frame();
    }
    EXPECT_EQ(log.Count(AssertionSubject("false", "no region takes artefact \"" + ArtefactOf(kArtefacts - 1) + "\"")), 1);
}

}  // namespace
