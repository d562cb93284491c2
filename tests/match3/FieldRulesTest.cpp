// The field widget's rules, headless: scoring and chains, hits on locks, the reshuffle, the level's delayed
// steps and its selection.
#include "FieldFixture.h"

#include "ui/Input.h"
#include "ui/TutorialWindow.h"

namespace {

// One drawn field and what a single FindMatches pass must make of it. The last string in rows is
// the bottom row, row 0 of the grid.
struct ScoreCase {
    const char* name;
    std::vector<std::string> rows;
    int points;
    const char* sample;
    int removed;   // chips that left their squares
    int toSun;     // of them, flying to the sun
};

class Scoring : public FieldFixture, public ::testing::WithParamInterface<ScoreCase> {};

// Clearing the samples after the load leaves only the match's own sound for Played to find. The
// pass runs without a frame in between, so the removed chips are still in Removed() with the state
// the match gave them, and the first pass brings the chain to 1.
TEST_P(Scoring, EachColourScoresItsChipsTogetherAndTheBigOnesFlyToTheSun) {
    const ScoreCase& c = GetParam();
    LoadLevel();
    const int before = gameInfo.getScore();
    DrawGrid(field->Grid(), c.rows);
    Sound::soundSystem.ClearPlayedSamples();
    ASSERT_TRUE(field->FindMatches()) << c.name;
    EXPECT_EQ(gameInfo.getScore() - before, c.points) << c.name;
    EXPECT_TRUE(Played(c.sample)) << c.name;
    int toSun = 0;
    for (const auto& chip : field->Grid().Removed()) toSun += chip->GetState() == Chip::TO_SUN;
    EXPECT_EQ(static_cast<int>(field->Grid().Removed().size()), c.removed) << c.name;
    EXPECT_EQ(toSun, c.toSun) << c.name;
    EXPECT_EQ(field->Chain(), 1);
}

// The points follow 5 * (n - 2) * n for n chips of one colour: 3 give 15, 4 give 40, 5 give 75, 7
// give 175. The corner chip shared by a row and a column counts once, so 3 + 3 makes 5. Two
// separate threes of one colour are scored as six chips, 5 * 4 * 6 = 120, and fly to the sun;
// threes of two colours are scored apart, 15 + 15 = 30, and none flies.
INSTANTIATE_TEST_SUITE_P(
    Table, Scoring,
    ::testing::Values(ScoreCase{"three", {"bcd", "aaa"}, 15, "Match1", 3, 0},
                      ScoreCase{"four", {"bcdb", "aaaa"}, 40, "ChipToSun", 4, 4},
                      ScoreCase{"five in a corner", {"abc", "abd", "aaa"}, 75, "ChipToSun", 5, 5},
                      ScoreCase{"seven", {"bcdbcdb", "aaaaaaa"}, 175, "ChipToSun", 7, 7},
                      ScoreCase{"two threes of one colour", {"aaab", "bcdc", "aaab"}, 120, "ChipToSun", 6, 6},
                      ScoreCase{"threes of two colours", {"bbbc", "cdcd", "aaac"}, 30, "Match1", 6, 0}));

TEST_F(FieldFixture, ChipsOfABigMatchLeaveForTheSunOneAfterAnother) {
    LoadLevel();
    DrawGrid(field->Grid(), {"bcdb", "aaaa"});
    ASSERT_TRUE(field->FindMatches());
    std::vector<float> starts;
    // A waiting chip holds its wait as a negative delay, so the sign is turned to get the moment
    // it leaves.
    for (const auto& chip : field->Grid().Removed()) starts.push_back(-chip->delay);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_FLOAT_EQ(starts[0], 0.0f);
    // Each gap is checked against the chip before it, so the order in Removed() has to be the
    // order of leaving. With four chips the last one starts between 0.15 and 0.897 seconds after
    // the first.
    for (size_t k = 1; k < starts.size(); ++k) {
        EXPECT_GE(starts[k] - starts[k - 1], 0.05f - 1e-5f);
        EXPECT_LE(starts[k] - starts[k - 1], 0.299f + 1e-5f);
    }
}

// The sound expected from the last of several passes in a row; the same pass can sound different
// at another stage.
struct ChainCase {
    int stage;
    int pass;
    const char* sample;
};

class Chains : public FieldFixture, public ::testing::WithParamInterface<ChainCase> {};

// The stage is set before the level loads. The field is redrawn for each pass because the match
// before took its chips; with no frame or move in between, the chain goes on growing from pass to
// pass. Samples are cleared every time, so only the last pass answers for the sound.
TEST_P(Chains, TheChainNamesItsPassAfterTheStagesCount) {
    const ChainCase& c = GetParam();
    gameInfo.ActivePlayer().stage = c.stage;
    LoadLevel();
    for (int pass = 1; pass <= c.pass; ++pass) {
        DrawGrid(field->Grid(), {"bcd", "aaa"});
        Sound::soundSystem.ClearPlayedSamples();
        const int before = gameInfo.getScore();
        ASSERT_TRUE(field->FindMatches());
        EXPECT_EQ(gameInfo.getScore() - before, 15) << "the chain does not multiply the points";
    }
    EXPECT_EQ(field->Chain(), c.pass);
    EXPECT_TRUE(Played(c.sample)) << "stage " << c.stage << " pass " << c.pass;
}

// Pass 5 plays a plain match sample at stage 1 but already a chain sample at stage 3. The number
// in a plain sample is not always the pass: pass 11 at stage 1 plays Match10.
INSTANTIATE_TEST_SUITE_P(Table, Chains,
                         ::testing::Values(ChainCase{1, 5, "Match5"}, ChainCase{1, 6, "Chain1"},
                                           ChainCase{3, 5, "Chain1"}, ChainCase{3, 9, "Chain2"},
                                           ChainCase{1, 13, "Chain3"}, ChainCase{1, 11, "Match10"},
                                           ChainCase{2, 12, "Chain3"}));

// A lock before the hit and what is left of it after one hit.
struct LockCase {
    int lock;
    int after;
};

class LockHits : public FieldFixture, public ::testing::WithParamInterface<LockCase> {};

// The locked chip still completes the line and earns its share, so the score is the full 15 though
// only two chips leave. The same Chip object must remain in its square, which is why the pointer
// is compared. A vacated square is empty at once and carries a removalWait of 0.1.
TEST_P(LockHits, ALockedChipInALineStaysAndItsLockDropsOneStep) {
    const LockCase& c = GetParam();
    LoadLevel();
    DrawGrid(field->Grid(), {"bcd", "aaa"});
    Chip* locked = field->Grid().At(1, 0).chip.get();
    locked->SetLock(c.lock);
    const int before = gameInfo.getScore();
    ASSERT_TRUE(field->FindMatches());
    EXPECT_EQ(field->Grid().At(1, 0).chip.get(), locked);
    EXPECT_EQ(locked->GetLock(), c.after);
    EXPECT_EQ(field->Grid().Removed().size(), 2u);
    EXPECT_EQ(gameInfo.getScore() - before, 15);
    EXPECT_FALSE(field->Grid().At(0, 0).chip);
    EXPECT_FLOAT_EQ(field->Grid().At(0, 0).removalWait, 0.1f);
}

// Double locks and double ice need two hits to come free, single ones need one; ice never turns
// into a lock or the other way round.
INSTANTIATE_TEST_SUITE_P(Table, LockHits,
                         ::testing::Values(LockCase{Chip::LOCK, Chip::FREE}, LockCase{Chip::DOUBLE_LOCK, Chip::LOCK},
                                           LockCase{Chip::ICE, Chip::FREE}, LockCase{Chip::DOUBLE_ICE, Chip::ICE}));

// With a delay the hit returns false and leaves the lock as it was; the chip itself carries the
// pending hit and applies it from its own Update, without the field running. After 24 steps the
// 0.5 seconds are not yet over, after 32 they are, and the lock has dropped by one step only.
TEST_F(FieldFixture, ADelayedLockFallsOnlyOnceTheChipHasRestedThatLong) {
    LoadLevel();
    DrawGrid(field->Grid(), {"a"});
    Chip* chip = field->Grid().At(0, 0).chip.get();
    chip->SetLock(Chip::DOUBLE_LOCK);
    EXPECT_FALSE(field->HitLock(chip, false, 0.5f, true, 0.0f, 0.0f));
    EXPECT_EQ(chip->GetLock(), Chip::DOUBLE_LOCK);
    for (int k = 0; k < 24; ++k) chip->Update(kStep);
    EXPECT_EQ(chip->GetLock(), Chip::DOUBLE_LOCK);
    for (int k = 0; k < 8; ++k) chip->Update(kStep);
    EXPECT_EQ(chip->GetLock(), Chip::LOCK);
}

// M is debris, the one special chip here that a hit removes, and HitLock reports it with true. For
// the other three it returns false and must not disturb their state.
TEST_F(FieldFixture, AHitSendsDebrisOffAndLeavesOtherSpecialsAlone) {
    LoadLevel();
    DrawGrid(field->Grid(), {"MLB*"});
    EXPECT_TRUE(field->HitLock(field->Grid().At(0, 0).chip.get(), false, 0.0f, false, 0.0f, 0.0f));
    for (int i = 1; i < 4; ++i) {
        Chip* chip = field->Grid().At(i, 0).chip.get();
        EXPECT_FALSE(field->HitLock(chip, false, 0.0f, false, 0.0f, 0.0f));
        EXPECT_EQ(chip->GetState(), Chip::IDLE);
    }
}

// A field without a move: colours alternate, a light, debris and a locked chip among them.
const std::vector<std::string> kDeadField = {"abcab", "cLaMc", "abcab"};

// The locks belong to the squares here: the ice at (0, 0) and the double lock at (4, 2) go with
// their old chips and reappear on the new ones, while a square that had no lock gets a free chip.
TEST_F(FieldFixture, AReshuffleKeepsSpecialChipsAndGivesTheNewChipsTheOldLocks) {
    LoadLevel();
    DrawGrid(field->Grid(), kDeadField);
    field->Grid().At(0, 0).chip->SetLock(Chip::ICE);
    field->Grid().At(4, 2).chip->SetLock(Chip::DOUBLE_LOCK);
    Chip* light = field->Grid().At(1, 1).chip.get();
    Chip* debris = field->Grid().At(3, 1).chip.get();
    Chip* selected = field->Grid().At(2, 0).chip.get();
    ASSERT_TRUE(field->MouseDown(CellPoint(2, 0)));
    ASSERT_EQ(field->Grid().Selected(), selected);

    ASSERT_EQ(field->Grid().CheckMoves(), Match3Parts::FieldGrid::Moves::NO_MOVE);
    field->CheckNoMoves();
    EXPECT_EQ(field->Grid().Selected(), nullptr) << "a reshuffle deselects first";
    EXPECT_TRUE(field->IsBusy());
    EXPECT_TRUE(field->IsRefillPending());
    // Five columns by three rows make 15 chips; the light and the debris stay, so 13 leave, the
    // two locked ones among them.
    EXPECT_EQ(field->Grid().Removed().size(), 13u);
    EXPECT_EQ(field->Grid().At(1, 1).chip.get(), light);
    EXPECT_EQ(field->Grid().At(3, 1).chip.get(), debris);
    EXPECT_FALSE(field->Grid().At(0, 0).chip);

    // The reshuffle has two delayed steps: the refill comes after about half a second, and the
    // field stays busy for about as long again while the new chips settle in.
    Run(0.52f);
    EXPECT_FALSE(field->IsRefillPending());
    ASSERT_TRUE(field->Grid().At(0, 0).chip);
    EXPECT_EQ(field->Grid().At(0, 0).chip->GetLock(), Chip::ICE);
    EXPECT_EQ(field->Grid().At(4, 2).chip->GetLock(), Chip::DOUBLE_LOCK);
    EXPECT_EQ(field->Grid().At(2, 2).chip->GetLock(), Chip::FREE);
    EXPECT_EQ(field->Grid().At(1, 1).chip.get(), light);
    EXPECT_TRUE(field->IsBusy());
    Run(0.5f);
    EXPECT_FALSE(field->IsBusy());
}

// Both delayed steps of the reshuffle are still scheduled when the new level loads. Run(1.2f)
// outlasts them: a late refill would change the grid text, and a late end would clear the busy
// flag that now belongs to the new level's start.
TEST_F(FieldFixture, TheStepsALevelScheduledDoNothingOnceAnotherLevelRuns) {
    LoadLevel();
    DrawGrid(field->Grid(), kDeadField);
    field->Reshuffle();
    // The player leaves for the next level before the refill comes.
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->IsBusy());
    const std::vector<std::string> before = GridText(field->Grid(), 8, 8);
    Run(1.2f);
    EXPECT_TRUE(field->IsBusy()) << "the old reshuffle's end must not end the new level's start";
    EXPECT_FALSE(field->IsRefillPending());
    EXPECT_EQ(GridText(field->Grid(), 8, 8), before);
}

