/*
 * Keeps the squares of the field and the chips they own, and holds the rules for filling, matching
 * and falling. Rows count upwards from 0 at the bottom, and the array keeps its full size whatever
 * columns and rows are in use. A level's chips are created into empty squares and then retyped
 * until ready-made runs are broken up; later SearchMatches marks the runs and Collapse closes the
 * gaps left behind. The shared context carries the chip types, the column heights and the selected
 * chip between these steps. BuildColumnTables has to run before Collapse, which reads the column
 * tops.
 */
#include "match3/FieldGrid.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"

namespace Match3Parts {

namespace {

// The screen point the level's rectangle is centred on.
constexpr int kCentreX = 514;
constexpr int kCentreY = 312;
// Chips of a new level start this high above their squares (above the screen).
constexpr int kDropInHeight = 800;

// Plain division rounds towards zero, which would put a pixel just left of the field into column
// 0. With b = 40, -1 gives -((1 + 39) / 40) = -1 and -41 gives -2. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Walks every column, then every row, gathering runs of chips of one type. member(i, j, columns) answers the
// chip at a square that may take part in a run, or null (which ends the run); close(run, type, columns) gets
// each run when it ends, however short.
template <class Member, class Close>
void WalkRuns(Member member, Close close) {
    // The same two bounds serve both passes, with line and k trading places, so this relies on
    // Field::WIDTH and Field::HEIGHT being equal.
    for (int pass = 0; pass < 2; ++pass) {
        const bool columns = pass == 0;
        for (int line = 0; line < Field::WIDTH; ++line) {
            std::vector<Chip*> run;
            int runType = 0;
            // The index past the last square closes the last run.
            for (int k = 0; k <= Field::HEIGHT; ++k) {
                // Past the end member is not called, so it never sees an index outside the field.
                Chip* chip = k < Field::HEIGHT ? member(columns ? line : k, columns ? k : line, columns) : nullptr;
                if (chip && !run.empty() && chip->getType() == runType) {
                    run.push_back(chip);
                    continue;
                }
                // This also happens with an empty run, for instance before the first chip of a
                // line, when type means nothing or is left from an earlier run. A close function
                // therefore has to check the size first.
                close(run, runType, columns);
                run.clear();
                if (chip) {
                    run.push_back(chip);
                    runType = chip->getType();
                }
            }
        }
    }
}

}  // namespace

// Where Assert lets the program go on, a bad index still yields null instead of an address outside
// the array, and callers such as CreateChip test for that.
Square* FieldGrid::GetSquare(int i, int j) {
    const bool validPoint = Field::ValidCell(i, j);
    Assert(validPoint);
    return validPoint ? &_field[i][j] : nullptr;
}

const Square* FieldGrid::GetSquare(int i, int j) const {
    const bool validPoint = Field::ValidCell(i, j);
    Assert(validPoint);
    return validPoint ? &_field[i][j] : nullptr;
}

void FieldGrid::Clear() {
    DeleteChips();
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _field[i][j];
            sq.bg = Square::NONE;
            sq.refillLock = 0;
            sq.alpha = 255;
            sq.removalWait = 0.0f;
        }
    }
}

void FieldGrid::DeleteChips() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) _field[i][j].chip.reset();
    }
    _removed.clear();
    // The selected chip has just been destroyed with the others, so the pointer to it must go too.
    _context.selectedChip = nullptr;
}

void FieldGrid::SetSize(int columns, int rows) {
    _columns = std::clamp(columns, 0, Field::WIDTH);
    _rows = std::clamp(rows, 0, Field::HEIGHT);
    // Half a cell per column and row is taken off the centre. If a cell is 40 pixels, 8 columns
    // start at x = 514 - 20 * 8 = 354. The clamped counts are used, so an oversized request is
    // still centred.
    SetOrigin(Point(kCentreX - Field::CELL / 2 * _columns, kCentreY - Field::CELL / 2 * _rows));
}

