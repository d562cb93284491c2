#pragma once

// The size of the match-3 grid and of its cells.
namespace Field {
constexpr int WIDTH = 11;
constexpr int HEIGHT = 11;
constexpr int CELL = 40;  // pixels between two columns or rows
// Pieces of one artefact a level can hold (chip types -10 .. -29).
constexpr int MAX_ARTEFACT_NUM = 20;
// Entries of a level's chip-type list.
constexpr int MAX_CHIP_TYPES = 16;
// The highest type number a chip picture can have ("ChipAnim21_b").
constexpr int MAX_PICTURED_TYPE = 21;

inline bool ValidCell(int i, int j) { return i >= 0 && i < WIDTH && j >= 0 && j < HEIGHT; }
}  // namespace Field
