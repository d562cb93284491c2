// The grid's own rules with fixed seeds: making chips, breaking runs, the collapse, swaps and moves, the
// search for lines.
#include <gtest/gtest.h>

#include <map>

#include "GridFixture.h"

namespace {

// The retyped number is length / 2 rounded down, since counting from 0 at the bottom only the odd
// rows of the run change.
struct RunCase {
    int length;
    int retyped;
};

class RunBreaking : public ::testing::TestWithParam<RunCase> {};

// A run of one colour in column 1 from the bottom, with neighbours of types 1 and 2 on both sides, so
// that the retyped chips must skip those and take type 3.
TEST_P(RunBreaking, EverySecondChipOfAColumnRunIsRetypedAvoidingItsNeighbours) {
    const RunCase c = GetParam();
    Match3Parts::FieldGrid grid;
    std::vector<std::string> rows;
    // The picture is given from the top row down, so j runs backwards. The side columns swap "b"
    // and "c" from row to row and thus hold no run themselves, and above the run "e" and "b"
    // alternate. An odd row of the run reads "bac": 1 and 2 are taken at its sides, which leaves
    // 3.
    for (int j = 10; j >= 0; --j) {
        std::string row;
        row += j % 2 ? 'b' : 'c';
        row += j < c.length ? 'a' : (j % 2 ? 'e' : 'b');
        row += j % 2 ? 'c' : 'b';
        rows.push_back(row);
    }
    DrawGrid(grid, rows);
    grid.BreakInitialRuns();
    int retyped = 0;
    for (int j = 0; j < c.length; ++j) {
        const int type = grid.At(1, j).chip->getType();
        if (j % 2 == 1) {
            EXPECT_EQ(type, 3) << "row " << j;
            ++retyped;
        } else {
            EXPECT_EQ(type, 0) << "row " << j;
        }
    }
    EXPECT_EQ(retyped, c.retyped);
    EXPECT_TRUE(grid.SearchMatches().matched.empty());
}

// Even and odd lengths end differently: a run of 4 has its last chip retyped, a run of 5 keeps it.
// Length 11 fills the column, so that no other chip follows to end the run.
INSTANTIATE_TEST_SUITE_P(Lengths, RunBreaking,
                         ::testing::Values(RunCase{3, 1}, RunCase{4, 2}, RunCase{5, 2}, RunCase{6, 3}, RunCase{11, 5}));

// A run is usually closed by the first chip that differs, but at the edge none comes. Both runs
// have three chips, and only the middle one, at index 9, may change; the one on the edge keeps its
// type.
TEST(RunBreakingEdges, RunsEndingAtTheTopRowAndTheLastColumnAreClosedToo) {
    Match3Parts::FieldGrid grid;
    std::vector<std::string> rows(11, std::string(11, '.'));
    // Column 0, rows 8..10 (the top); row 0, columns 8..10 (the right edge).
    rows[0][0] = rows[1][0] = rows[2][0] = 'a';
    rows[10][8] = rows[10][9] = rows[10][10] = 'b';
    DrawGrid(grid, rows);
    grid.BreakInitialRuns();
    EXPECT_NE(grid.At(0, 9).chip->getType(), 0);
    EXPECT_EQ(grid.At(0, 10).chip->getType(), 0);
    EXPECT_NE(grid.At(9, 0).chip->getType(), 1);
    EXPECT_EQ(grid.At(10, 0).chip->getType(), 1);
}

// In a run of four the top chip, row 3, is itself retyped and then touches what lies above. Had it
// become "c", it would make a new line of three with the two there, so the chip beyond the run
// must be avoided along with those at the sides.
TEST(RunBreakingEdges, TheLastChipOfAnEvenRunDoesNotJoinTheChipsBeyondIt) {
    Match3Parts::FieldGrid grid;
    // Column 1: four "a" with two "c" above; its left and right neighbours are "d" and "e".
    DrawGrid(grid, {"dce", "dce", "dae", "eab", "dae", "eab"});
    grid.BreakInitialRuns();
    EXPECT_EQ(grid.At(1, 3).chip->getType(), 1) << "the next type after a that differs from d, e and c";
    EXPECT_NE(grid.At(1, 1).chip->getType(), 0);
    EXPECT_EQ(grid.SearchMatches().matched.size(), 0u);
}

// With two types the rule cannot be met: a "b" inside the lower row has "b" at its sides and "a"
// above, so neither type differs from all its neighbours. The search for a type must give up after
// a while and still leave no three alike in a row.
TEST(RunBreakingEdges, TwoTypesStillBreakTheRunAndTheWalkEnds) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"aaaa", "bbbb"}, {0, 1});
    grid.BreakInitialRuns();
    for (int j = 0; j < 2; ++j) {
        int run = 1;
        for (int i = 1; i < 4; ++i) {
            run = grid.At(i, j).chip->getType() == grid.At(i - 1, j).chip->getType() ? run + 1 : 1;
            EXPECT_LT(run, 3) << "row " << j;
        }
    }
}

