#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "match3/FieldGrid.h"

// A grid drawn as text, the top row first: "a".."p" a colour chip of type 0..15 at rest, "_" an empty
// cell, "#" a block, "." no square, "M" debris, "L" a light, "B" a bomb, "R" a swap, "T" a time bonus,
// "*" piece 0 of the artefact and "0".."9" its pieces by number.
inline void DrawGrid(Match3Parts::FieldGrid& grid, const std::vector<std::string>& rows, const std::vector<int>& types = {0, 1, 2, 3, 4}) {
    grid.Clear();
    grid.Context().chipTypes = types;
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    grid.SetSize(width, height);
    for (int k = 0; k < height; ++k) {
        const int j = height - 1 - k;
        for (int i = 0; i < static_cast<int>(rows[k].size()); ++i) {
            const char c = rows[k][i];
            Square& sq = grid.At(i, j);
            sq.bg = c == '.' ? Square::NONE : c == '#' ? Square::BLOCK : Square::CELL;
            int type = 1000;
            if (c >= 'a' && c <= 'p') type = c - 'a';
            if (c == 'M') type = Chip::DEBRIS;
            if (c == 'L') type = Chip::LIGHT;
            if (c == 'B') type = Chip::BOMB;
            if (c == 'R') type = Chip::SWAP;
            if (c == 'T') type = Chip::TIME_BONUS;
            if (c == '*') type = Chip::ARTEFACT_FIRST;
            if (c >= '0' && c <= '9') type = Chip::ARTEFACT_FIRST - (c - '0');
            if (type != 1000) grid.CreateChip(0, type, i, j);
        }
    }
    grid.BuildColumnTables();
}

// The grid as text in the same letters (locks not shown); a falling chip shows in capitals for colours.
inline std::vector<std::string> GridText(const Match3Parts::FieldGrid& grid, int width, int height) {
    std::vector<std::string> rows;
    for (int j = height - 1; j >= 0; --j) {
        std::string row;
        for (int i = 0; i < width; ++i) {
            const Square& sq = grid.At(i, j);
            char c = sq.bg == Square::NONE ? '.' : sq.bg == Square::BLOCK ? '#' : '_';
            if (sq.chip) {
                const int type = sq.chip->getType();
                c = type >= 0 ? char('a' + type) : type == Chip::DEBRIS ? 'M' : type == Chip::LIGHT ? 'L'
                    : type == Chip::BOMB ? 'B' : type == Chip::SWAP ? 'R' : type == Chip::TIME_BONUS ? 'T' : '*';
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// Every chip of the grid advanced until none moves (at most the given seconds).
inline void SettleChips(Match3Parts::FieldGrid& grid, float seconds = 10.0f) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
        bool moving = false;
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                Chip* chip = grid.At(i, j).chip.get();
                if (!chip) continue;
                chip->Update(1.0f / 60.0f);
                moving = moving || chip->GetState() != Chip::IDLE;
            }
        }
        if (!moving) return;
    }
}
