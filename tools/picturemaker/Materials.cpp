/*
 * Makes colour fills from repeatable noise and arithmetic on a pixel's position. Hash gives each
 * lattice point a fixed value, Noise blends the four around a point, and Fractal stacks Noise at
 * finer scales. Parchment, Wood and Masonry turn that into a weight between two palette colours,
 * while the gold fills take theirs mainly from where the pixel lies. The returned paints hold
 * copies of their parameters and share no changing state, so the order of calls doesn't matter.
 */
#include "Materials.h"

#include <algorithm>
#include <cmath>

namespace {

float Hash(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result runs from 0 to 1, both included.
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float Noise(float x, float y, int seed) {
    // Floor, not truncation, keeps the fraction in 0..1 left of zero too: x = -0.25 gives cell -1
    // and fraction 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * tx;
    const float bottom = Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

float Fractal(float x, float y, int seed, int octaves) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + i * 101) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    // Dividing by the weights' sum (1.75 for three octaves) keeps the result in 0..1; octaves must
    // be at least 1, or this is 0/0.
    return sum / total;
}

Canvas::Paint Vertical(float top, float bottom, Rgba from, Rgba to) {
    return [=](float, float y) { return Mix(from, to, (y - top) / (bottom - top)); };
}

Canvas::Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - cx, y - cy) / radius); };
}

Canvas::Paint Parchment(int seed, float darkness) {
    return [=](float x, float y) {
        const float blotch = Fractal(x / 38.0f, y / 38.0f, seed, 3);
        const float fibre = Noise(x / 1.5f, y / 9.0f, seed + 7);
        // With darkness 0 the sum stays within 0.09..0.91, so the clamp only acts when darkness
        // pushes it out.
        const float t = std::clamp(0.15f + 0.7f * blotch + 0.12f * (fibre - 0.5f) + darkness, 0.0f, 1.0f);
        return Mix(Hex(palette::kParchmentLight), Hex(palette::kParchmentDark), t);
    };
}

Canvas::Paint Wood(int seed, bool alongX, float lightness) {
    return [=](float x, float y) {
        const float along = alongX ? x : y, across = alongX ? y : x;
        const float warp = Fractal(along / 60.0f, across / 14.0f, seed, 2) * 6.0f;
        // Rings repeat about every 4.8 pixels across the grain; warp shifts them by up to 6 so
        // that they waver.
        const float grain = 0.5f + 0.5f * std::sin((across + warp) * 1.3f);
        const float streak = Noise(along / 25.0f, across / 2.0f, seed + 3);
        const float t = std::clamp(0.25f + 0.45f * grain * streak + 0.3f * streak, 0.0f, 1.0f);
        return Scaled(Mix(Hex(palette::kWoodDark), Hex(palette::kWoodLight), t), lightness);
    };
}

Canvas::Paint Masonry(int seed, float blockWidth, float blockHeight) {
    return [=](float x, float y) {
        const int row = int(std::floor(y / blockHeight));
        // An odd row above zero gives -1 here, which still counts as true, so the half-block
        // offset carries on there.
        const float shifted = x + (row % 2 ? blockWidth * 0.5f : 0.0f);
        const int column = int(std::floor(shifted / blockWidth));
        const float bx = shifted - column * blockWidth, by = y - row * blockHeight;
        // Each block its own shade, with grain and a darker joint around it.
        const float shade = 0.35f + 0.3f * Noise(column * 3.1f + 0.5f, row * 5.7f + 0.5f, seed);
        const float grain = Fractal(x / 9.0f, y / 9.0f, seed + 11, 3);
        const float edge = std::min(std::min(bx, blockWidth - bx), std::min(by, blockHeight - by));
        // 0 within a pixel of the block's side, 1 from 4 pixels inwards; at 2.5 it is 0.5, which
        // scales the shade by 0.675.
        const float joint = std::clamp((edge - 1.0f) / 3.0f, 0.0f, 1.0f);
        const float bevel = by < 4 ? 0.12f * (1 - by / 4) : 0.0f;  // light catches the upper edge
        const float t = std::clamp((shade + 0.35f * (grain - 0.5f) + bevel) * (0.35f + 0.65f * joint), 0.0f, 1.0f);
        return Mix(Hex(palette::kWoodDark), Hex(palette::kWoodLight), t);
    };
}

Canvas::Paint Gold(float top, float bottom, float brightness) {
    return [=](float x, float y) {
        // The minimum height avoids dividing by zero when top and bottom coincide.
        const float t = std::clamp((y - top) / std::max(bottom - top, 1e-3f), 0.0f, 1.0f);
        // Light at the top third, a sheen band, then the deep side.
        Rgba c = t < 0.35f ? Mix(Hex(palette::kGoldLight), Hex(palette::kGoldDark), t / 0.35f)
                           : Mix(Hex(palette::kGoldDark), Hex(palette::kGoldDeep), (t - 0.35f) / 0.65f);
        const float sheen = std::exp(-std::pow((t - 0.22f) / 0.08f, 2.0f)) * 0.25f;
        c = Mix(c, Hex(0xFFF4C8), sheen);
        return Scaled(c, brightness * (0.96f + 0.08f * Noise(x / 3.0f, y / 3.0f, 5)));
    };
}

Canvas::Paint GoldAround(float cx, float cy, float brightness) {
    return [=](float x, float y) {
        const float angle = std::atan2(y - cy, x - cx);
        // Brightest towards the upper left (-135 degrees), deepest opposite.
        const float light = 0.5f + 0.5f * std::cos(angle + 2.356f);
        Rgba c = Mix(Hex(palette::kGoldDeep), Hex(palette::kGoldDark), std::clamp(light * 1.6f, 0.0f, 1.0f));
        // The highlight starts at light 0.6 and is full at 1; straight above the centre light is
        // about 0.85, giving a weight near 0.63.
        c = Mix(c, Hex(palette::kGoldLight), std::clamp((light - 0.6f) * 2.5f, 0.0f, 1.0f));
        return Scaled(c, brightness);
    };
}
