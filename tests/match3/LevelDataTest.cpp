// "levelnew.xml" levels and saved fields as the field reads them, hostile ones included.
#include <gtest/gtest.h>

#include <set>

#include "ReportLog.h"
#include "TestSupport.h"
#include "match3/Chip.h"
#include "match3/FieldGrid.h"
#include "match3/LevelData.h"

namespace {

// Puts the given Level elements under the root element, so that a test can hand the loader a whole
// file as text without touching the disk.
std::string Document(const std::string& levels) { return "<?xml version=\"1.0\"?>\n<Levels>" + levels + "</Levels>"; }

// Builds one Level element with a Line for each string, the top row first. The default chips
// "12345" read as types 0 to 4. Passing attributes replaces the default string as a whole, so a
// test that changes one of them must give usable chips again. Nothing is escaped, so names and
// lines must hold no XML markup.
std::string Level(const std::string& name, const std::vector<std::string>& lines,
                  const std::string& attributes = "time=\"100\" chips=\"12345\"") {
    std::string text = "<Level name=\"" + name + "\" " + attributes + ">";
    for (const std::string& line : lines) text += "<Line>" + line + "</Line>";
    return text + "</Level>";
}

TEST(ChipTypes, CharactersNameTypesAndThoseWithoutAChipAreLeftOut) {
    // The digits start at type 0 for "1", so "9" is 8; the letters go on from there, "A" being 9
    // and "G" 15, the last of sixteen types.
    EXPECT_EQ(Match3Parts::ChipTypesFromText("19AG"), (std::vector<int>{0, 8, 9, 15}));
    bool dropped = false;
    // The flag tells the caller that a character was left out, while the characters around it keep
    // their order.
    EXPECT_EQ(Match3Parts::ChipTypesFromText("102", &dropped), (std::vector<int>{0, 1})) << "0 would be type -8";
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Match3Parts::ChipTypesFromText("1Hz", &dropped), (std::vector<int>{0}));
    // The list stops at sixteen entries, and a repeated character is entered again instead of
    // being merged.
    EXPECT_EQ(Match3Parts::ChipTypesFromText(std::string(40, '3')).size(), 16u);
}

// A map character and the square it must give. The chip type is compared only for special chips
// and the lock only for random ones, so the zeros in the other rows of the table are fillers and
// not expectations.
struct SquareCase {
    char c;
    int bg;
    int content;
    int chipType;
    int lock;
};

class SquareCharacters : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareCharacters, EachCharacterGivesItsSquare) {
    const SquareCase& c = GetParam();
    Match3Parts::Match3LevelData level;
    // The character stands second, behind a plain "1", because a level without a single cell is
    // refused: "0" or "*" alone would not load. That is why the square looked at is column 1 of
    // row 0.
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {std::string("1") + c.c})), "L", 20, level));
    const Match3Parts::LevelSquare& sq = level.squares[1][0];
    EXPECT_EQ(sq.bg, c.bg) << c.c;
    EXPECT_EQ(sq.content, c.content) << c.c;
    if (c.content == Match3Parts::LevelSquare::SPECIAL_CHIP) {
        EXPECT_EQ(sq.chipType, c.chipType) << c.c;
    }
    if (c.content == Match3Parts::LevelSquare::RANDOM_CHIP) {
        EXPECT_EQ(sq.lock, c.lock) << c.c;
    }
}

