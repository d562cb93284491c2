#include "EffectPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;
constexpr float kPi = 3.14159265f;

Rgba White(float alpha) { return WithAlpha(Hex(0xFFFFFF), std::clamp(alpha, 0.0f, 1.0f)); }

float Distance(float x, float y, float cx, float cy) { return std::hypot(x - cx, y - cy); }

// A soft round spot: full in the middle, gone at the rim, without a hard edge.
Picture SoftDot(int size) {
    const float r = size / 2.0f;
    return Painted(size, size, [r](float x, float y) {
        const float d = std::min(1.0f, Distance(x, y, r, r) / r);
        return White((1 - d) * (1 - d) * (1 + 2 * d));
    });
}

// A four-rayed star with a bright core: glints and sparkles.
Picture Spark() {
    return Painted(32, 32, [](float x, float y) {
        const float dx = std::fabs(x - 16), dy = std::fabs(y - 16);
        const float core = std::max(0.0f, 1 - std::hypot(dx, dy) / 6.0f);
        const float rays = std::max(0.0f, 1 - dx / 16.0f) * std::exp(-dy * dy / 1.2f) +
                           std::max(0.0f, 1 - dy / 16.0f) * std::exp(-dx * dx / 1.2f);
        return White(core * core + 0.8f * rays);
    });
}

// A tongue of fire: round below, drawn up into a point, warm white fading out towards its rim.
Picture Flame() {
    return Painted(32, 32, [](float x, float y) {
        constexpr float kTip = 2.0f, kCentre = 21.0f, kRadius = 9.0f;
        float half = 0.0f;
        if (y >= kCentre) half = std::sqrt(std::max(0.0f, kRadius * kRadius - (y - kCentre) * (y - kCentre)));
        else if (y > kTip) half = kRadius * std::pow((y - kTip) / (kCentre - kTip), 1.3f);
        if (half <= 0.0f) return White(0);
        const float across = std::fabs(x - 16) / half;
        const float a = std::clamp(1 - across * across, 0.0f, 1.0f) * std::min(1.0f, (y - kTip) / 6.0f);
        return WithAlpha(Mix(Hex(0xFFF8E0), Hex(0xFFC860), across), a);
    });
}

// A puff of smoke: a soft disc broken up by noise.
Picture Smoke() {
    return Painted(64, 64, [](float x, float y) {
        const float d = std::min(1.0f, Distance(x, y, 32, 32) / 32.0f);
        const float cloud = Fractal(x / 10.0f, y / 10.0f, 41, 3);
        return WithAlpha(Hex(0xE8E8E8), std::clamp((1 - d) * (1 - d) * (0.4f + 1.2f * cloud), 0.0f, 1.0f));
    });
}

// A thin soft ring: a shock wave or a circle of light.
Picture ShockRing() {
    return Painted(64, 64, [](float x, float y) {
        const float d = Distance(x, y, 32, 32);
        return White(std::exp(-(d - 26) * (d - 26) / 6.0f));
    });
}

// A small drop, rounder below: the rain's splashes.
Picture Drop() {
    return Painted(16, 16, [](float x, float y) {
        const float body = std::max(0.0f, 1 - Distance(x, y, 8, 10) / 5.0f);
        const float tail = y < 10 ? std::max(0.0f, 1 - std::fabs(x - 8) / (0.5f + (y - 2) * 0.5f)) * (y - 2) / 8 : 0;
        return White(std::max(body, tail));
    });
}

// An angular chip of stone, lit on one side: what a burst chip breaks into.
Picture Shard() {
    auto c = std::make_unique<Canvas>(32, 32);
    c->Fill(Polygon({6, 10, 18, 4, 27, 14, 22, 27, 9, 24}), Vertical(4, 27, Hex(0xFFFFFF), Hex(0x9A9A9A)));
    c->Fill(Polygon({6, 10, 18, 4, 16, 14}), Hex(0xFFFFFF, 0.6f));
    return c;
}