// Three equal special chips are no run of a colour, so the text read back must be the text drawn.
TEST(RunBreakingEdges, SpecialChipsAreNeverRetyped) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"MMMLLL"});
    grid.BreakInitialRuns();
    EXPECT_EQ(GridText(grid, 6, 1)[0], "MMMLLL");
}

// With a single type each chip matches its neighbours, and the maker must still return one and not
// look for another type without end.
TEST(ChipMaking, AOneTypeListAlwaysGivesThatType) {
    RandomSeed(7);
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"______", "______"}, {4});
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 2; ++j) {
            ASSERT_NE(grid.CreateRandomChip(i, j, 0), nullptr);
            EXPECT_EQ(grid.At(i, j).chip->getType(), 4);
        }
    }
}

// The count in the context rises with each debris chip, so its highest value is taken after every
// chip and not only at the end of a round. Reaching exactly 3 shows both that debris does come and
// that the limit holds.
TEST(ChipMaking, DebrisComesNeverInTheBottomRowNorBeyondTheLimit) {
    RandomSeed(3);
    Match3Parts::FieldGrid grid;
    grid.Context().chipTypes = {0, 1, 2};
    grid.Context().debrisLimit = 3;
    int debrisInBottomRow = 0;
    int most = 0;
    for (int round = 0; round < 40; ++round) {
        // Deleting the chips brings the debris count back to 0, so each round can reach the limit
        // anew.
        grid.DeleteChips();
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                grid.At(i, j).bg = Square::CELL;
                Chip* chip = grid.CreateRandomChip(i, j, 1);
                if (j == 0 && chip->getType() == Chip::DEBRIS) ++debrisInBottomRow;
                most = std::max(most, grid.Context().debrisCount);
            }
        }
    }
    EXPECT_EQ(debrisInBottomRow, 0);
    EXPECT_EQ(most, 3) << "40 full fields reach the limit and never pass it";
    grid.DeleteChips();
    EXPECT_EQ(grid.Context().debrisCount, 0);
}

// The constructor adds to the count and the destructor takes away, so nobody else has to keep it.
// The chip needs its context until it is destroyed, so a context must outlive its chips.
TEST(ChipMaking, ADebrisChipMadeAndDestroyedLeavesTheCountAsItWas) {
    ChipContext context;
    context.debrisCount = 2;
    {
        Chip debris(context, 0, 1, Chip::DEBRIS);
        EXPECT_EQ(context.debrisCount, 3);
    }
    EXPECT_EQ(context.debrisCount, 2);
}

// dropHeight holds the height at which the column's next new chip starts, and each chip made
// raises it by 40: 200 for the first, 240 for the second, 280 left for a third. Without this the
// chips of one refill would start on top of each other.
TEST(ChipMaking, TwoRefillChipsOfOneColumnStartFortyPixelsApart) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"_", "_"});
    grid.Context().dropHeight[0] = 200.0f;
    Chip* lower = grid.CreateRandomChip(0, 0, 0);
    Chip* upper = grid.CreateRandomChip(0, 1, 0);
    EXPECT_FLOAT_EQ(lower->y + lower->offsetY, 200.0f);
    EXPECT_FLOAT_EQ(upper->y + upper->offsetY, 240.0f);
    EXPECT_FLOAT_EQ(grid.Context().dropHeight[0], 280.0f);
}