// In the second column 0 is no square, 1 a cell and 2 a block. The last row shows that an unknown
// character reads like "0", as no square, and does not make the level fail.
INSTANTIATE_TEST_SUITE_P(
    Table, SquareCharacters,
    ::testing::Values(SquareCase{'0', 0, Match3Parts::LevelSquare::NONE, 0, 0}, SquareCase{'*', 2, Match3Parts::LevelSquare::NONE, 0, 0},
                      SquareCase{'1', 1, Match3Parts::LevelSquare::RANDOM_CHIP, 0, 0}, SquareCase{'V', 1, Match3Parts::LevelSquare::RANDOM_CHIP, 0, 0},
                      SquareCase{'-', 1, Match3Parts::LevelSquare::RANDOM_CHIP, 0, 1}, SquareCase{'+', 1, Match3Parts::LevelSquare::RANDOM_CHIP, 0, 2},
                      SquareCase{'Z', 1, Match3Parts::LevelSquare::RANDOM_CHIP, 0, 3}, SquareCase{'X', 1, Match3Parts::LevelSquare::RANDOM_CHIP, 0, 4},
                      SquareCase{'M', 1, Match3Parts::LevelSquare::SPECIAL_CHIP, -1, 0}, SquareCase{'L', 1, Match3Parts::LevelSquare::SPECIAL_CHIP, -3, 0},
                      SquareCase{'B', 1, Match3Parts::LevelSquare::SPECIAL_CHIP, -4, 0}, SquareCase{'R', 1, Match3Parts::LevelSquare::SPECIAL_CHIP, -5, 0},
                      SquareCase{'T', 1, Match3Parts::LevelSquare::SPECIAL_CHIP, -6, 0}, SquareCase{'A', 1, Match3Parts::LevelSquare::SPECIAL_CHIP, -10, 0},
                      SquareCase{'?', 0, Match3Parts::LevelSquare::NONE, 0, 0}));

TEST(LevelFile, TheFirstLineIsTheTopRow) {
    Match3Parts::Match3LevelData level;
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {"1*0", "111", "111"})), "L", 20, level));
    EXPECT_EQ(level.rows, 3);
    EXPECT_EQ(level.columns, 3);
    // Squares are indexed by column, then by row counted from the bottom. With three lines the
    // first one is row 2, so "1*0" gives backgrounds 1, 2 and 0 along it.
    EXPECT_EQ(level.squares[0][2].bg, 1);
    EXPECT_EQ(level.squares[1][2].bg, 2);
    EXPECT_EQ(level.squares[2][2].bg, 0);
}

TEST(LevelFile, PiecesAreNumberedInReadingOrderAndThoseBeyondTheArtefactArePlainCells) {
    testing_support::ReportLog log;
    Match3Parts::Match3LevelData level;
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {"1A1", "A11", "11A"})), "L", 20, level));
    // Numbers run along the lines from the top and downwards from -10: the "A" of the first line
    // is -10, that of the second -11 and that of the third -12, whatever their columns.
    EXPECT_EQ(level.squares[1][2].chipType, -10);
    EXPECT_EQ(level.squares[0][1].chipType, -11);
    EXPECT_EQ(level.squares[2][0].chipType, -12);
    EXPECT_EQ(level.pieces, 3);

    // With only two pieces allowed the third "A" in reading order, at column 2 of row 0, turns
    // into a cell with a random chip, and the piece count stays at 2.
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {"1A1", "A11", "11A"})), "L", 2, level));
    EXPECT_EQ(level.pieces, 2);
    EXPECT_EQ(level.squares[2][0].content, Match3Parts::LevelSquare::RANDOM_CHIP);
    // The same level is loaded once more so that the single report below covers both loads.
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {"1A1", "A11", "11A"})), "L", 2, level));
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "more \"A\" squares"), 1) << "told once";
}

TEST(LevelFile, RowsAndColumnsBeyondElevenAreCutAndShortLinesLeaveEmptySquares) {
    testing_support::ReportLog log;
    std::vector<std::string> lines(13, std::string(14, '1'));
    lines[12] = "Z";
    lines[1] = "11";
    Match3Parts::Match3LevelData level;
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("Big", lines)), "Big", 20, level));
    EXPECT_EQ(level.rows, 11);
    EXPECT_EQ(level.columns, 11);
    // Line 1 is row 9: two squares, then none.
    EXPECT_EQ(level.squares[1][9].bg, 1);
    EXPECT_EQ(level.squares[2][9].bg, 0);
    EXPECT_EQ(level.squares[10][9].bg, 0);
    EXPECT_EQ(level.squares[10][10].bg, 1);
    const auto entries = log.Entries();
    EXPECT_EQ(testing_support::CountMentions(entries, "more than 11 rows"), 1);
    EXPECT_EQ(testing_support::CountMentions(entries, "more than 11 columns"), 1);
    EXPECT_EQ(testing_support::CountMentions(entries, "a row shorter"), 1);
}