// Here the field object lives on with no level, so a late refill would have a grid to fill; every
// square must still be empty.
TEST_F(FieldFixture, AReleasedLevelIgnoresItsLateSteps) {
    LoadLevel();
    DrawGrid(field->Grid(), kDeadField);
    field->Reshuffle();
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FALSE(field->HasLevel());
    Run(1.2f);
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) EXPECT_FALSE(field->Grid().At(i, j).chip);
    }
}

// The scheduler outlives the field and still holds its steps, so they have to look the field up
// when they run. It is stepped directly because there is no field to run frames on, and a new
// field is put in the fixture at the end.
TEST_F(FieldFixture, ADestroyedFieldsScheduledStepsFindNoField) {
    LoadLevel();
    DrawGrid(field->Grid(), kDeadField);
    field->Reshuffle();
    field.reset();
    EXPECT_EQ(Match3::Active(), nullptr);
    for (int k = 0; k < 80; ++k) eventScheduler.Update(kStep);
    field = std::make_unique<Match3>("GameField", nullptr);
}

// A FieldRef is tied to the level as well as to the field: Reinit empties it though the Match3
// object is the same, while a ref made afterwards finds that object again.
TEST_F(FieldFixture, AFieldRefIsEmptyOnceItsLevelIsGone) {
    LoadLevel();
    FieldRef ref(*field);
    EXPECT_EQ(ref.Get(), field.get());
    field->AcceptMessage(Message("Reinit"));
    EXPECT_EQ(ref.Get(), nullptr);
    FieldRef second(*field);
    EXPECT_EQ(second.Get(), field.get());
}

