#pragma once

#include "Canvas.h"

// The game's materials and the fills made of them. The palette: parchment
// (#e8d5a3 .. #c9a66b), dark wood and stone (#2b1d12 .. #5a3b22), gold
// (#d9a441 .. #f3d27a), shadows black with little alpha.
namespace palette {
const std::uint32_t kParchmentLight = 0xE8D5A3;
const std::uint32_t kParchmentDark = 0xC9A66B;
const std::uint32_t kWoodDark = 0x2B1D12;
const std::uint32_t kWoodLight = 0x5A3B22;
const std::uint32_t kGoldDark = 0xD9A441;
const std::uint32_t kGoldLight = 0xF3D27A;
const std::uint32_t kGoldDeep = 0x8A5A1C;  // the shaded side of gilded metal
}  // namespace palette

// Smooth value noise in 0..1 with features about one unit apart; seed picks the pattern.
float Noise(float x, float y, int seed);
// Noise of several octaves, each half as strong and twice as fine; 0..1.
float Fractal(float x, float y, int seed, int octaves);

// A colour that runs from `from` at row `top` to `to` at row `bottom`.
Canvas::Paint Vertical(float top, float bottom, Rgba from, Rgba to);
// From `inner` at the centre to `outer` at the radius and beyond.
Canvas::Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer);

// Parchment with soft blotches and fibres.
Canvas::Paint Parchment(int seed, float darkness = 0.0f);
// Wood grain running along x (along = true) or along y.
Canvas::Paint Wood(int seed, bool alongX, float lightness = 1.0f);
// Dark dressed stone, blocks of the given size with mortar joints; rows are offset by half a block.
Canvas::Paint Masonry(int seed, float blockWidth, float blockHeight);
// Gilded metal lit from above: bright at `top`, deep at `bottom`, with a sheen line.
Canvas::Paint Gold(float top, float bottom, float brightness = 1.0f);
// Gilded metal around a centre: lit from the upper left.
Canvas::Paint GoldAround(float cx, float cy, float brightness = 1.0f);
