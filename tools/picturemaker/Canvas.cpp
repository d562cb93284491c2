/*
 * Turns signed-distance shapes into antialiased pixels. Both Fill overloads end in one loop that
 * clips the shape's box to the canvas, turns each pixel centre's distance into coverage, and has
 * Blend lay the paint over what is there. Later fills therefore cover earlier ones, and call order
 * is the stacking order.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

Rgba Hex(std::uint32_t rrggbb, float alpha) {
    return Rgba{((rrggbb >> 16) & 0xFF) / 255.0f, ((rrggbb >> 8) & 0xFF) / 255.0f, (rrggbb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Scaled(const Rgba& colour, float factor) {
    return Rgba{std::min(1.0f, colour.r * factor), std::min(1.0f, colour.g * factor), std::min(1.0f, colour.b * factor),
                colour.a};
}

Rgba WithAlpha(const Rgba& colour, float alpha) { return Rgba{colour.r, colour.g, colour.b, alpha}; }

Canvas::Canvas(int width, int height, Rgba fill)
    : _width(width), _height(height), _pixels(size_t(width) * height, fill) {}

void Canvas::Fill(const Shape& shape, const Rgba& colour, float softness) {
    Fill(shape, [colour](float, float) { return colour; }, softness);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    // Coverage divides by softness, so zero or less is raised to a tiny width that gives a hard
    // edge.
    softness = std::max(softness, 1e-3f);
    // Half of the fade lies outside the shape's box, so the box is widened by that much and a
    // pixel more; a shape wholly off the canvas leaves the loops empty.
    const float reach = softness * 0.5f + 1.0f;
    const int x0 = std::max(0, int(std::floor(shape.left - reach)));
    const int x1 = std::min(_width, int(std::ceil(shape.right + reach)));
    const int y0 = std::max(0, int(std::floor(shape.top - reach)));
    const int y1 = std::min(_height, int(std::ceil(shape.bottom + reach)));
    // Tiles far outside the shape are skipped on one look at their middle: a
    // distance changes no faster than the point moves, so nothing in a tile can
    // be nearer the edge than the middle's distance less half the tile's
    // diagonal (with room to spare for the estimated distances).
    constexpr int kTile = 8;
    // With softness 1 this is about 8.5 + 0.5 = 9 pixels, against a true half diagonal of about
    // 5.7.
    const float skipBeyond = 1.5f * kTile * 0.7072f + softness * 0.5f;
    for (int ty = y0; ty < y1; ty += kTile) {
        for (int tx = x0; tx < x1; tx += kTile) {
            const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            if (shape.distance((tx + ex) * 0.5f, (ty + ey) * 0.5f) > skipBeyond) continue;
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // With softness 4, a distance of -2 gives full coverage, 0 gives half and 2
                    // gives none.
                    const float coverage = std::clamp(0.5f - shape.distance(px, py) / softness, 0.0f, 1.0f);
                    if (coverage > 0.0f) Blend(x, y, paint(px, py), coverage);
                }
            }
        }
    }
}

// There is no bounds check here: Fill's clipping keeps x and y on the canvas.
void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
    Rgba& dst = _pixels[size_t(y) * _width + x];
    const float a = std::clamp(colour.a, 0.0f, 1.0f) * coverage;
    const float outA = a + dst.a * (1 - a);
    // Nothing visible on either side: clearing the pixel avoids dividing by zero below.
    if (outA <= 0) {
        dst = Rgba();
        return;
    }
    // Straight alpha needs each colour weighted by its own alpha, then divided by the total:
    // half-opaque paint over a half-opaque pixel gives alpha 0.75, two thirds of the colour from
    // the paint.
    dst.r = (colour.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (colour.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (colour.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
}

std::vector<std::uint8_t> Canvas::ToBytes() const {
    std::vector<std::uint8_t> bytes(_pixels.size() * 4);
    // Adding 0.5 rounds to nearest, so 0.5 becomes 128.
    auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::uint8_t* out = bytes.data();
    for (const Rgba& p : _pixels) {
        *out++ = byte(p.r);
        *out++ = byte(p.g);
        *out++ = byte(p.b);
        *out++ = byte(p.a);
    }
    return bytes;
}