TEST_F(FieldFixture, DeletingTheSelectedChipClearsTheSelection) {
    LoadLevel();
    const Point p = CellPoint(3, 3);
    ASSERT_TRUE(field->MouseDown(p));
    Chip* selected = field->Grid().Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetState(), Chip::SELECTED);
    // TakeChip hands over ownership, so the reset destroys the chip. The grid's selection is a
    // plain pointer and would dangle if it were not cleared; the local selected must not be used
    // from here on.
    std::unique_ptr<Chip> taken = field->Grid().TakeChip(3, 3);
    taken.reset();
    EXPECT_EQ(field->Grid().Selected(), nullptr);
}

// Squares are 40 units wide, and integer division rounds toward zero: -5 / 40 and -39 / 40 are
// both 0. A press just outside would therefore land in column or row 0 unless negative offsets are
// turned away first. One unit inside the corner does select the chip at (0, 0).
TEST_F(FieldFixture, APressLeftOfOrBelowTheFieldSelectsNothing) {
    LoadLevel();
    const Point& origin = field->Grid().Origin();
    for (const Point& p : {Point(origin.x - 5, origin.y + 20), Point(origin.x + 20, origin.y - 5),
                           Point(origin.x - 39, origin.y - 39)}) {
        field->MouseDown(p);
        EXPECT_EQ(field->Grid().Selected(), nullptr) << p.x << "," << p.y;
        field->MouseUp(p);
    }
    field->MouseDown(Point(origin.x + 1, origin.y + 1));
    EXPECT_EQ(field->Grid().Selected(), field->Grid().At(0, 0).chip.get());
}