TEST(LevelFile, NumbersOutOfRangeAreBroughtIn) {
    Match3Parts::Match3LevelData level;
    // The chips are given here although they are not under test: this string replaces the default
    // one, and a level without a usable chip type is refused.
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(
        Document(Level("L", {"111"},
                       "time=\"nan\" chips=\"123\" BGTime=\"-5\" BGStartTime=\"\" sun_inc4=\"1e30\" alpha=\"9999\"")),
        "L", 20, level));
    // Bad values are mended in two ways. The "nan", the -5 and the empty text end at fixed values
    // (0, 1000 and 350), while numbers that are too large come down to the top of their range, 1
    // for the sun's step and 255 for alpha.
    EXPECT_EQ(level.time, 0.0f);
    EXPECT_EQ(level.bgTime, 1000.0f);
    EXPECT_EQ(level.bgStartTime, 350.0f);
    EXPECT_EQ(level.sunInc4, 1.0f);
    EXPECT_EQ(level.alpha, 255);
}

TEST(LevelFile, WhatCannotBePlayedIsRefused) {
    testing_support::ReportLog log;
    Match3Parts::Match3LevelData level;
    // A level that loads, so that each refusal below has one cause: no text, elements left open, a
    // name that is not there, chips that give no type, a map without a cell, and no lines at all.
    const std::string good = Level("L", {"111"});
    EXPECT_FALSE(Match3Parts::LoadLevelFromText("", "L", 20, level));
    EXPECT_FALSE(Match3Parts::LoadLevelFromText("<Levels><Level name=\"L\">", "L", 20, level));
    EXPECT_FALSE(Match3Parts::LoadLevelFromText(Document(good), "Other", 20, level));
    EXPECT_FALSE(Match3Parts::LoadLevelFromText(Document(Level("L", {"111"}, "time=\"10\" chips=\"0\"")), "L", 20, level));
    EXPECT_FALSE(Match3Parts::LoadLevelFromText(Document(Level("L", {"0*0", "***"})), "L", 20, level));
    EXPECT_FALSE(Match3Parts::LoadLevelFromText(Document(Level("L", {})), "L", 20, level));
    // The same level object is used again, which shows that the failed loads before it do not
    // spoil a later one.
    EXPECT_TRUE(Match3Parts::LoadLevelFromText(Document(good), "L", 20, level));
}

class SavedFieldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // From the top the map is "11*", "111", "A10", so (2, 2) is a block, (2, 0) is no square
        // and (0, 0) holds the first piece. The artefact has two pieces, and the default chips
        // allow types 0 to 4.
        ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {"11*", "111", "A10"})), "L", 2, level));
    }
    Match3Parts::Match3LevelData level;
    Match3Parts::SavedSquare field[Field::WIDTH][Field::HEIGHT];
};

