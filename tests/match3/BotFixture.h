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

    // The chips of type `type` in a line through (i, j) if a chip of that type stood there, (si, sj)
    // counting as empty; (i, j) itself included when there is a line.
    std::vector<Point> LineCells(int type, int i, int j, int si, int sj) const {
        const FieldGrid& grid = field->Grid();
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

    // The valid swap worth most: every chip its lines take from under a piece lowers that piece a row
    // (a lock or ice under a piece is worth less: it only opens the way), a piece swapped down drops a row
    // at once, and a piece is kept from the field's side columns, where only one line can take the chip
    // under it. Other chips count a little, the lower the better, for what falls after them.
    bool ChooseSwap(Point& a, Point& b) const {
        const FieldGrid& grid = field->Grid();
        const int lastColumn = grid.Columns() - 1;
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
                        const bool toSide = move.second.x == 0 || move.second.x == lastColumn;
                        const bool fromSide = from.x == 0 || from.x == lastColumn;
                        score += toSide && !fromSide ? -150 : fromSide && !toSide ? 60 : 0;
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