// The message alone leaves the level at its very start, with the panels still offset, and
// MouseDown must refuse the press.
TEST_F(FieldFixture, APressWhileThePanelsSlideInIsIgnored) {
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_GT(field->AppearOffset(), 0.0f);
    EXPECT_FALSE(field->MouseDown(CellPoint(1, 1)));
    EXPECT_EQ(field->Grid().Selected(), nullptr);
}

// Swapping the first two chips of the top row gives "baab", which matches nothing. Each attempt
// waits until the chips are back, since a moving chip cannot be swapped again, and the chip must
// end in its old square with no offset left. The wrong swaps do not stop the level's timer.
TEST_F(FieldFixture, AWrongSwapSlidesBothChipsBackAndCountsForTheTutorial) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    LoadLevel();
    // The bottom row keeps a move, so that the field is not reshuffled meanwhile.
    DrawGrid(field->Grid(), {"abab", "cdcd", "aeaa"});
    Chip* a = field->Grid().At(0, 2).chip.get();
    for (int attempt = 0; attempt < 3; ++attempt) {
        Sound::soundSystem.ClearPlayedSamples();
        EXPECT_FALSE(field->TrySwap(0, 2, 1, 2));
        EXPECT_TRUE(Played("ChipWrongMove"));
        EXPECT_EQ(a->GetState(), Chip::SWAPPING_BACK);
        ASSERT_TRUE(RunUntilSettled(2.0f));
        ASSERT_EQ(field->Grid().At(0, 2).chip.get(), a);
        EXPECT_FLOAT_EQ(a->offsetX, 0.0f);
    }
    // The level's start asked for it once (it may be on screen by now); three wrong swaps in a row ask again.
    int requests = field->Tutorial()->GetState() != TutorialWindow::HIDDEN;
    // A tutorial on screen is no longer counted in the queue, so the shown one and the queued ones
    // are added: one from the start and one from the three wrong swaps make 2.
    for (const auto& request : field->TutorialQueue()) requests += request.first == "TutorialMatch3";
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(field->IsTimerRunning());
}