// The context holds a second copy of y, so the origin has to be changed through here or the two
// drift apart.
void FieldGrid::SetOrigin(const Point& origin) {
    _origin = origin;
    _context.originY = origin.y;
}

// The answer may lie outside the field, negative to the left of the origin, so it needs a check
// before it is used as an index.
int FieldGrid::ColumnAt(int x) const { return FloorDiv(x - _origin.x, Field::CELL); }

int FieldGrid::RowAt(int y) const { return FloorDiv(y - _origin.y, Field::CELL); }

// Mode 1 starts at the left and mode 2 at the right; mode 3 opens from the middle and mode 4 from
// the sides. Higher rows wait 0.05 longer each, so a column fills from the bottom. In mode 3,
// square (4, 2) waits 0.3 * 6 + 0.05 * 2 = 1.9.
float FieldGrid::AppearanceDelay(int i, int j, int mode, bool randomChip) {
    float k = 0.0f;
    switch (mode) {
        case 1: k = float(i); break;
        case 2: k = float(Field::WIDTH - i); break;
        // For random chips the added 1 makes the halves mirror each other: columns 4 and 5 both
        // get 6, and columns 0 and 9 both get 10. Without it the right half runs one step ahead.
        case 3: k = i < 5 ? float(10 - i) : float(randomChip ? i + 1 : i); break;
        case 4: k = i < 5 ? float(randomChip ? i + 1 : i) : float(10 - i); break;
        default: return 0.0f;
    }
    return 0.3f * k + 0.05f * float(j);
}

int FieldGrid::RandomChipType(int j) {
    // Debris is never chosen for the bottom row, nor once the limit is reached. The product
    // truncates to 0 only for draws below about 0.02. The count is only read here, not raised.
    if (j != 0 && _context.debrisCount < _context.debrisLimit && int(RandomUnit() * 49.999) == 0) {
        return Chip::DEBRIS;
    }
    const int n = static_cast<int>(_context.chipTypes.size());
    if (n == 0) return 0;
    // Taking 0.001 off keeps a draw of exactly 1 inside the list: with 5 types it gives int(4.999)
    // = 4. The clamp covers what rounding might still let through.
    const int index = std::clamp(int(RandomUnit() * (n - 0.001)), 0, n - 1);
    return _context.chipTypes[index];
}

// The square must be empty, and the indices are not checked, so callers do that first. The square
// becomes the owner; the returned pointer is only for looking at the chip and dies with it.
Chip* FieldGrid::Put(int i, int j, std::unique_ptr<Chip> chip) {
    Square& sq = _field[i][j];
    Assert(!sq.chip);
    sq.chip = std::move(chip);
    return sq.chip.get();
}

// Moving the pointer out leaves the square empty and makes the caller the owner. Off the field and
// on an empty square the answer is null.
std::unique_ptr<Chip> FieldGrid::TakeChip(int i, int j) {
    if (!Field::ValidCell(i, j)) return nullptr;
    return std::move(_field[i][j].chip);
}

Chip* FieldGrid::CreateRandomChip(int i, int j, int mode) {
    if (!GetSquare(i, j)) return nullptr;
    auto chip = std::make_unique<Chip>(_context, i, j, RandomChipType(j));
    if (mode != 0) {
        // Taking off the chip's own y makes chips of different rows start at the same height, and
        // the delays alone spread them out.
        chip->offsetY = float(kDropInHeight - chip->y);
        chip->fallTime = -AppearanceDelay(i, j, mode, true);
    } else {
        // A refill starts on top of what is already in or above the column. With dropHeight 400
        // and y 320 the offset is 80, and the next chip of the column starts one cell higher, so
        // the two do not overlap.
        chip->offsetY = _context.dropHeight[i] - float(chip->y);
        _context.dropHeight[i] += Field::CELL;
        chip->fallTime = 0.0f;
    }
    chip->alpha = 0.0f;
    chip->fallStartOffset = chip->offsetY;
    chip->fallSpeed = 0.0f;
    chip->bounced = false;
    chip->SetState(Chip::FALLING);
    return Put(i, j, std::move(chip));
}

