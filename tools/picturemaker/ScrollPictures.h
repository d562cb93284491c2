#pragma once

#include <memory>

#include "Canvas.h"

// The parchment roll. The scroll draws the paper centred on its middle (103
// left and right, 128 up and down) and cuts the height it needs out of it; the
// two rolls sway over the paper's top and bottom edges, each with a shade of
// the same size drawn a few units above it.
std::unique_ptr<Canvas> ScrollPaper();
// The strip of paper curling into a roll; it slides along its height while the
// paper rolls, so its rows run round seamlessly.
std::unique_ptr<Canvas> ScrollPaperEdge();
enum class RollEnd { Top, Bottom };
std::unique_ptr<Canvas> ScrollRoll(RollEnd end);
std::unique_ptr<Canvas> RollShade(RollEnd end);
// A small round picture shown in the scroll above a text.
std::unique_ptr<Canvas> ScrollPicture();

// The credits roll: paper that repeats down its height (the text moves one row of it per unit), the paper wound
// on its two ends (rows that run round seamlessly), the shades under the ends and of the whole roll, and the
// maker's and the studio's emblems.
std::unique_ptr<Canvas> CreditsPaper();
std::unique_ptr<Canvas> CreditsPaperRolled();
std::unique_ptr<Canvas> CreditsShade(RollEnd end);
std::unique_ptr<Canvas> CreditsRollShade();
std::unique_ptr<Canvas> MakerEmblem();
std::unique_ptr<Canvas> StudioEmblem();