// The delay is 0.3 for each column step plus 0.1, with the row held at 2 in all cases; mode 0 has
// none. In mode 1 the steps are the column itself. In mode 3 column 3 takes 10 - 3 = 7, in mode 4
// column 7 takes 10 - 7 = 3. The last argument adds a step on one side only: column 6 in mode 3
// has 7 with it and 6 without.
TEST(ChipMaking, ChipsOfANewLevelWaitByTheirColumnInEachAppearanceMode) {
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(3, 2, 0, true), 0.0f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(3, 2, 1, true), 0.3f * 3 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(3, 2, 2, true), 0.3f * 8 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(3, 2, 3, true), 0.3f * 7 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(6, 2, 3, true), 0.3f * 7 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(6, 2, 3, false), 0.3f * 6 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(3, 2, 4, true), 0.3f * 4 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(3, 2, 4, false), 0.3f * 3 + 0.1f);
    EXPECT_FLOAT_EQ(Match3Parts::FieldGrid::AppearanceDelay(7, 2, 4, true), 0.3f * 3 + 0.1f);
}

// A cell is 40 wide, so column 0 covers 494 to 533. Left of it the division must round down: (493
// - 494) / 40 gives -1, and (453 - 494) / 40 = -1.025 gives -2.
TEST(Geometry, AOneSquareLevelIsCentredAndPointsLeftOrBelowItAreOutside) {
    Match3Parts::FieldGrid grid;
    grid.SetSize(1, 1);
    EXPECT_EQ(grid.Origin(), Point(494, 292));
    EXPECT_EQ(grid.ColumnAt(494), 0);
    EXPECT_EQ(grid.ColumnAt(533), 0);
    EXPECT_EQ(grid.ColumnAt(534), 1);
    // Truncation would give column 0 here.
    EXPECT_EQ(grid.ColumnAt(493), -1);
    EXPECT_EQ(grid.ColumnAt(460), -1);
    EXPECT_EQ(grid.RowAt(291), -1);
    EXPECT_EQ(grid.ColumnAt(453), -2);
}

// Indices run from 0 to 10 in both directions. Outside them the answer is null, so a caller has to
// check it.
TEST(Geometry, ASquareOutsideTheGridIsReportedAndNotGiven) {
    Match3Parts::FieldGrid grid;
    EXPECT_EQ(grid.GetSquare(11, 0), nullptr);
    EXPECT_EQ(grid.GetSquare(0, -1), nullptr);
    EXPECT_NE(grid.GetSquare(10, 10), nullptr);
}

// The "b" drops one cell and the two cells between it and the block stay empty, since new chips
// come only from the open top. The second call finds nothing to move or fill and returns false,
// which shows that the collapse comes to an end.
TEST(Collapse, NoChipEntersBelowABlockFromAbove) {
    RandomSeed(11);
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"a", "#", "_", "b", "_"});
    EXPECT_TRUE(grid.Collapse());
    SettleChips(grid);
    EXPECT_EQ(GridText(grid, 1, 5), (std::vector<std::string>{"a", "#", "_", "_", "b"}));
    EXPECT_FALSE(grid.Collapse());
}

// Either kind of ice keeps "c" over its empty cell, and "a" on top of it has nowhere to go. The
// last part draws the same column with a plain lock, and there "c", type 2, reaches the bottom.
TEST(Collapse, AnIcedChipNeverFallsAndHoldsWhatIsAbove) {
    for (int lock : {Chip::ICE, Chip::DOUBLE_ICE}) {
        Match3Parts::FieldGrid grid;
        DrawGrid(grid, {"a", "c", "_"});
        grid.At(0, 1).chip->SetLock(lock);
        grid.Collapse();
        EXPECT_EQ(GridText(grid, 1, 3), (std::vector<std::string>{"a", "c", "_"})) << "lock " << lock;
    }
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"a", "c", "_"});
    grid.At(0, 1).chip->SetLock(Chip::LOCK);
    grid.Collapse();
    SettleChips(grid);
    EXPECT_EQ(grid.At(0, 0).chip->getType(), 2) << "a lock is no ice: the chip falls";
}