Chip* FieldGrid::CreateChip(int mode, int type, int i, int j) {
    if (!GetSquare(i, j)) return nullptr;
    auto chip = std::make_unique<Chip>(_context, i, j, type);
    // With mode 0 the chip stays as its constructor made it, with no drop-in set up.
    if (mode >= 1) {
        chip->offsetY = float(kDropInHeight - chip->y);
        chip->alpha = 0.0f;
        chip->fallTime = -AppearanceDelay(i, j, mode, false);
        chip->fallStartOffset = chip->offsetY;
        chip->fallSpeed = 0.0f;
        chip->SetState(Chip::FALLING);
    }
    return Put(i, j, std::move(chip));
}

// Squares off the field or without a chip answer -1000, which lets BreakInitialRuns ask about
// neighbours at the edge without checking first.
int FieldGrid::ChipTypeAt(int i, int j) const {
    if (!Field::ValidCell(i, j) || !_field[i][j].chip) return -1000;
    return _field[i][j].chip->getType();
}

// Tries the level's types in a circle, starting after the present one. With types 1, 2, 3, 4, type
// 2 and 3, 1, 4 to avoid, the first loop finds nothing; the second drops avoidC and answers 4.
int FieldGrid::NextTypeAvoiding(int type, int avoidA, int avoidB, int avoidC) const {
    const std::vector<int>& types = _context.chipTypes;
    const int n = static_cast<int>(types.size());
    const int index = _context.LevelChipTypeIndex(type);
    Assert(_context.TypeIsValid(type));
    // With a single type, or one that is not in the level's list, there is nothing to change to,
    // and the run stays as it is.
    if (n < 2 || index < 0) return type;
    for (int step = 1; step < n; ++step) {
        const int candidate = types[(index + step) % n];
        if (candidate != type && candidate != avoidA && candidate != avoidB && candidate != avoidC) return candidate;
    }
    for (int step = 1; step < n; ++step) {
        const int candidate = types[(index + step) % n];
        if (candidate != type && candidate != avoidA && candidate != avoidB) return candidate;
    }
    // Too few types to differ from both neighbours: the next one still breaks the run.
    return types[(index + 1) % n];
}

void FieldGrid::BreakInitialRuns() {
    auto member = [this](int i, int j, bool) -> Chip* {
        const Square& sq = _field[i][j];
        // Negative types take no part in runs, so they are never retyped here.
        return sq.bg == Square::CELL && sq.chip && sq.chip->getType() >= 0 ? sq.chip.get() : nullptr;
    };
    // The neighbours to avoid lie across the run.
    auto close = [this](const std::vector<Chip*>& run, int runType, bool columns) {
        if (run.size() < 3) return;
        // Changing every second chip is enough to leave no three alike in a row: a run of 3
        // changes its middle, and a run of 5 changes the second and fourth.
        for (size_t r = 1; r < run.size(); r += 2) {
            Chip* retyped = run[r];
            const int ri = retyped->SquareI();
            const int rj = retyped->SquareJ();
            const int avoidA = columns ? ChipTypeAt(ri - 1, rj) : ChipTypeAt(ri, rj - 1);
            const int avoidB = columns ? ChipTypeAt(ri + 1, rj) : ChipTypeAt(ri, rj + 1);
            // The last chip of an even run lies next to the chips beyond it: joining them would make a new
            // run of its own.
            const int avoidC = r + 1 == run.size() ? (columns ? ChipTypeAt(ri, rj + 1) : ChipTypeAt(ri + 1, rj)) : -1000;
            retyped->SetType(NextTypeAvoiding(runType, avoidA, avoidB, avoidC));
        }
    };
    // Rows are walked after columns and read the types as the column pass left them. Avoiding the
    // neighbours across the run is what keeps a change in a row from making a new run in a column.
    WalkRuns(member, close);
}

