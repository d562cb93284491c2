#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match3/FieldConstants.h"

namespace Match3Parts {

// One square of a level as its "Line" character gives it.
struct LevelSquare {
    enum Content { NONE = 0, RANDOM_CHIP = 1, SPECIAL_CHIP = 2 };
    int bg = 0;            // a Square kind: 0 none, 1 cell, 2 block
    int content = NONE;
    int chipType = 0;      // the special chip's type
    int lock = 0;          // the random chip's lock
};

// A "Level" element of "levelnew.xml", checked: every number finite and in its range, the field at
// most 11 by 11, the chip-type list holding only colour types.
struct Match3LevelData {
    std::string name;
    float time = 0.0f;  // the level's base time, seconds
    float bgTime = 1000.0f;
    float bgStartTime = 350.0f;
    float sunInc4 = 0.0f;
    float sunInc5 = 0.0f;
    float sunInc6 = 0.0f;
    int alpha = 255;
    std::string chips;          // the list as written
    std::vector<int> chipTypes;
    int columns = 0;
    int rows = 0;
    // [column][row], row 0 the bottom one.
    LevelSquare squares[Field::WIDTH][Field::HEIGHT];
    int pieces = 0;  // "A" squares that became pieces
};

// Why a level could not be loaded, for the player's window.
enum class LevelFailure { None, NoDocument, NoLevel, NothingToPlay };

// The level of that name from the text of "levelnew.xml". pieceCount is the number of pieces of the
// level's artefact: "A" squares beyond it are plain cells. False (reported, and the reason in failure) when
// the text is no document, holds no level of that name, or the level has no chip type or no cell to play on.
bool LoadLevelFromText(const std::string& text, const std::string& name, int pieceCount, Match3LevelData& level,
                       LevelFailure* failure = nullptr);

// Leaves out of the level's chip-type list the kinds the field has no picture for (they would lie on the
// field unseen); reported once per level, naming them. Returns how many kinds went.
int DropKindsWithoutPictures(Match3LevelData& level, const std::function<bool(int type)>& shown);

// Whether the level's field can ever offer the player a swap: two kinds of chips at least, and two
// neighbouring squares that can hold colour chips with room for a line through one of them. A field
// that cannot (one kind, special chips that can never leave, no room for a line) would reshuffle or
// match by itself for ever. Reported once per level when it cannot.
bool CanEverOfferAMove(const Match3LevelData& level);

// The types of a "chips" text: "1".."9" are 0..8, any other character c is c - 56 ("A".."G" 9..15).
// Characters that give no colour type (outside 0..15) are left out; at most 16 types.
std::vector<int> ChipTypesFromText(const std::string& text, bool* dropped = nullptr);

// One square of a saved field.
struct SavedSquare {
    enum Kind { NO_SQUARE = 0, EMPTY_CELL = 1, BLOCK = 2, CHIP = 3 };
    int kind = NO_SQUARE;
    int chipType = 0;
    int lock = 0;
};

// The saved field of a running level: 11 rows, row 0 first, each of 11 tokens each followed by "|":
// "E" an empty cell, "B" a block, "V" no square, a negative number a special chip, n >= 0 a colour
// chip of type n % 20 with lock n / 20. Each square of the level's columns and rows is checked against
// the level: a colour type on the level's list, a lock 0..4, a special type the game has, a piece
// number below pieceCount. A missing or broken token gives the level's own square without a chip,
// which the first collapse fills. Returns the number of such tokens (each reported once per cause).
int ParseSavedField(const std::vector<std::string>& rows, const Match3LevelData& level, int pieceCount,
                    SavedSquare field[Field::WIDTH][Field::HEIGHT]);
// The token the saved field writes for a square.
std::string SavedToken(const SavedSquare& square);

// The saved numbers of a running level, as texts the field wrote; a text that is no finite number gives
// the fallback.
float SavedFloat(const std::string& text, float fallback);

}  // namespace Match3Parts
