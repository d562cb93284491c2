#pragma once

#include <memory>

#include "Canvas.h"

// The countries in stage order (Rome, Greece, Troy, Phoenicia, Babylon, Egypt,
// Carthage), then the altar.
//
// The player list's icons: a 2 x 4 grid of 128 x 128 cells, country n (from 1)
// in column (n - 1) / 4, row (n - 1) % 4 from the top, the altar in the last
// cell. The medallion sits in the upper part of its cell, above the two text
// lines the list writes over the cell's lower edge.
std::unique_ptr<Canvas> CountryIcons();
// The background chooser's strip: seven small landscapes at a pitch of 42.
std::unique_ptr<Canvas> SmallBackgrounds(bool bright);
// The same strip's locks: a veil and a padlock over each cell.
std::unique_ptr<Canvas> LockStrip();
// Country n's (from 0) medallion of the player list, 88 across with its shadow, centred on (cx, cy).
void PaintCountryMedallion(Canvas& c, int country, float cx, float cy);
