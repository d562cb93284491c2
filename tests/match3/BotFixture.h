#pragma once

#include <algorithm>
#include <vector>

#include "FieldFixture.h"

// A headless player of the field: it presses chips with the mouse as a player does, and picks the valid
// swap whose lines bring the artefact's pieces furthest down, as a player digging under them would.
struct BotFixture : FieldFixture {
    void Click(const Point& cell) {
        const Point p = CellPoint(cell.x, cell.y);
        field->MouseMove(p);
        field->MouseDown(p);
        field->MouseUp(p);
    }

    // Presses a bonus slot's square.
    void PressSlot(int kind) {
        const BonusKindInfo& info = BonusInfo(kind);
        const Point p(int(info.x) + 20, int(info.y) + 20);
        field->MouseMove(p);
        field->MouseDown(p);
        field->MouseUp(p);
    }

    // Uses a bonus of the stock as a player does: extra time at once, a bomb under the lowest piece, a
    // flash on the chips of the kind under it. False when none helps now.
    bool UseBonus() {
        if (field->Slot(TIME_BONUS_KIND).count > 0) {
            PressSlot(TIME_BONUS_KIND);
            return true;
        }
        const Match3Parts::FieldGrid& grid = field->Grid();
        Point piece(-1, Field::HEIGHT);
        for (int i = 0; i < grid.Columns(); ++i) {
            for (int j = 0; j < grid.Rows(); ++j) {
                const Chip* chip = grid.At(i, j).chip.get();
                if (chip && chip->IsArtefactPiece() && j < piece.y && WaysOut(Point(i, j)) >= 0) piece = Point(i, j);
            }
        }
        if (piece.x < 0) return false;
        auto chipUnder = [&](int depth) -> Point {
            for (int y = piece.y - 1, seen = 0; y >= 0; --y) {
                const Square& sq = grid.At(piece.x, y);
                if (sq.bg != Square::CELL || !sq.chip) continue;
                if (++seen == depth || y == 0) return Point(piece.x, y);
            }
            return Point(-1, -1);
        };
        for (int kind : {BOMB_BONUS, FLASH_BONUS}) {
            if (field->Slot(kind).count <= 0) continue;
            const Point target = chipUnder(kind == BOMB_BONUS ? 2 : 1);
            if (target.x < 0) continue;
            const Chip* chip = grid.At(target.x, target.y).chip.get();
            if (kind == FLASH_BONUS && (!chip || chip->getType() < 0)) continue;
            const int before = field->Slot(kind).count;
            PressSlot(kind);
            Click(target);
            if (field->Slot(kind).count < before) return true;
        }
        return false;
    }

    // The chips of type `type` in a line through (i, j) if a chip of that type stood there, (si, sj)
    // counting as empty; (i, j) itself included when there is a line.
    std::vector<Point> LineCells(int type, int i, int j, int si, int sj) const {
        const Match3Parts::FieldGrid& grid = field->Grid();
        auto same = [&](int a, int b) {
            if (!Field::ValidCell(a, b) || (a == si && b == sj)) return false;
            const Square& sq = grid.At(a, b);
            return sq.bg == Square::CELL && sq.chip && sq.chip->getType() == type;
        };
        std::vector<Point> cells;
        for (const Point& d : {Point(1, 0), Point(0, 1)}) {
            std::vector<Point> run;
            for (int a = i - d.x, b = j - d.y; same(a, b); a -= d.x, b -= d.y) run.push_back(Point(a, b));
            for (int a = i + d.x, b = j + d.y; same(a, b); a += d.x, b += d.y) run.push_back(Point(a, b));
            if (run.size() >= 2) cells.insert(cells.end(), run.begin(), run.end());
        }
        if (!cells.empty()) cells.push_back(Point(i, j));
        return cells;
    }