TEST(Collapse, MovedChipsStartOneAfterAnotherAndNewOnesTakeTheDelayReached) {
    RandomSeed(5);
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"_", "c", "_", "b", "_", "a", "_"});
    Chip* a = grid.At(0, 1).chip.get();
    Chip* b = grid.At(0, 3).chip.get();
    Chip* c = grid.At(0, 5).chip.get();
    ASSERT_TRUE(grid.Collapse());
    EXPECT_EQ(grid.At(0, 0).chip.get(), a);
    EXPECT_EQ(grid.At(0, 1).chip.get(), b);
    EXPECT_EQ(grid.At(0, 2).chip.get(), c);
    EXPECT_FLOAT_EQ(a->fallTime, 0.0f);
    EXPECT_FLOAT_EQ(b->fallTime, -0.05f);
    EXPECT_FLOAT_EQ(c->fallTime, -0.1f);
    for (int j = 3; j < 7; ++j) {
        ASSERT_TRUE(grid.At(0, j).chip) << "row " << j;
        EXPECT_FLOAT_EQ(grid.At(0, j).chip->fallTime, -0.15f) << "row " << j;
    }
    // They start above the column's highest chip, each 40 above the one before.
    EXPECT_GT(grid.At(0, 4).chip->y + grid.At(0, 4).chip->offsetY,
              grid.At(0, 3).chip->y + grid.At(0, 3).chip->offsetY);
    SettleChips(grid);
    for (int j = 0; j < 7; ++j) EXPECT_FLOAT_EQ(grid.At(0, j).chip->offsetY, 0.0f);
}

// offsetY is the height still left above the cell, so a rise from one frame to the next is the
// bounce, and a value below 0 would mean the chip sank through its place. The knock is left in the
// context shared by the chips. 120 frames only limit the loop should the chip never come to rest.
TEST(Collapse, AChipFallsWithOneBounceAndKnocksOnlyWhenItLandsAgain) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"a", "_"});
    Chip* chip = grid.At(0, 1).chip.get();
    chip->landingMarker = true;
    grid.Collapse();
    float lowest = 100.0f;
    bool bounced = false;
    for (int frame = 0; frame < 120 && chip->GetState() == Chip::FALLING; ++frame) {
        const float before = chip->offsetY;
        chip->Update(1.0f / 60.0f);
        lowest = std::min(lowest, chip->offsetY);
        bounced = bounced || chip->offsetY > before;
    }
    EXPECT_EQ(chip->GetState(), Chip::IDLE);
    EXPECT_TRUE(bounced);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_TRUE(grid.Context().chipKnock);
}

// Rows are given from the top, while y counts from the bottom. The lock column stands last with a
// default of -1, so a case without a lock can leave it out.
struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    int x1, y1, x2, y2;
    bool valid;
    int lockAt = -1;  // column in row 0 whose chip is locked
};

class SwapRule : public ::testing::TestWithParam<SwapCase> {};

// Both questions must give the same answer. They are asked one after the other on the same grid,
// so the first must leave the chips where they were.
TEST_P(SwapRule, OneOfTheTwoChipsCompletesALineOnTheOthersCell) {
    const SwapCase& c = GetParam();
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, c.rows);
    if (c.lockAt >= 0) grid.At(c.lockAt, 0).chip->SetLock(Chip::LOCK);
    EXPECT_EQ(grid.WouldMatch(c.x1, c.y1, c.x2, c.y2), c.valid) << c.name;
    EXPECT_EQ(grid.MakesMatchAfterSwap(c.x1, c.y1, c.x2, c.y2), c.valid) << c.name;
}

// "abaa" with its first two cells swapped becomes "baaa", a line of three. "aab" with the last two
// swapped becomes "aba": the moved "a" no longer stands in cell 1, so counting its old place would
// wrongly find a line. "LBLL" becomes "BLLL", but special chips make no line among themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapRule,
    ::testing::Values(SwapCase{"two to the right", {"baacd"}, 0, 0, 1, 0, false},
                      SwapCase{"a completes a row", {"abaa"}, 0, 0, 1, 0, true},
                      SwapCase{"a completes a column", {"cad", "cad", "acd"}, 0, 0, 1, 0, true},
                      SwapCase{"one each side", {"cac", "aca"}, 1, 0, 1, 1, true},
                      SwapCase{"a locked chip of the colour completes the line", {"abaa"}, 0, 0, 1, 0, true, 3},
                      SwapCase{"the line stops at the other swapped cell", {"aab"}, 1, 0, 2, 0, false},
                      SwapCase{"a special chip lets the colour complete the line", {"aLaa"}, 0, 0, 1, 0, true},
                      SwapCase{"two special chips never", {"LBLL"}, 0, 0, 1, 0, false},
                      SwapCase{"a block breaks the line", {"ab#a"}, 0, 0, 1, 0, false},
                      SwapCase{"an empty cell breaks the line", {"ab_aa"}, 0, 0, 1, 0, false}));

