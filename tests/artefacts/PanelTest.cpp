// The artefact panel and its slots: the slot's state machine, the timings of a return flight, the collect
// flash and a drag, the panel's layouts of 8 and 12 slots, which slots a stage shows assembled, and the pick,
// hover and return of an artefact.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "LevelFixture.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "state/GameInfo.h"
#include "ui/Input.h"

namespace {

using Slot = ISpyArtefactAssembled;

// Drives single slots and whole panels through picking, returning, placing and collecting, and
// checks their states, recorded draws, played samples and logged assertions. Time moves only when
// a test passes it in, as a step to Update or as a clock value to the return flight, so the phases
// can be checked just before and after they end. Slot tests start from a slot that holds an
// artefact but is not yet assembled. Panel tests first place the active player in a stage, because
// the slots are created from that progress.
struct PanelTest : LevelFixture {
    testing_support::TempDir user;

    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
        // The input record is shared, so a mouse position left by an earlier test must be wiped.
        Input::Record() = InputRecord();
    }

    // The slot comes back in STATE_ASSEMBLING, since setting the artefact does not make it normal.
    // Tests that pick or collect it call SetNormal first, or the slot reports an assertion.
    std::shared_ptr<Slot> MakeSlot(bool hover = true) {
        auto slot = std::make_shared<Slot>(Core::resourceManager.GetTexture("#Cell"),
                                           Core::resourceManager.GetTexture("#CellOff"), hover);
        slot->SetCellPosition(Point(600, 200));
        slot->SetConstants(&constants);
        slot->SetArtefact(artefacts.FindById("Jug"));
        return slot;
    }

    // A panel of the active player's stage, the player placed at that stage, slot and level of the slot.
    std::unique_ptr<ISpyArtefactsAssembled> StagePanel(int stage, int slot, int number, bool holdBack = false) {
        gameInfo.SetFolders("", user.Path());
        EXPECT_TRUE(gameInfo.LoadLevelsListFromText(testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) +
                                                                             "/data/LevelsList.xml")));
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.stage = stage;
        // The slot parameter is a place within the stage and is stored as the player's level. It
        // is not an index into the panel.
        player.level = slot;
        player.number = number;
        // Cleared so that the round alone decides what is assembled. A test that wants found
        // artefacts must set them after this call and create the slots again.
        player.ArtefactsFound.clear();
        Xml::TiXmlDocument doc;
        doc.Parse("<AssembledArtefacts><pos x=\"615\" y=\"120\"/></AssembledArtefacts>");
        // The document ends with this function while the panel lives on, so the constructor has to
        // take what it needs from the element at once.
        auto panel = std::make_unique<ISpyArtefactsAssembled>(&constants, doc.RootElement(), true);
        // Must follow the player's placement above, which decides how many slots there are and
        // which start assembled.
        panel->CreateSlots(holdBack);
        return panel;
    }

    static int NormalSlots(const ISpyArtefactsAssembled& panel) {
        int count = 0;
        for (int i = 0; i < panel.SlotCount(); ++i) count += panel.GetSlot(i)->_state == Slot::STATE_NORMAL;
        return count;
    }
};

// --- The slot's state machine, one row a transition.

struct Transition {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    // Run on a fresh slot from MakeSlot, so a row starts in STATE_ASSEMBLING unless its steps
    // change that.
    std::function<void(Slot&)> steps;
    int expected;
    const char* report;  // the assertion the steps make, or null
};

class SlotTransitions : public PanelTest, public ::testing::WithParamInterface<Transition> {};

// A reported assertion does not stop the transition: picking an unassembled slot logs once and
// still ends in STATE_DRAGGING. That is why the state is checked in both kinds of row.
TEST_P(SlotTransitions, LeadWhereTheyShould) {
    auto slot = MakeSlot();
    GetParam().steps(*slot);
    EXPECT_EQ(slot->_state, GetParam().expected);
    if (GetParam().report) {
        EXPECT_EQ(log.Count(GetParam().report), 1) << log.Text();
    } else {
        // Rows without a report require a silent log, so an unexpected assertion fails them even
        // if the state is right.
        EXPECT_EQ(log.Total(), 0) << log.Text();
    }
}

void Nothing(Slot&) {}
// SetNormal comes first because a drag may start without a report only from the normal or
// levitating state.
void Dragged(Slot& s) {
    s.SetNormal();
    s.StartDrag(Point(610, 210));
}
void Dropped(Slot& s) {
    Dragged(s);
    // The flight runs from clock time 0 to 0.2, so a later UpdateDrop(0.21f) falls just past its
    // end.
    s.StartDrop(Point(400, 300), 0.0f, 0.2f);
}