// Swapping the two left chips of the bottom row turns "abaa" into "baaa", a valid match, so only
// the lock or the fall can be the reason for a refusal. It is enough that either chip of the pair
// is moving, and a refused swap is not counted as a move.
TEST_F(FieldFixture, ALockedOrMovingChipCannotBeSwapped) {
    LoadLevel();
    DrawGrid(field->Grid(), {"bcdb", "abaa"});
    field->Grid().At(0, 0).chip->SetLock(Chip::LOCK);
    EXPECT_FALSE(field->TrySwap(0, 0, 1, 0));
    EXPECT_EQ(field->MovesMade(), 0);
    field->Grid().At(0, 0).chip->SetLock(Chip::FREE);
    field->Grid().At(1, 0).chip->StartFalling(0.0f, 1.0f);
    EXPECT_FALSE(field->TrySwap(0, 0, 1, 0));
    field->Grid().At(1, 0).chip->SetState(Chip::IDLE);
    EXPECT_TRUE(field->TrySwap(0, 0, 1, 0));
    EXPECT_EQ(field->MovesMade(), 1);
}

// The drag starts at 20 units from the press, and the larger distance gives the direction: 20
// across against 5 up means the right-hand neighbour. The grid exchanges the chips at once, before
// their slide is over.
TEST_F(FieldFixture, DraggingTheSelectedChipSwapsItWithTheNeighbourThatWay) {
    LoadLevel();
    DrawGrid(field->Grid(), {"bcdb", "abaa"});
    Chip* a = field->Grid().At(0, 0).chip.get();
    const Point start = CellPoint(0, 0);
    ASSERT_TRUE(field->MouseDown(start));
    ASSERT_EQ(field->Grid().Selected(), a);
    field->MouseMove(Point(start.x + 19, start.y));
    EXPECT_EQ(field->Grid().At(0, 0).chip.get(), a) << "19 units are not a drag";
    field->MouseMove(Point(start.x + 20, start.y + 5));
    EXPECT_EQ(field->Grid().At(1, 0).chip.get(), a);
    EXPECT_EQ(field->MovesMade(), 1);
}