void FieldGrid::RefillEmptySquares() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _field[i][j];
            if (sq.bg != Square::CELL || sq.chip) continue;
            Chip* chip = CreateRandomChip(i, j, 0);
            // The lock comes from the square, so a chip made later for the same place gets it
            // again.
            if (chip) chip->SetLock(sq.refillLock);
        }
    }
    // This looks at the whole field, so chips that were already there may change type as well as
    // the new ones.
    BreakInitialRuns();
}

// Asks whether the chip here and those of its type directly above it have landed. If four alike
// are stacked and the top one is still falling, all four answer false, so the lower three are not
// matched without it.
bool FieldGrid::IsSettledColumnRun(int i, int j) const {
    Assert(0 <= i && i < Field::WIDTH);
    Assert(0 <= j && j < Field::HEIGHT);
    if (!Field::ValidCell(i, j)) return false;
    // Each step goes one row up, so the walk ends at the top row.
    for (; j < Field::HEIGHT; ++j) {
        const Chip* chip = _field[i][j].chip.get();
        Assert(chip != NULL);
        if (!chip) return false;
        const int state = chip->GetState();
        // FALLING is allowed in the list of states because a chip can keep that state after
        // landing; the first test sorts out those still on their way.
        if (chip->IsFallingUnlanded() ||
            (state != Chip::IDLE && state != Chip::FALLING && state != Chip::SELECTED)) {
            return false;
        }
        if (j + 1 >= Field::HEIGHT) return true;
        const Chip* above = _field[i][j + 1].chip.get();
        if (!above || above->getType() != chip->getType()) return true;
    }
    return true;
}

// Counts chips of the type in one direction, leaving out the starting square. The skipped square
// ends the count just as the field's edge does.
int FieldGrid::RunLength(int type, int i, int j, int di, int dj, int skipI, int skipJ) const {
    int length = 0;
    for (int a = i + di, b = j + dj; Field::ValidCell(a, b); a += di, b += dj) {
        if (a == skipI && b == skipJ) break;
        const Square& sq = _field[a][b];
        if (sq.bg != Square::CELL || !sq.chip || sq.chip->getType() != type) break;
        ++length;
    }
    return length;
}

bool FieldGrid::CompletesLine(int type, int i, int j, int skipI, int skipJ) const {
    if (type < 0) return false;
    // Two neighbours and the chip itself make three. One to the left and one to the right are
    // enough (1 + 1), but one to the left and one above are not, since the axes are added
    // separately.
    return RunLength(type, i, j, -1, 0, skipI, skipJ) + RunLength(type, i, j, 1, 0, skipI, skipJ) >= 2 ||
           RunLength(type, i, j, 0, -1, skipI, skipJ) + RunLength(type, i, j, 0, 1, skipI, skipJ) >= 2;
}

bool FieldGrid::WouldMatch(int x1, int y1, int x2, int y2) const {
    if (!Field::ValidCell(x1, y1) || !Field::ValidCell(x2, y2)) return false;
    const Chip* a = _field[x1][y1].chip.get();
    const Chip* b = _field[x2][y2].chip.get();
    if (!a || !b) return false;
    // Each chip is tried in the other's place, and the place it leaves is skipped. Otherwise a
    // chip moved one square to the right would meet itself on the left and be counted as its own
    // neighbour.
    return CompletesLine(b->getType(), x1, y1, x2, y2) || CompletesLine(a->getType(), x2, y2, x1, y1);
}

// Neither adjacency nor locks are looked at here; FindHintPair and CheckMoves pass neighbours
// whose locks they have tested.
bool FieldGrid::MakesMatchAfterSwap(int i1, int j1, int i2, int j2) const {
    if (!Field::ValidCell(i1, j1) || !Field::ValidCell(i2, j2)) return false;
    const Chip* a = _field[i1][j1].chip.get();
    const Chip* b = _field[i2][j2].chip.get();
    if (!a || !b) return false;
    return CompletesLine(a->getType(), i2, j2, i1, j1) || CompletesLine(b->getType(), i1, j1, i2, j2);
}

