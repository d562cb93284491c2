/*
 * Gives the menu's painters their easing, sprite placing and cloud shapes. Lay copies a sprite
 * pixel by pixel through a fill, and Put turns the game's upward y into a row before calling it.
 * CloudBank shades a density field whose noise comes from Wrapped, so a band can join itself
 * sideways; Cumulus instead scatters seeded puffs and warps their outlines. Rows grow downwards
 * here, so a cloud's crest must be a smaller number than its base.
 */
#include "MenuPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Materials.h"
#include "SceneKit.h"
#include "Shapes.h"

namespace menupaint {

using scenekit::Dice;
using scenekit::kPi;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth01(float from, float to, float v) {
    const float t = Clamp01((v - from) / (to - from));
    return t * t * (3 - 2 * t);
}

float Wrapped(float x, float y, float width, float scale, int seed, int octaves) {
    const float t = x / width;
    // At x = 0 only the first sample counts and at x = width only the second, both reading the
    // noise at 0, so the ends match; x should stay within 0..width.
    return Fractal(x / scale, y / scale, seed, octaves) * (1 - t) + Fractal((x - width) / scale, y / scale, seed, octaves) * t;
}

void Lay(Canvas& scene, const Canvas& sprite, float left, float top, float alpha) {
    scene.Fill(Rectangle(left, top, float(sprite.Width()), float(sprite.Height())), [&](float x, float y) {
        const int sx = int(std::floor(x - left)), sy = int(std::floor(y - top));
        if (sx < 0 || sy < 0 || sx >= sprite.Width() || sy >= sprite.Height()) return Rgba();
        Rgba c = sprite.At(sx, sy);
        c.a *= alpha;
        return c;
    }, 0.001f);
}

void Put(Canvas& scene, const Canvas& sprite, float x, float y, float alpha) {
    // A 512-high sky at y = 241 in a 600-high scene gets top -153, so its row 153 lands on the
    // scene's top row.
    Lay(scene, sprite, x, float(scene.Height()) - y - sprite.Height(), alpha);
}

namespace {

// A cloud bank's body at a point, 0..1.
float CloudDensity(float x, float y, float crest, float base, float width, float scale, int seed) {
    // The crest rises and falls in puffs; below it the cloud fills down to the base.
    const float bumps = Wrapped(x, 0.5f, width, scale, seed, 3);
    // Noise above 0.35 lifts the crest, by at most 0.845 of the bank's thickness, which is why
    // CloudBank starts filling one thickness above it.
    const float top = crest - (bumps - 0.35f) * (base - crest) * 1.3f;
    const float body = Smooth01(top - 6, top + 18, y) * (1 - Smooth01(base - 10, base + 6, y));
    const float fray = Wrapped(x, y, width, scale * 0.3f, seed + 5, 4);
    return Clamp01(body * (0.55f + 0.9f * fray) - 0.15f);
}
}  // namespace

void CloudBank(Canvas& c, float crest, float base, float scale, int seed, const CloudLook& look, float width) {
    if (width <= 0) width = float(c.Width());
    c.Fill(Rectangle(0, std::max(0.0f, crest - (base - crest)), float(c.Width()), base + 10), [=](float x, float y) {
        const float d = CloudDensity(x, y, crest, base, width, scale, seed);
        if (d <= 0) return Rgba();
        const float above = CloudDensity(x, y - 6, crest, base, width, scale, seed);
        const float lit = Clamp01(0.75f - (d - above) * 3.0f - (y - crest) / (base - crest + 1) * 0.5f);
        return WithAlpha(Mix(look.shade, look.lit, lit), Clamp01(d * (1.4f - look.softness)));
    }, 0.001f);
}


Picture Twinkle(int size, std::uint32_t colour) {
    auto c = std::make_unique<Canvas>(size, size);
    const float h = size / 2.0f;
    c->Fill(Circle(h, h, h * 0.5f), Radial(h, h, h * 0.5f, Hex(colour, 0.9f), Hex(colour, 0.0f)), 2.0f);
    c->Fill(Polygon({h, 0, h + 1.6f, h - 1.6f, float(size), h, h + 1.6f, h + 1.6f, h, float(size), h - 1.6f, h + 1.6f, 0, h,
                     h - 1.6f, h - 1.6f}),
            Hex(0xFFFFFF));
    return c;
}

Picture Cumulus(int w, int h, int seed, int puffs, Rgba lit, Rgba shade, float alpha, bool glow) {
    auto c = std::make_unique<Canvas>(w, h);
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> list;
    Dice dice(seed);
    const float base = h * 0.78f;
    for (int i = 0; i < puffs; ++i) {
        // The order of the dice draws fixes the shape for a seed: a glow made with the same size,
        // seed and puff count fits over its cloud. Puffs near the middle are larger.
        const float t = dice.Between(0.1f, 0.9f), r = dice.Between(0.12f, 0.3f) * h * (1.25f - std::fabs(t - 0.5f));
        list.push_back({t * w, base - r * 0.6f - std::sin(t * kPi) * h * 0.22f + dice.Between(-6, 6), r});
    }
    c->Fill(Rectangle(0, 0, float(w), float(h)), [=](float x, float y) {
        // The puffs' round edges are warped by noise, so that they heap and tear like vapour.
        const float wx = x + 22 * (Fractal(x / 40, y / 40, seed + 1, 3) - 0.5f);
        const float wy = y + 16 * (Fractal(x / 40, y / 40, seed + 2, 3) - 0.5f);
        float d = 0;
        // The nearest puff wins: 1 at its centre, 0 at its rim.
        for (const Puff& p : list) d = std::max(d, 1 - std::hypot(wx - p.x, (wy - p.y) * 1.2f) / p.r);
        if (d <= 0) return Rgba();
        const float n = Fractal(x / 14, y / 14, seed, 4);
        // Puffs reach below the base line, and this fade cuts them off there to leave a flat
        // underside.
        float density = Clamp01((d + 0.3f * (n - 0.5f)) * 3.0f) * (1 - Smooth01(base - 4, base + 10, y));
        // Fades 30 pixels at either side, so that a puff reaching past the picture shows no hard
        // edge.
        density *= Smooth01(0, 30, x) * Smooth01(0, 30, w - x);
        if (density <= 0) return Rgba();
        // Light begins at d = 0.125, which keeps the glow inside the cloud's rim.
        if (glow) return WithAlpha(lit, alpha * Clamp01(d * 1.6f - 0.2f) * density * (0.6f + 0.8f * n));
        const float light = Clamp01(1.15f - (y - (base - h * 0.6f)) / (h * 0.6f) + 0.5f * (n - 0.5f) - d * 0.3f);
        return WithAlpha(Mix(shade, lit, light), alpha * density);
    }, 0.001f);
    return c;
}

}  // namespace menupaint