// The steps given to Update lie just past the end of a phase: 1.01 for fading, 2.51 for the
// collect flash, 0.31 for landing. A landing slot ends locked unless Unlock is called on the way
// down. Locking has no effect on a slot that is still assembling.
INSTANTIATE_TEST_SUITE_P(
    Slot, SlotTransitions,
    ::testing::Values(
        Transition{"SetArtefact", Nothing, Slot::STATE_ASSEMBLING, nullptr},
        Transition{"StartFlyIn", [](Slot& s) { s.StartFlyIn(); }, Slot::STATE_FLYING_IN, nullptr},
        Transition{"Arrival", [](Slot& s) { s.StartFlyIn(); s.SetNormal(); }, Slot::STATE_NORMAL, nullptr},
        Transition{"Pick", Dragged, Slot::STATE_DRAGGING, nullptr},
        Transition{"PickWhileLevitating", [](Slot& s) { s.StartLevitation(0, false); s.StartDrag(Point()); },
                   Slot::STATE_DRAGGING, nullptr},
        Transition{"PickUnassembled", [](Slot& s) { s.StartDrag(Point()); }, Slot::STATE_DRAGGING,
                   "_state == STATE_NORMAL || _state == STATE_LEVITATION"},
        Transition{"Return", Dropped, Slot::STATE_DROPPED, nullptr},
        Transition{"ReturnArrives", [](Slot& s) { Dropped(s); s.UpdateDrop(0.21f); }, Slot::STATE_NORMAL, nullptr},
        Transition{"ReturnWithoutDrag", [](Slot& s) { s.SetNormal(); s.StartDrop(Point(), 0, 1); },
                   Slot::STATE_DROPPED, "_state == STATE_DRAGGING"},
        Transition{"PlaceDragged", [](Slot& s) { Dragged(s); s.PlaceDragged(); }, Slot::STATE_PLACED, nullptr},
        Transition{"SetPlaced", [](Slot& s) { s.SetPlaced(); }, Slot::STATE_PLACED, nullptr},
        Transition{"FinishPlaced", [](Slot& s) { s.SetPlaced(); s.FinishPlaced(); }, Slot::STATE_FADING, nullptr},
        Transition{"Faded", [](Slot& s) { s.SetPlaced(); s.FinishPlaced(); s.Update(1.01f); }, Slot::STATE_FADED,
                   nullptr},
        Transition{"FinishUnplaced", [](Slot& s) { s.SetNormal(); s.FinishPlaced(); }, Slot::STATE_FADING,
                   "_state == STATE_PLACED"},
        Transition{"Lock", [](Slot& s) { s.SetNormal(); s.Lock(); }, Slot::STATE_LOCKED, nullptr},
        Transition{"LockReturning", [](Slot& s) { Dropped(s); s.Lock(); }, Slot::STATE_LOCKED, nullptr},
        Transition{"LockUnassembled", [](Slot& s) { s.Lock(); }, Slot::STATE_ASSEMBLING, nullptr},
        Transition{"Unlock", [](Slot& s) { s.SetNormal(); s.Lock(); s.Unlock(); }, Slot::STATE_NORMAL, nullptr},
        Transition{"Levitate", [](Slot& s) { s.StartLevitation(0.2f, true); }, Slot::STATE_LEVITATION, nullptr},
        Transition{"Land", [](Slot& s) { s.StartLevitation(0, false); s.StopLevitation(); }, Slot::STATE_LANDING,
                   nullptr},
        Transition{"LandedLocks",
                   [](Slot& s) { s.StartLevitation(0, false); s.StopLevitation(); s.Update(0.31f); },
                   Slot::STATE_LOCKED, nullptr},
        Transition{"LandedUnlocked",
                   [](Slot& s) { s.StartLevitation(0, false); s.StopLevitation(); s.Unlock(); s.Update(0.31f); },
                   Slot::STATE_NORMAL, nullptr},
        Transition{"StopWithoutLevitation", [](Slot& s) { s.SetNormal(); s.StopLevitation(); }, Slot::STATE_NORMAL,
                   nullptr},
        Transition{"Collected", [](Slot& s) { s.SetNormal(); s.StartCollected(0); }, Slot::STATE_COLLECTED, nullptr},
        Transition{"CollectedEnds", [](Slot& s) { s.SetNormal(); s.StartCollected(0); s.Update(2.51f); },
                   Slot::STATE_NORMAL, nullptr},
        Transition{"CollectedUnassembled", [](Slot& s) { s.StartCollected(0); }, Slot::STATE_COLLECTED,
                   "_state == STATE_NORMAL || _state == STATE_COLLECTED || _state == STATE_LOCKED"}),
    [](const ::testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, AReturnFlightRunsAtConstantSpeedAndEndsAfterItsLastPoint) {
    auto slot = MakeSlot();
    Dragged(*slot);
    slot->StartDrop(Point(300, 300), 10.0f, 10.3f);
    // (10.15 - 10.0) / 0.3 = 0.5. UpdateDrop takes the clock time, not the time since the last
    // call.
    slot->UpdateDrop(10.15f);
    EXPECT_NEAR(slot->DropProgress(), 0.5f, 1e-4f);
    slot->UpdateDrop(10.3f);
    // At exactly the end time the progress is already 1 but the slot still counts as dropped. Only
    // an update past that time makes it normal.
    EXPECT_EQ(slot->_state, Slot::STATE_DROPPED);
    EXPECT_FLOAT_EQ(slot->DropProgress(), 1.0f);
    slot->UpdateDrop(10.31f);
    EXPECT_EQ(slot->_state, Slot::STATE_NORMAL);
}

TEST_F(PanelTest, AReturnWithNoWayToGoIsOverAtOnce) {
    auto slot = MakeSlot();
    Dragged(*slot);
    // Start and end time are equal, so dividing by the duration would be 0 / 0. The first update
    // must finish the flight with progress 1, without waiting for a later time.
    slot->StartDrop(slot->GetCenterPoint(), 4.0f, 4.0f);
    slot->UpdateDrop(4.0f);
    EXPECT_EQ(slot->_state, Slot::STATE_NORMAL);
    EXPECT_FLOAT_EQ(slot->DropProgress(), 1.0f);
}

TEST_F(PanelTest, ACollectFlashWaitsForItsDelayThenLastsTwoAndAHalfSeconds) {
    auto slot = MakeSlot();
    slot->SetNormal();
    // The delay is a fraction of the 2.5 second flash, not seconds: progress starts at -0.1, and
    // 0.25 s adds 0.25 / 2.5 = 0.1 to reach 0.
    slot->StartCollected(0.1f);
    EXPECT_FLOAT_EQ(slot->CollectProgress(), -0.1f);
    slot->Update(0.25f);
    EXPECT_NEAR(slot->CollectProgress(), 0.0f, 1e-6f);
    // Progress is now 2.49 / 2.5 = 0.996. The next 0.02 s takes it to 1.004 and ends the flash.
    slot->Update(2.49f);
    EXPECT_EQ(slot->_state, Slot::STATE_COLLECTED);
    slot->Update(0.02f);
    EXPECT_EQ(slot->_state, Slot::STATE_NORMAL);
}

TEST_F(PanelTest, HoveringAgainPlaysItsSoundOnlyWhenTheHighlightIsNotRisingOrFull) {
    auto slot = MakeSlot();
    slot->SetNormal();
    slot->HighlightOn();
    slot->Update(0.05f);
    slot->HighlightOn();  // still rising
    EXPECT_EQ(PlayedSamples(), std::vector<std::string>{"artefact_mouse_over"});
    slot->HighlightOff();
    // Long enough for the highlight to start falling, so hovering again counts as new and plays a
    // second sample.
    slot->Update(0.02f);
    slot->HighlightOn();  // falling again
    EXPECT_EQ(PlayedSamples().size(), 2u);
    slot->Update(1.0f);
    // No Update follows, so the highlight has had no time to fall and is still full when it is
    // switched on again.
    slot->HighlightOff();
    slot->HighlightOn();  // full
    EXPECT_EQ(PlayedSamples().size(), 2u);
    // The samples played so far are counted across slots, so a silent slot leaves the total at 2.
    auto quiet = MakeSlot(false);
    quiet->HighlightOn();
    EXPECT_EQ(PlayedSamples().size(), 2u) << "panels without the highlight stay silent";
}

TEST_F(PanelTest, ADraggedArtefactGlidesFromItsGrabPointToHangFromTheMouse) {
    auto slot = MakeSlot();
    slot->SetNormal();
    const Point drawPos = slot->GetDrawPosition();
    // The grab point is kept as an offset from the drawn picture, here (4, 40), so the picture
    // does not jump when it is picked up.
    slot->StartDrag(Point(drawPos.x + 4, drawPos.y + 40));
    slot->Update(0.045f);
    Artefact* jug = artefacts.FindById("Jug");
    device.Device().ClearRecord();
    slot->DrawDragged(Point(400, 300));
    const auto draws = DrawsOf(jug->GetFullSmallTexture());
    ASSERT_EQ(draws.size(), 2u) << "the shadow, then the picture";
    // Half-way (by the ease curve) between the grab offset (4, 40) and the half cell (28, 28); lifted by 5.
    const FPoint corner = ScreenCorners(draws[1])[0];
    EXPECT_NEAR(corner._x, 400 - 16.0f, 0.01f);
    EXPECT_NEAR(corner._y, 300 - 34.0f + 5.0f, 0.01f);
    const FPoint shadow = ScreenCorners(draws[0])[0];
    EXPECT_NEAR(shadow._x - corner._x, 10.0f, 0.01f);
    EXPECT_NEAR(shadow._y - corner._y, -10.0f, 0.01f);
}

TEST_F(PanelTest, FadingDrawsTheTickAndTheCellFadingOutAndFadedDrawsNeither) {
    auto slot = MakeSlot();
    slot->SetPlaced();
    slot->FinishPlaced();
    // Half of the one-second fade, so alpha is about 127 of 255.
    slot->Update(0.5f);
    device.Device().ClearRecord();
    slot->DrawCell();
    slot->Draw();
    const auto cells = DrawsOf(Core::resourceManager.GetTexture("#Cell"));
    const auto ticks = DrawsOf(Core::resourceManager.GetTexture("#TickPlaced"));
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_NEAR(static_cast<int>(cells[0].At<TexturedVertex>(0).diffuse >> 24), 127, 1);
    EXPECT_NEAR(static_cast<int>(ticks[0].At<TexturedVertex>(0).diffuse >> 24), 127, 1);
    EXPECT_EQ(ScreenCorners(ticks[0])[0]._x, 608.0f) << "the tick at the cell plus TickPlacedPos";
    // The fade stands at 1.1 s in total. The check below looks at the whole record, so nothing may
    // be drawn, not just no cell or tick.
    slot->Update(0.6f);
    device.Device().ClearRecord();
    slot->DrawCell();
    slot->Draw();
    EXPECT_TRUE(device.Device().Draws().empty());
}

// --- The panel.

TEST_F(PanelTest, TwelveSlotsStandInThreeColumnsOfFourFromTheTop) {
    const std::vector<Point> cells = ISpyArtefactsAssembled::StageCellPositions(Point(615, 120), 12);
    ASSERT_EQ(cells.size(), 12u);
    const int x0 = 600, y0 = 120;
    for (int c = 0; c < 3; ++c) {
        // Slots count downwards while y grows upwards, hence 3 - r: slot 0 is at (600, 303), slot
        // 3 at (600, 120), and slot 4 starts the next column at (661, 303).
        for (int r = 0; r < 4; ++r) EXPECT_EQ(cells[4 * c + 3 - r], Point(x0 + 61 * c, y0 + 61 * r)) << c << r;
    }
}

TEST_F(PanelTest, EightSlotsStandTwoThenFourThenTwo) {
    const std::vector<Point> cells = ISpyArtefactsAssembled::StageCellPositions(Point(615, 120), 8);
    // The outer columns use only the two middle rows of the four, 242 and 181. Order matters in
    // the comparison: left to right, and top to bottom within a column.
    const std::vector<Point> expected = {Point(600, 242), Point(600, 181), Point(661, 303), Point(661, 242),
                                         Point(661, 181), Point(661, 120), Point(722, 242), Point(722, 181)};
    EXPECT_EQ(cells, expected);
    EXPECT_TRUE(ISpyArtefactsAssembled::StageCellPositions(Point(), 7).empty());
}

TEST_F(PanelTest, APressHitsACellUpTo55UnitsRightOfAndAboveItsCorner) {
    auto slot = MakeSlot();
    // Both edges belong to the cell: 600 to 655 hits and 656 misses. With cells 61 apart, 5 units
    // between neighbours hit neither.
    EXPECT_TRUE(slot->IsPointInCell(Point(655, 255)));
    EXPECT_TRUE(slot->IsPointInCell(Point(600, 200)));
    EXPECT_FALSE(slot->IsPointInCell(Point(656, 230)));
    EXPECT_FALSE(slot->IsPointInCell(Point(630, 256)));
    EXPECT_FALSE(slot->IsPointInCell(Point(599, 230)));
    EXPECT_FALSE(slot->IsPointInCell(Point(630, 199)));
}

struct RoundCase {
    // These go to StagePanel unchanged, so slot is the place in the stage. Only slots, below, is
    // the panel's size.
    int stage, slot, number;
    bool holdBack;
    int slots;
    // How many slots are normal, which must also be the first ones.
    int assembled;
};

class StageRounds : public PanelTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(StageRounds, ShowTheArtefactsOfEarlierRoundsAssembled) {
    const RoundCase& c = GetParam();
    auto panel = StagePanel(c.stage, c.slot, c.number, c.holdBack);
    ASSERT_EQ(panel->SlotCount(), c.slots);
    EXPECT_EQ(NormalSlots(*panel), c.assembled);
    // The count alone would accept gaps. This pins the normal slots to the front of the panel.
    for (int i = 0; i < c.assembled; ++i) EXPECT_EQ(panel->GetSlot(i)->_state, Slot::STATE_NORMAL) << i;
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

// In stage 4 the count is one less than the round up to round 5, then jumps from 4 to 8 because
// the round before added four together. Holding back in round 3 leaves 1, one fewer than the two
// rounds before it, and in round 1 the count stays at 0 instead of going negative.
INSTANTIATE_TEST_SUITE_P(Panel, StageRounds,
                         ::testing::Values(RoundCase{4, 3, 1, false, 12, 8},  // round 6: five before, four at once
                                           RoundCase{4, 2, 1, false, 12, 4},  // round 5
                                           RoundCase{4, 1, 2, false, 12, 1},  // round 2
                                           RoundCase{1, 3, 1, false, 8, 6},   // round 4: three before
                                           RoundCase{1, 1, 1, true, 8, 0},    // round 1 holds nothing back
                                           RoundCase{1, 1, 3, true, 8, 1}));

TEST_F(PanelTest, AnArtefactFoundLaterInTheStageIsShownAssembled) {
    gameInfo.ActivePlayer().ArtefactsFound.clear();
    auto panel = StagePanel(4, 1, 1);
    EXPECT_EQ(NormalSlots(*panel), 0);
    // Set only now because StagePanel empties the list. The slots take their state when they are
    // created, so they are cleared and created again.
    gameInfo.ActivePlayer().ArtefactsFound = {"Artefact_4_10"};
    panel->Clear();
    panel->CreateSlots(false);
    EXPECT_EQ(NormalSlots(*panel), 1);
    EXPECT_EQ(panel->FindSlotById("Artefact_4_10")->_state, Slot::STATE_NORMAL);
    // An unknown id gives null and also logs one assertion, which is counted next.
    EXPECT_EQ(panel->FindSlotById("Crystal_4"), nullptr);
    EXPECT_EQ(log.Count("false"), 1);
}

TEST_F(PanelTest, AReturnIsFasterFromFartherAway) {
    DropSpeedCalculator speed;
    // From 0 to 500 units the speed grows by 1500. At that rate 1500 units would give 6500, so the
    // 5000 expected here shows that the growth levels off.
    EXPECT_FLOAT_EQ(speed.GetSpeed(1500.0f), 5000.0f);
    EXPECT_FLOAT_EQ(speed.GetSpeed(500.0f), 3500.0f);
    EXPECT_FLOAT_EQ(speed.GetSpeed(0.0f), 2000.0f);
}

TEST_F(PanelTest, APickedArtefactFollowsTheMouseAndAPressInThePanelSendsItBack) {
    // Round 6 of stage 4: slots 0 to 7 are assembled and 8 to 11 are not, which is why slot 11
    // serves as the one that cannot be picked.
    auto panel = StagePanel(4, 3, 1);
    auto first = panel->GetSlot(0);
    const Point cell = first->GetCellPosition();
    EXPECT_TRUE(panel->MouseMove(Point(cell.x + 10, cell.y + 10), true));
    EXPECT_FALSE(panel->MouseMove(Point(10, 10), true)) << "no slot there";
    EXPECT_FALSE(panel->MouseDown(Point(panel->GetSlot(11)->GetCellPosition().x + 5,
                                        panel->GetSlot(11)->GetCellPosition().y + 5)))
        << "a slot not yet assembled cannot be picked";
    ASSERT_TRUE(panel->MouseDown(Point(cell.x + 10, cell.y + 10)));
    EXPECT_TRUE(panel->IsDragging());
    EXPECT_EQ(panel->GetCapturedArtefactId(), "Artefact_4_1");
    EXPECT_FALSE(panel->MouseMove(Point(cell.x + 10, cell.y + 10), true)) << "nothing is hovered while one is held";
    panel->Update(0.1f);
    // False tells the caller that the panel did not use the press. The artefact stays in the hand.
    EXPECT_FALSE(panel->MouseDown(Point(300, 300))) << "outside the panel the field decides";

    Input::Record().x = 700;
    // The recorded mouse y counts from the top of a 600-unit screen and GamePoint turns it round,
    // giving (700, 300). That lies between two rows of cells, so a return needs only the panel,
    // not a cell.
    Input::Record().y = 600 - 300;
    ASSERT_TRUE(panel->MouseDown(Input::GamePoint()));
    EXPECT_EQ(first->_state, Slot::STATE_DROPPED);
    // 0.3 s in total. At 2000 units a second or more that covers 600 units, far beyond the way
    // back to the first cell. Update moves the slots on and UpdateCaptured the held artefact.
    for (int frame = 0; frame < 30; ++frame) {
        panel->Update(0.01f);
        panel->UpdateCaptured();
    }
    EXPECT_EQ(first->_state, Slot::STATE_NORMAL);
    EXPECT_FALSE(panel->IsDragging());
    const auto samples = PlayedSamples();
    EXPECT_NE(std::find(samples.begin(), samples.end(), "artefact_picked"), samples.end());
    EXPECT_NE(std::find(samples.begin(), samples.end(), "artefact_dropped"), samples.end());
}

TEST_F(PanelTest, ALockedPanelKeepsItsArtefactInTheHand) {
    auto panel = StagePanel(4, 3, 1);
    panel->CaptureFirstNormal();
    ASSERT_TRUE(panel->IsDragging());
    // Locking passes over the slot in the hand, which stays in STATE_DRAGGING, and makes
    // DropCaptured do nothing.
    panel->LockAll();
    panel->DropCaptured();
    EXPECT_EQ(panel->GetCapturedArtefact()->_state, Slot::STATE_DRAGGING);
    EXPECT_EQ(panel->GetSlot(1)->_state, Slot::STATE_LOCKED);
    // Unlike a drop, this works on a locked panel and needs no update: the slot is normal at once,
    // with no flight and no lock.
    panel->ReturnCaptured();
    EXPECT_FALSE(panel->IsDragging());
    EXPECT_EQ(panel->GetSlot(0)->_state, Slot::STATE_NORMAL);
}

TEST_F(PanelTest, AnEmptyPanelAnswersWithNothing) {
    Xml::TiXmlDocument doc;
    doc.Parse("<AssembledArtefacts/>");
    ISpyArtefactsAssembled panel(&constants, doc.RootElement(), false);
    // True because no slot is left unplaced, so this answer does not prove that anything was
    // placed.
    EXPECT_TRUE(panel.AreAllPlaced());
    EXPECT_EQ(panel.GetRandomNormalSlot(), nullptr);
    EXPECT_EQ(panel.FindLastPlaced(), nullptr);
    EXPECT_EQ(panel.GetSlot(0), nullptr);
    EXPECT_EQ(panel.UnlockTrainArtefact(), nullptr);
    // Only the lookup by index reports a range assertion. The other questions answer null without
    // one.
    EXPECT_EQ(log.Count("0 <= i && i < (int)_v.size()"), 1);
}

TEST_F(PanelTest, PlacedArtefactsAreFoundFromTheEndAndCountedTogether) {
    auto panel = StagePanel(1, 3, 1);
    panel->SetPlacedById("Artefact_1_2");
    panel->SetPlacedById("Artefact_1_1");
    // The order of placing does not count: Artefact_1_1 was placed later, but the search runs from
    // the end of the slots and meets Artefact_1_2 first.
    EXPECT_EQ(panel->FindLastPlaced()->GetArtefactId(), "Artefact_1_2");
    EXPECT_FALSE(panel->AreAllPlaced());
    // Placing is forced on slots in different states, as two of the eight are not assembled in
    // this round.
    for (int i = 0; i < panel->SlotCount(); ++i) panel->GetSlot(i)->SetPlaced();
    EXPECT_TRUE(panel->AreAllPlaced());
    EXPECT_EQ(panel->GetRandomNormalSlot(), nullptr);
}

}  // namespace