TEST_F(SavedFieldFixture, TokensGiveChipsLocksAndSquares) {
    // Row 0 first; 42 is type 2 with a double lock (2 + 2 * 20), 63 type 3 under ice.
    const std::vector<std::string> rows = {"-4|E|V|", "42|63|2|", "-10|B|E|"};
    // Saved rows start at the bottom, the other way round from the lines of a level. The result is
    // the number of tokens that could not be used, so 0 means that all nine were taken.
    EXPECT_EQ(Match3Parts::ParseSavedField(rows, level, 2, field), 0);
    EXPECT_EQ(field[0][0].kind, Match3Parts::SavedSquare::CHIP);
    EXPECT_EQ(field[0][0].chipType, Chip::BOMB);
    EXPECT_EQ(field[1][0].kind, Match3Parts::SavedSquare::EMPTY_CELL);
    EXPECT_EQ(field[2][0].kind, Match3Parts::SavedSquare::NO_SQUARE);
    EXPECT_EQ(field[0][1].chipType, 2);
    EXPECT_EQ(field[0][1].lock, 2);
    EXPECT_EQ(field[1][1].chipType, 3);
    EXPECT_EQ(field[1][1].lock, 3);
    EXPECT_EQ(field[0][2].chipType, -10);
    // The saved token decides over the map: column 1 of row 2 is a cell in the level and becomes a
    // block, while the block at (2, 2) is read back as an empty cell.
    EXPECT_EQ(field[1][2].kind, Match3Parts::SavedSquare::BLOCK);
    EXPECT_EQ(field[2][2].kind, Match3Parts::SavedSquare::EMPTY_CELL);
    // Writing reverses reading: type 3 with lock 3 is 3 + 3 * 20 = 63, and a negative type without
    // a lock is written as it is.
    EXPECT_EQ(Match3Parts::SavedToken(field[1][1]), "63");
    EXPECT_EQ(Match3Parts::SavedToken(field[0][0]), "-4");
}

TEST_F(SavedFieldFixture, ATypeOnTheListReadsWithItsLock) {
    // Replaces the fixture's level with one whose "18" allows types 0 and 7 only. The token 47 is
    // then 7 + 2 * 20, type 7 with lock 2. The -1 is accepted too, since special chips need not be
    // on the list.
    ASSERT_TRUE(Match3Parts::LoadLevelFromText(Document(Level("L", {"11", "11"}, "time=\"9\" chips=\"18\"")), "L", 0, level));
    EXPECT_EQ(Match3Parts::ParseSavedField({"47|E|", "0|-1|"}, level, 0, field), 0);
    EXPECT_EQ(field[0][0].chipType, 7);
    EXPECT_EQ(field[0][0].lock, 2);
}

// A token that cannot be used, with the reason to print when a check on it fails.
struct BrokenToken {
    const char* token;
    const char* why;
};

class SavedFieldBroken : public SavedFieldFixture, public ::testing::WithParamInterface<BrokenToken> {};

// The cell (1, 1) of the level is a cell: a token that cannot stand there leaves an empty cell.
TEST_P(SavedFieldBroken, ATokenTheLevelCannotHaveGivesTheLevelsSquareEmpty) {
    const BrokenToken& c = GetParam();
    testing_support::ReportLog log;
    // The broken token sits in the middle of good ones, so the count of 1 shows that it spoils
    // neither the tokens before it nor those after it.
    const std::vector<std::string> rows = {"-4|E|V|", std::string("0|") + c.token + "|2|", "-10|B|E|"};
    EXPECT_EQ(Match3Parts::ParseSavedField(rows, level, 2, field), 1) << c.why;
    EXPECT_EQ(field[1][1].kind, Match3Parts::SavedSquare::EMPTY_CELL) << c.why;
    EXPECT_EQ(field[2][1].chipType, 2) << "the tokens after it are read as they stand";
}

// The limits come from the fixture: its types end at 4, so 7 is out. 100 splits into type 0 and
// lock 5, one above the highest lock a map can give. Its pieces are -10 and -11, so -12 would be a
// third.
INSTANTIATE_TEST_SUITE_P(
    Tokens, SavedFieldBroken,
    ::testing::Values(BrokenToken{"7", "type 7 is not on the list"}, BrokenToken{"100", "lock 5"},
                      BrokenToken{"-12", "the artefact has two pieces"}, BrokenToken{"-2", "no chip has type -2"},
                      BrokenToken{"-30", "beyond every artefact"}, BrokenToken{"abc", "no number"},
                      BrokenToken{"12x", "a number with a tail"}, BrokenToken{"", "nothing"},
                      BrokenToken{"99999999999", "beyond an int"}, BrokenToken{"-", "a sign alone"}));