// Side-by-side pairs are tried before upright ones, and the first found wins. The points are
// written only when the answer is true.
bool FieldGrid::FindHintPair(Point& first, Point& second) const {
    auto movable = [this](int i, int j) {
        const Chip* chip = _field[i][j].chip.get();
        return chip && chip->GetLock() == Chip::FREE && chip->getType() >= 0;
    };
    // Stopping one short in both directions keeps i + 1 and, in the second search, j + 1 inside
    // the array, which movable does not check.
    for (int j = 0; j < Field::HEIGHT - 1; ++j) {
        for (int i = 0; i < Field::WIDTH - 1; ++i) {
            if (movable(i, j) && movable(i + 1, j) && MakesMatchAfterSwap(i, j, i + 1, j)) {
                first = Point(i, j);
                second = Point(i + 1, j);
                return true;
            }
        }
    }
    for (int i = 0; i < Field::WIDTH - 1; ++i) {
        for (int j = 0; j < Field::HEIGHT - 1; ++j) {
            if (movable(i, j) && movable(i, j + 1) && MakesMatchAfterSwap(i, j, i, j + 1)) {
                first = Point(i, j);
                second = Point(i, j + 1);
                return true;
            }
        }
    }
    return false;
}

FieldGrid::Moves FieldGrid::CheckMoves() const {
    auto candidate = [this](int i, int j) {
        const Chip* chip = _field[i][j].chip.get();
        return chip && chip->GetLock() == Chip::FREE && chip->getType() >= 0;
    };
    for (int i = 0; i < Field::WIDTH - 1; ++i) {
        for (int j = 0; j < Field::HEIGHT - 1; ++j) {
            const Square& sq = _field[i][j];
            if (sq.bg != Square::CELL || !candidate(i, j)) continue;
            const Chip& chip = *sq.chip;
            const int state = chip.GetState();
            // An unsettled chip ends the scan, since its square may soon look different. A move
            // found earlier in the scan still answers HAS_MOVE, even if chips further on are
            // falling.
            if (chip.IsFallingUnlanded() ||
                (state != Chip::IDLE && state != Chip::FALLING && state != Chip::SELECTED)) {
                return Moves::UNSETTLED;
            }
            if (candidate(i + 1, j) && MakesMatchAfterSwap(i, j, i + 1, j)) return Moves::HAS_MOVE;
            if (candidate(i, j + 1) && MakesMatchAfterSwap(i, j, i, j + 1)) return Moves::HAS_MOVE;
        }
    }
    return Moves::NO_MOVE;
}

