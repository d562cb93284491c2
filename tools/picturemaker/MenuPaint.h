#pragma once

#include <cstdint>
#include <memory>

#include "Canvas.h"

// What the main menu's painters share: easing, laying one picture over another, and the clouds and twinkles that
// the sea world and the Pantheon both use.
namespace menupaint {

using Picture = std::unique_ptr<Canvas>;

float Clamp01(float v);
// 0 below `from`, 1 above `to`, a smooth step between.
float Smooth01(float from, float to, float v);
// Noise that joins itself across a picture `width` wide, for bands the game scrolls sideways.
float Wrapped(float x, float y, float width, float scale, int seed, int octaves);

// Lays `sprite` over `scene` with its top-left corner at (left, top), straight alpha, scaled by alpha.
void Lay(Canvas& scene, const Canvas& sprite, float left, float top, float alpha = 1.0f);
// The same with the game's placing: the sprite's lower-left corner at the game point (x, y) of a scene of the
// given height (y up).
void Put(Canvas& scene, const Canvas& sprite, float x, float y, float alpha = 1.0f);

struct CloudLook {
    Rgba lit, shade;
    float softness = 0.35f;  // how frayed the edge is, 0..1
};
// A bank of cloud across the picture: puffs along its crest, thick below it down to its base, frayed at the
// edges, lit from above; it repeats sideways over `width` (the picture's width when 0).
void CloudBank(Canvas& c, float crest, float base, float scale, int seed, const CloudLook& look, float width = 0);
// A heaped cloud of round puffs along a gently arched line, its edge frayed by noise and its base flattened:
// lit from above (`lit` on top, `shade` below), or, for `glow`, only the light inside it.
Picture Cumulus(int w, int h, int seed, int puffs, Rgba lit, Rgba shade, float alpha, bool glow = false);
// A four-pointed twinkle on a soft glow of the colour.
Picture Twinkle(int size, std::uint32_t colour);

}  // namespace menupaint
