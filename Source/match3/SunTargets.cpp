/*
 * Chooses the squares for the sun's rays by marking them on a grid-sized table and reading it back
 * at the end. The marks make each square count once, however many rules choose it, and give the
 * result its fixed order.
 */
#include "match3/SunTargets.h"

#include <algorithm>

#include "core/Random.h"
#include "match3/FieldGrid.h"

namespace Match3Parts {

namespace {

bool IsColourType(int type) { return type >= 0 && type <= 17; }

// An index below n drawn by the game's rule.
size_t DrawIndex(size_t n) { return std::min(n - 1, size_t(RandomUnit() * (double(n) - 0.001))); }

}  // namespace

std::vector<Point> ChooseSunTargets(const FieldGrid& grid, int extra) {
    bool marked[Field::WIDTH][Field::HEIGHT] = {};
    std::vector<Point> debris;
    for (int i = 0; i < Field::WIDTH; ++i) {
        // Holds the last colour chip met in this column. Empty squares and debris do not reset it:
        // colour at 2, debris at 3 and a bonus at 4 mark square 2.
        Point colourBelow(-1, -1);
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = grid.At(i, j);
            if (!sq.chip || sq.removalWait > 0.0f) continue;
            const int type = sq.chip->getType();
            if (type == Chip::DEBRIS) {
                debris.emplace_back(i, j);
            } else if (type < -1) {
                if (colourBelow.x >= 0) marked[colourBelow.x][colourBelow.y] = true;
            } else if (IsColourType(type)) {
                colourBelow = Point(i, j);
            }
        }
    }
    if (!debris.empty()) {
        const Point& d = debris[DrawIndex(debris.size())];
        marked[d.x][d.y] = true;
    }
    // The rest come from the colour chips not yet marked, drawn one by one, so a thin field runs out
    // of chips rather than of patience.
    std::vector<Point> free;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = grid.At(i, j);
            if (!marked[i][j] && sq.chip && sq.removalWait <= 0.0f && IsColourType(sq.chip->getType())) {
                free.emplace_back(i, j);
            }
        }
    }
    for (int k = 0; k < extra && !free.empty(); ++k) {
        const size_t index = DrawIndex(free.size());
        marked[free[index].x][free[index].y] = true;
        // Removing the drawn square prevents a second draw: 9 free chips with extra 14 give 9
        // targets.
        free.erase(free.begin() + long(index));
    }
    std::vector<Point> targets;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            if (marked[i][j]) targets.emplace_back(i, j);
        }
    }
    return targets;
}

}  // namespace Match3Parts