    // How many lines of three could take the chip under a piece come down the column of the cell to its
    // bottom; -1 when a block below stops the piece for good.
    int WaysOut(const Point& cell) const {
        const Match3Parts::FieldGrid& grid = field->Grid();
        int bottom = -1;
        for (int y = cell.y - 1; y >= 0; --y) {
            const int bg = grid.At(cell.x, y).bg;
            if (bg == Square::BLOCK) return -1;
            if (bg == Square::CELL) bottom = y;
        }
        if (bottom < 0) return 0;
        auto isCell = [&](int x) { return x >= 0 && x < Field::WIDTH && grid.At(x, bottom).bg == Square::CELL; };
        int ways = 0;
        for (int left = cell.x - 2; left <= cell.x; ++left) ways += isCell(left) && isCell(left + 1) && isCell(left + 2);
        return ways;
    }

    // The valid swap worth most: every chip its lines take from under a piece lowers that piece a row
    // (a lock or ice under a piece is worth less: it only opens the way), a piece swapped down drops a row
    // at once, and a piece is kept in columns where lines along the bottom can take the chip under it
    // (out of the side columns, off blocks). Other chips count a little, the lower the better, for what falls after them.
    bool ChooseSwap(Point& a, Point& b) const {
        const Match3Parts::FieldGrid& grid = field->Grid();
        int best = 0;
        bool found = false;
        for (int i = 0; i < grid.Columns(); ++i) {
            for (int j = 0; j < grid.Rows(); ++j) {
                for (const Point& d : {Point(1, 0), Point(0, 1)}) {
                    const int i2 = i + d.x, j2 = j + d.y;
                    if (!Field::ValidCell(i2, j2)) continue;
                    const Chip* c1 = grid.At(i, j).chip.get();
                    const Chip* c2 = grid.At(i2, j2).chip.get();
                    if (!c1 || !c2 || !c1->IsMovable() || !c2->IsMovable()) continue;
                    if (!field->WouldMatch(i, j, i2, j2)) continue;
                    // Where the pieces stand after the swap: the highest of each column.
                    int pieceRow[Field::WIDTH];
                    int score = 0;
                    for (int x = 0; x < Field::WIDTH; ++x) {
                        pieceRow[x] = -1;
                        for (int y = 0; y < Field::HEIGHT; ++y) {
                            const Chip* chip = (x == i && y == j) ? c2 : (x == i2 && y == j2) ? c1 : grid.At(x, y).chip.get();
                            if (chip && chip->IsArtefactPiece()) pieceRow[x] = std::max(pieceRow[x], y);
                        }
                    }
                    for (const auto& move : {std::make_pair(c1, Point(i2, j2)), std::make_pair(c2, Point(i, j))}) {
                        if (!move.first->IsArtefactPiece()) continue;
                        const Point from = move.first == c1 ? Point(i, j) : Point(i2, j2);
                        if (move.second.y < from.y) score += 100;
                        const int to = WaysOut(move.second), was = WaysOut(from);
                        score += to < 0 ? -1000 : 60 * (to - was);
                    }
                    std::vector<Point> taken = LineCells(c1->getType(), i2, j2, i, j);
                    const std::vector<Point> other = LineCells(c2->getType(), i, j, i2, j2);
                    taken.insert(taken.end(), other.begin(), other.end());
                    for (const Point& cell : taken) {
                        const Chip* chip = (cell.x == i && cell.y == j) ? c2 : (cell.x == i2 && cell.y == j2) ? c1
                                                                                 : grid.At(cell.x, cell.y).chip.get();
                        const bool locked = chip && chip->GetLock() != Chip::FREE;
                        if (pieceRow[cell.x] > cell.y) score += locked ? 40 : 100;
                        score += Field::HEIGHT - cell.y;
                    }
                    if (!found || score > best) {
                        found = true;
                        best = score;
                        a = Point(i, j);
                        b = Point(i2, j2);
                    }
                }
            }
        }
        return found;
    }
};