// Four frames of a star turning and pulsing, side by side: a sprite sheet.
Picture Twinkle() {
    return Painted(128, 32, [](float x, float y) {
        const int frame = std::min(3, int(x / 32));
        const float cx = frame * 32 + 16.0f, cy = 16.0f;
        const float turn = frame * kPi / 8, size = 1.0f - 0.15f * std::fabs(frame - 1.5f);
        const float dx = x - cx, dy = y - cy;
        const float u = dx * std::cos(turn) + dy * std::sin(turn), v = -dx * std::sin(turn) + dy * std::cos(turn);
        const float reach = 15.0f * size;
        const float rays = std::max(0.0f, 1 - std::fabs(u) / reach) * std::exp(-v * v / 1.5f) +
                           std::max(0.0f, 1 - std::fabs(v) / reach) * std::exp(-u * u / 1.5f);
        const float core = std::max(0.0f, 1 - std::hypot(dx, dy) / (5.0f * size));
        return White(core + 0.9f * rays);
    });
}

// Streaks of falling rain: thin lines of varied length and strength that repeat across both edges,
// so that the picture tiles as it scrolls.
Picture RainStreaks() {
    constexpr int kW = 128, kH = 256;
    auto c = std::make_unique<Canvas>(kW, kH);
    std::uint32_t state = 0x5EA7u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 48; ++i) {
        const float x = next() * kW, top = next() * kH, length = 20 + next() * 60, strength = 0.15f + 0.45f * next();
        // Each streak again one picture further, so that its part past an edge comes back on the other.
        for (float ox : {-float(kW), 0.0f, float(kW)})
            for (float oy : {-float(kH), 0.0f, float(kH)})
                c->Fill(Stroke({x + ox, top + oy, x + ox, top + oy + length}, 0.4f, 0.6f),
                        Vertical(top + oy, top + oy + length, White(0.0f), White(strength)));
    }
    return c;
}

// One drop: a thin stroke, faint at its upper end, brightest where it falls.
Picture RainDrop() {
    return Painted(8, 64, [](float x, float y) {
        const float across = std::max(0.0f, 1 - std::fabs(x - 4) / 2.5f);
        return WithAlpha(Hex(0xDDE8FF), across * std::clamp(y / 64.0f, 0.0f, 1.0f));
    });
}

// The glow behind a letter: warm light fading to nothing.
Picture Light() {
    return Painted(64, 64, [](float x, float y) {
        const float d = std::min(1.0f, Distance(x, y, 32, 32) / 32.0f);
        return WithAlpha(Mix(Hex(0xFFFFF0), Hex(0xFFC060), d), (1 - d) * (1 - d));
    });
}

// The ribbon's band along u: a bright core line at v = 0.5 and pulses of light that repeat across
// the left and right edges, so that the picture tiles along the strip.
Picture Ribbon() {
    return Painted(128, 32, [](float x, float y) {
        const float across = std::fabs(y - 16) / 16.0f;
        const float core = std::exp(-across * across * 12.0f);
        const float pulse = 0.55f + 0.45f * std::cos(x / 128.0f * 2 * kPi * 2);
        return WithAlpha(Mix(Hex(0xFFFFFF), Hex(0xFFD070), across), std::clamp(core * pulse + 0.15f * (1 - across), 0.0f, 1.0f));
    });
}

}  // namespace

std::unique_ptr<Canvas> Painted(int w, int h, const std::function<Rgba(float x, float y)>& paint) {
    auto c = std::make_unique<Canvas>(w, h);
    c->Fill(Everywhere(), paint);
    return c;
}

static const std::map<std::string, std::function<Picture()>>& EffectPainters() {
    static const std::map<std::string, std::function<Picture()>> painters = {
        {"Particles/dot.png", [] { return SoftDot(32); }},
        {"Particles/glow.png", [] { return SoftDot(64); }},
        {"Particles/spark.png", Spark},
        {"Particles/flame.png", Flame},
        {"Particles/smoke.png", Smoke},
        {"Particles/ring.png", ShockRing},
        {"Particles/drop.png", Drop},
        {"Particles/shard.png", Shard},
        {"Particles/twinkle.png", Twinkle},
        {"rain2.png", RainStreaks},
        {"rain_drop.png", RainDrop},
        {"light.png", Light},
        {"ribbon.png", Ribbon},
    };
    return painters;
}

std::vector<std::string> EffectPictureNames() { return NamesOf(EffectPainters()); }

std::unique_ptr<Canvas> PaintEffectPicture(const std::string& name) {
    const auto& painters = EffectPainters();
    auto it = painters.find(name);
    return it == painters.end() ? nullptr : it->second();
}