bool FieldGrid::Collapse() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        float drop = float(_context.columnTop[i]);
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Chip* chip = _field[i][j].chip.get();
            if (!chip) continue;
            const float edge = float(chip->y) + chip->offsetY + Field::CELL;
            // Later chips overwrite earlier ones, so the highest chip of the column decides. With
            // a column top of 400 and 40-pixel cells, a chip at y 360 with offset 30 gives 430; at
            // rest it gives 400.
            drop = edge > float(_context.columnTop[i]) ? edge : float(_context.columnTop[i]);
        }
        _context.dropHeight[i] = drop;
    }

    bool changed = false;
    // The delay runs on across the columns, so chips start one after another over the whole field.
    // New chips take the present delay without adding to it.
    float delay = 0.0f;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _field[i][j];
            // A square whose removal is still being waited for stays empty until the wait is over.
            if (sq.bg != Square::CELL || sq.chip || sq.removalWait > 0.0f) continue;
            int k = j + 1;
            for (; k < Field::HEIGHT; ++k) {
                const Square& above = _field[i][k];
                // Squares of kind NONE do not stop the search, so chips fall through holes in the
                // field, but a BLOCK shuts off what is above it.
                if (above.chip || above.removalWait > 0.0f || above.bg == Square::BLOCK) break;
            }
            if (k >= Field::HEIGHT) {
                auto chip = std::make_unique<Chip>(_context, i, j, RandomChipType(j));
                chip->alpha = 0.0f;
                chip->offsetY = _context.dropHeight[i] - float(Field::CELL * j);
                _context.dropHeight[i] += Field::CELL;
                chip->bounced = false;
                chip->fallStartOffset = chip->offsetY;
                chip->fallSpeed = 0.0f;
                chip->fallTime = -delay;
                chip->SetState(Chip::FALLING);
                Put(i, j, std::move(chip));
                changed = true;
                continue;
            }
            Square& from = _field[i][k];
            // The search ended at a block or a waiting square, so nothing can come down yet.
            if (!from.chip) continue;
            Chip& chip = *from.chip;
            // A chip in ice holds its place, and one already falling is not sent off a second
            // time. The square below stays empty for now.
            if (chip.GetLock() == Chip::ICE || chip.GetLock() == Chip::DOUBLE_ICE || chip.IsFallingStarted()) continue;
            chip.MoveTo(0.0f, delay, i, j);
            // Only the pointer changes hands, so the chip keeps its address. Square k is now empty
            // and, lying above j, gets its turn later in this same pass, which lets a whole column
            // move down in one call.
            sq.chip = std::move(from.chip);
            delay += 0.05f;
            changed = true;
        }
    }
    return changed;
}

MatchSearch FieldGrid::SearchMatches() {
    MatchSearch found;
    auto take = [&found](std::vector<Chip*>& run, int type) {
        // The type serves as an index into the tables of found, so types outside the slots must be
        // turned away before the counting.
        if (run.size() <= 2 || type < 0 || type >= MatchSearch::kTypeSlots) return;
        for (Chip* chip : run) {
            // A chip where a row and a column cross is counted once: two runs of 3 sharing a
            // corner give 5.
            if (chip->matched) continue;
            chip->matched = true;
            found.matched.push_back(chip);
            const int cx = chip->x / Field::CELL;
            const int cy = chip->y / Field::CELL;
            ++found.count[type];
            // The sums are in squares, not pixels, so dividing by the count gives the middle of
            // the matched chips of that type.
            found.sumX[type] += cx;
            found.sumY[type] += cy;
            if (cx <= found.leftmost.x) found.leftmost = Point(cx, cy);
        }
    };
    auto member = [this](int i, int j, bool columns) -> Chip* {
        if (!_field[i][j].IsCellWithChip()) return nullptr;
        Chip* chip = _field[i][j].chip.get();
        // The column pass comes first and clears the marks of the last search; the row pass must
        // leave them alone, as they tell which chips are already counted.
        if (columns) chip->matched = false;
        // A chip still on its way breaks the run.
        return (columns ? IsSettledColumnRun(i, j) : chip->IsSettled()) ? chip : nullptr;
    };
    WalkRuns(member, [&take](std::vector<Chip*>& run, int type, bool) { take(run, type); });
    return found;
}

void FieldGrid::BuildColumnTables() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        int top = 0;
        for (int j = 0; j < Field::HEIGHT; ++j) {
            // Blocks count as well as cells, so a hole below the highest square does not lower the
            // top. If that square is in row 7 and cells are 40 pixels, the top is 320; a column
            // without squares gets 0.
            if (_field[i][j].bg != Square::NONE) top = Field::CELL * (j + 1);
        }
        _context.columnTop[i] = top;
    }
}

// Even a selected chip counts as unrest, since any state but IDLE answers false.
bool FieldGrid::AtRest() const {
    if (!_removed.empty()) return false;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = _field[i][j];
            if (sq.removalWait > 0.0f || (sq.chip && sq.chip->GetState() != Chip::IDLE)) return false;
        }
    }
    return true;
}

}  // namespace Match3Parts