TEST_F(SavedFieldFixture, MissingRowsAndTokensGiveTheLevelsSquaresEmpty) {
    testing_support::ReportLog log;
    // One token is present out of nine, so eight are counted as lost. The kind of each lost square
    // is taken from the level: a cell comes back empty, while a block and a missing square stay
    // what they are.
    EXPECT_EQ(Match3Parts::ParseSavedField({"1|"}, level, 2, field), 8);
    EXPECT_EQ(field[0][0].chipType, 1);
    EXPECT_EQ(field[1][0].kind, Match3Parts::SavedSquare::EMPTY_CELL);
    EXPECT_EQ(field[2][0].kind, Match3Parts::SavedSquare::NO_SQUARE);
    EXPECT_EQ(field[2][2].kind, Match3Parts::SavedSquare::BLOCK);
    EXPECT_EQ(field[0][2].kind, Match3Parts::SavedSquare::EMPTY_CELL);
    // Each missing token is reported separately, including all those of a row that is missing
    // altogether.
    EXPECT_EQ(log.Count("pos < line.length()"), 8);
}

TEST(SavedNumbers, OnlyFiniteNumbersAreTaken) {
    EXPECT_FLOAT_EQ(Match3Parts::SavedFloat("12.5", 3.0f), 12.5f);
    EXPECT_FLOAT_EQ(Match3Parts::SavedFloat("nan", 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Match3Parts::SavedFloat("inf", 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Match3Parts::SavedFloat("", 3.0f), 3.0f);
    // 1e40 is written correctly but is larger than a float can hold, so the fallback is taken here
    // as well.
    EXPECT_FLOAT_EQ(Match3Parts::SavedFloat("1e40", 3.0f), 3.0f);
}

// The game's own first stage shows the player every kind of square: each of its levels loads, and together
// they hold no square, blocks, cells with every lock, debris, every field bonus and artefact pieces.
TEST(GameLevels, TheFirstStageHoldsEveryKindOfSquare) {
    // Reads the data file in the source tree, so a change to these four levels can fail this test
    // without any change to the code.
    const std::string text = testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/levelnew.xml");
    std::set<std::string> kinds;
    for (const char* name : {"Level_1_1", "Level_1_2", "Level_1_3", "Level_1_4"}) {
        Match3Parts::Match3LevelData level;
        ASSERT_TRUE(Match3Parts::LoadLevelFromText(text, name, Field::MAX_ARTEFACT_NUM, level)) << name;
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Match3Parts::LevelSquare& sq = level.squares[i][j];
                // The loops cover the whole field. Squares outside the level's own size are
                // skipped, as they could add a "bg 0" that no map character stands for.
                if (i >= level.columns || j >= level.rows) continue;
                if (sq.bg != Square::CELL) kinds.insert("bg " + std::to_string(sq.bg));
                else if (sq.content == Match3Parts::LevelSquare::RANDOM_CHIP) kinds.insert("lock " + std::to_string(sq.lock));
                else if (sq.chipType <= Chip::ARTEFACT_FIRST) kinds.insert("piece");
                else kinds.insert("chip " + std::to_string(sq.chipType));
            }
        }
    }
    // The sets must be equal: a kind that drops out of the stage fails the test, and so does a new
    // one that is not listed here.
    const std::set<std::string> all = {"bg 0",   "bg 2",    "lock 0",  "lock 1",  "lock 2",  "lock 3", "lock 4",
                                       "chip -1", "chip -3", "chip -4", "chip -5", "chip -6", "piece"};
    EXPECT_EQ(kinds, all);
}

}  // namespace
