#pragma once

#include <list>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "match3/Chip.h"
#include "match3/FieldConstants.h"

// One place of the grid. Kept by value in the grid; the chip on it belongs to it.
struct Square {
    enum Kind { NONE = 0, CELL = 1, BLOCK = 2 };
    int bg = NONE;  // NONE: nothing is drawn and no chip lies there; BLOCK: drawn, unplayable, stops falls
    std::unique_ptr<Chip> chip;
    int refillLock = 0;        // the lock the next refill chip of this square gets
    int alpha = 255;           // 0..255, the square's own fade
    float removalWait = 0.0f;  // seconds: while positive nothing fills or passes the square

    bool IsCellWithChip() const { return bg == CELL && chip; }
};

namespace Match3Parts {

// What one search for lines of three or more found.
struct MatchSearch {
    static constexpr int kTypeSlots = 18;
    std::vector<Chip*> matched;  // each chip once: the column pass first, then the row pass
    int count[kTypeSlots] = {};
    int sumX[kTypeSlots] = {};  // cells, summed
    int sumY[kTypeSlots] = {};
    Point leftmost{Field::WIDTH, 0};
};

// The 11 x 11 grid of a match-3 field with its chips and what they share, and the rules that work on it
// alone: making chips, breaking the runs a new field starts with, refilling, the collapse after chips
// left, the search for lines and for a possible move. Column i runs 0..10 left to right, row j 0..10
// from the bottom. Random draws come from the game's one generator, in the order the rules give.
class FieldGrid {
public:
    FieldGrid() = default;
    ~FieldGrid() { Clear(); }
    FieldGrid(const FieldGrid&) = delete;
    FieldGrid& operator=(const FieldGrid&) = delete;

    // Null (after the report) outside the grid.
    Square* GetSquare(int i, int j);
    const Square* GetSquare(int i, int j) const;
    // Unchecked, for walks that stay inside the grid.
    Square& At(int i, int j) { return _field[i][j]; }
    const Square& At(int i, int j) const { return _field[i][j]; }
    ChipContext& Context() { return _context; }
    const ChipContext& Context() const { return _context; }
    Chip* Selected() const { return _context.selectedChip; }

    // Every chip (grid and leaving ones) deleted, every square without a square, alpha 255.
    void Clear();
    // Squares stay; their chips and the leaving chips are deleted.
    void DeleteChips();

    // The level's part of the grid, and the origin that centres it on (514, 312).
    void SetSize(int columns, int rows);
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    const Point& Origin() const { return _origin; }
    void SetOrigin(const Point& origin);
    // The cell under a game-space point; -1 left of or below the field.
    int ColumnAt(int x) const;
    int RowAt(int y) const;

    // When a chip of a new level starts to drop (mode 1..4; 0 none).
    static float AppearanceDelay(int i, int j, int mode, bool randomChip);
    // A chip of a random type of the level (or debris) put on the square: dropping in from above the
    // screen (mode 1..4, a new level) or from the column's drop height (mode 0, a refill).
    Chip* CreateRandomChip(int i, int j, int mode);
    // A chip of the given type on the square: dropping in (mode >= 1) or lying at rest (mode 0).
    Chip* CreateChip(int mode, int type, int i, int j);
    // A chip that takes the square's chip away from it (for the field's own lists).
    std::unique_ptr<Chip> TakeChip(int i, int j);

    // Retypes every second chip of each run of three or more, columns first, then rows.
    void BreakInitialRuns();
    // Every empty cell gets a refill chip with the square's refill lock; then the runs are broken.
    void RefillEmptySquares();
    // The chip is settled for a column run, and so is each chip of its type above it.
    bool IsSettledColumnRun(int i, int j) const;
    // The rule of a valid swap: one of the two chips, standing on the other's cell, completes a line.
    bool WouldMatch(int x1, int y1, int x2, int y2) const;
    bool MakesMatchAfterSwap(int i1, int j1, int i2, int j2) const;
    // The first neighbouring pair of unlocked colour chips whose swap makes a line: rows first.
    bool FindHintPair(Point& first, Point& second) const;
    enum class Moves { UNSETTLED, HAS_MOVE, NO_MOVE };
    Moves CheckMoves() const;
    // One collapse pass; true when a chip moved or was made.
    bool Collapse();
    // Every line of three or more settled chips of one colour.
    MatchSearch SearchMatches();
    // The column tops of the level's squares; the drop heights keep their values.
    void BuildColumnTables();

    // Every chip idle on its square, no square waiting to be refilled and no chip leaving.
    bool AtRest() const;

    // Chips that left their squares and are still shown (waiting, flying); the field updates them.
    std::list<std::unique_ptr<Chip>>& Removed() { return _removed; }

private:
    // Chips of the type next to (i, j) in one direction, stopping at the skipped cell.
    int RunLength(int type, int i, int j, int di, int dj, int skipI, int skipJ) const;
    bool CompletesLine(int type, int i, int j, int skipI, int skipJ) const;
    int RandomChipType(int j);
    Chip* Put(int i, int j, std::unique_ptr<Chip> chip);
    int NextTypeAvoiding(int type, int avoidA, int avoidB, int avoidC) const;
    int ChipTypeAt(int i, int j) const;

    Square _field[Field::WIDTH][Field::HEIGHT];
    ChipContext _context;
    std::list<std::unique_ptr<Chip>> _removed;
    int _columns = 0;
    int _rows = 0;
    Point _origin;
};

}  // namespace Match3Parts
