#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The match-3 field's pictures: the chips' animation strips, the special squares and locks, the seven
// stages' field floors, frame atlases and backdrops, the panels around the field and its buttons. Null
// for a name that is none of them.
//
// Chips: "chip_<type>_b.png" (a light sweeping over the chip) and "chip_<type>_r.png" (the chip turning
// inside a pulsing halo while selected), eight 40 x 40 frames in a row, for types 0 to 8: each kind has
// a shape and a colour of its own, so that players who tell colours apart poorly still tell the shapes.
// "squares_texture.png": the special squares, debris, block, locks and ice in 40-pixel cells and the
// bonus glows in 64-pixel cells. Per stage n (1 to 7): "field_bg_n.png" (the squares' stone),
// "scope_tex_n.png" (the frame's tiles) and "stage_n.jpg" (the scene behind the field).
std::unique_ptr<Canvas> PaintMatch3Picture(const std::string& name);
// Every name PaintMatch3Picture paints.
std::vector<std::string> Match3PictureNames();