TEST(Moves, AFieldWithoutMovesIsSeenAsSuch) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"abab", "cdcd", "abab"});
    EXPECT_EQ(grid.CheckMoves(), Match3Parts::FieldGrid::Moves::NO_MOVE);
    Point a, b;
    EXPECT_FALSE(grid.FindHintPair(a, b));
}

// At rest this same grid gives NO_MOVE, as the test above shows. A chip in motion must be noticed
// first, otherwise a field still falling could be taken for one without moves.
TEST(Moves, AFallingChipMakesTheFieldUnsettled) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"abab", "cdcd", "abab"});
    Chip* chip = grid.At(1, 1).chip.get();
    chip->offsetY = 30.0f;
    chip->StartFalling(0.0f, 0.0f);
    EXPECT_EQ(grid.CheckMoves(), Match3Parts::FieldGrid::Moves::UNSETTLED);
}

// Swapping the first two cells of the bottom row "abd" puts its "a" under the two in column 1,
// which makes a line of three. The pair comes back with the left cell first.
TEST(Moves, TheHintTakesRowsFirstAndNamesBothCells) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"cad", "dac", "abd"});
    Point a, b;
    ASSERT_TRUE(grid.FindHintPair(a, b));
    EXPECT_EQ(a, Point(0, 0));
    EXPECT_EQ(b, Point(1, 0));
    EXPECT_EQ(grid.CheckMoves(), Match3Parts::FieldGrid::Moves::HAS_MOVE);
}

// The walks take row 10 and column 10 only as the second cell of a pair: a move there alone is not seen.
TEST(Moves, AMoveOnlyInTheTopRowIsNotSeen) {
    Match3Parts::FieldGrid grid;
    // Swapping the first two chips of the top row gives "baaa". The rows below alternate "e" with
    // "f" and "c" with "d", so that they offer the walks no move of their own.
    std::vector<std::string> rows{"abaacdcdcdc"};
    for (int k = 1; k < 11; ++k) rows.push_back(k % 2 ? "efefefefefe" : "cdcdcdcdcdc");
    DrawGrid(grid, rows, {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(grid.WouldMatch(0, 10, 1, 10));
    EXPECT_EQ(grid.CheckMoves(), Match3Parts::FieldGrid::Moves::NO_MOVE);
}

// The "a" in the corner belongs to both the row and the column; counted twice it would make six.
// The sums are of cell indices over the five chips, so they would show a double count as well.
TEST(Matching, ACornerOfFiveCountsEachChipOnce) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"abc", "abd", "aaa"});
    Match3Parts::MatchSearch found = grid.SearchMatches();
    EXPECT_EQ(found.matched.size(), 5u);
    EXPECT_EQ(found.count[0], 5);
    EXPECT_EQ(found.sumX[0], 0 + 0 + 0 + 1 + 2);
    EXPECT_EQ(found.sumY[0], 0 + 1 + 2 + 0 + 0);
    EXPECT_EQ(found.leftmost, Point(0, 2)) << "among equal columns the one taken last";
}

// Column 0 has three "a" at rest below the falling one, and even these are not taken upwards yet,
// so that the fourth can join the line. The corner chip still matches as part of the bottom row,
// and each chip found therefore has y 0.
TEST(Matching, AColumnWaitsForItsFallingChipsARowDoesNot) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"acd", "abb", "abb", "aaa"});
    // The top "a" of column 0 is still falling from above.
    Chip* falling = grid.At(0, 3).chip.get();
    falling->offsetY = 60.0f;
    falling->StartFalling(0.0f, 0.0f);
    Match3Parts::MatchSearch found = grid.SearchMatches();
    EXPECT_EQ(found.count[0], 3) << "only the row of three; the column waits";
    for (Chip* chip : found.matched) EXPECT_EQ(chip->y, 0);
}

// Each row holds three equal special chips, which would be a line if they were colours. They are
// set off in other ways than by lining up.
TEST(Matching, SpecialChipsInALineNeverMatch) {
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"MMM", "LLL", "***"});
    EXPECT_TRUE(grid.SearchMatches().matched.empty());
}

}  // namespace
