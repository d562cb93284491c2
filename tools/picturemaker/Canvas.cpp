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

Canvas::Canvas(int width, int height, Rgba fill)
    : _width(width), _height(height), _pixels(size_t(width) * height, fill) {}

void Canvas::Fill(const Inside& inside, const Rgba& colour) {
    Fill(inside, [colour](float, float) { return colour; });
}

void Canvas::Fill(const Inside& inside, const Paint& paint) {
    constexpr int kSamples = 4;
    int x0 = std::max(0, int(std::floor(inside.left))), x1 = std::min(_width, int(std::ceil(inside.right)));
    int y0 = std::max(0, int(std::floor(inside.top))), y1 = std::min(_height, int(std::ceil(inside.bottom)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    if (inside.test(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples)) ++hits;
                }
            }
            if (hits > 0) Blend(x, y, paint(x + 0.5f, y + 0.5f), float(hits) / (kSamples * kSamples));
        }
    }
}

void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
    Rgba& dst = _pixels[size_t(y) * _width + x];
    float a = colour.a * coverage;
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) {
        dst = Rgba();
        return;
    }
    dst.r = (colour.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (colour.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (colour.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
}

std::vector<std::uint8_t> Canvas::ToBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(_pixels.size() * 4);
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : _pixels) {
        bytes.push_back(byte(p.r));
        bytes.push_back(byte(p.g));
        bytes.push_back(byte(p.b));
        bytes.push_back(byte(p.a));
    }
    return bytes;
}

Canvas::Inside Polygon(const std::vector<float>& xy) {
    Canvas::Inside area{nullptr, 1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        area.left = std::min(area.left, xy[i]);
        area.right = std::max(area.right, xy[i]);
        area.top = std::min(area.top, xy[i + 1]);
        area.bottom = std::max(area.bottom, xy[i + 1]);
    }
    area.test = [xy](float x, float y) {
        bool in = false;
        size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    return area;
}

Canvas::Inside Circle(float cx, float cy, float radius) {
    return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; },
            cx - radius, cy - radius, cx + radius, cy + radius};
}

Canvas::Inside RoundRect(float left, float top, float width, float height, float radius) {
    return {[=](float x, float y) {
                if (x < left || y < top || x > left + width || y > top + height) return false;
                float nx = std::clamp(x, left + radius, left + width - radius);
                float ny = std::clamp(y, top + radius, top + height - radius);
                return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= radius * radius;
            },
            left, top, left + width, top + height};
}

Canvas::Inside Everywhere() {
    return {[](float, float) { return true; }, -1e9f, -1e9f, 1e9f, 1e9f};
}

Canvas::Inside Ring(const Canvas::Inside& outer, const Canvas::Inside& inner) {
    auto o = outer.test;
    auto i = inner.test;
    return {[o, i](float x, float y) { return o(x, y) && !i(x, y); }, outer.left, outer.top, outer.right, outer.bottom};
}