TEST_F(FieldFixture, EscapeQueuesTheMenuAsItsButtonWould) {
    LoadLevel();
    // Empties the queue of whatever the level's start posted, so that the next call returns only
    // what the key press added.
    TakeMessages();
    field->AcceptMessage(Message("KeyPress", "27"));
    const std::vector<std::string> names = TakeMessages();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Menu");
}

TEST_F(FieldFixture, EveryKindOfSquareOfALevelIsBuilt) {
    gameInfo.ActivePlayer().number = 2;
    // As built, before the first frame: the piece on the bottom row leaves for home once it has landed.
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    EXPECT_EQ(field->LevelName(), "Shapes");
    const Match3Parts::FieldGrid& grid = field->Grid();
    EXPECT_EQ(grid.Columns(), 7);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.At(0, 4).bg, Square::NONE);
    EXPECT_EQ(grid.At(4, 2).bg, Square::BLOCK);
    EXPECT_EQ(grid.At(1, 3).chip->getType(), -10);
    EXPECT_EQ(grid.At(4, 0).chip->getType(), -11);
    EXPECT_EQ(grid.At(3, 3).chip->GetLock(), Chip::LOCK);
    EXPECT_EQ(grid.At(5, 3).chip->GetLock(), Chip::DOUBLE_LOCK);
    EXPECT_EQ(grid.At(1, 2).chip->GetLock(), Chip::ICE);
    EXPECT_EQ(grid.At(2, 2).chip->GetLock(), Chip::DOUBLE_ICE);
    EXPECT_EQ(grid.At(1, 1).chip->getType(), Chip::LIGHT);
    EXPECT_EQ(grid.At(2, 1).chip->getType(), Chip::BOMB);
    EXPECT_EQ(grid.At(3, 1).chip->getType(), Chip::SWAP);
    EXPECT_EQ(grid.At(4, 1).chip->getType(), Chip::TIME_BONUS);
    EXPECT_EQ(grid.At(5, 1).chip->getType(), Chip::DEBRIS);
    // The field is centred on (514, 312), with 20 units for half a square: 7 columns and 5 rows
    // put the corner at (374, 212).
    EXPECT_EQ(grid.Origin(), Point(514 - 20 * 7, 312 - 20 * 5));
}

// With no such level the load leaves the field without one, and running frames in that state must
// remain possible.
TEST_F(FieldFixture, ALevelThatIsNotInTheFileBuildsNothing) {
    gameInfo.ActivePlayer().stage = 5;
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_FALSE(field->HasLevel());
    Run(1.0f);
    EXPECT_EQ(field->Grid().Removed().size(), 0u);
}

}  // namespace
