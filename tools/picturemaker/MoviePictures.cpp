/*
 * Paints five small pictures in code, one per function, sharing no state between them. Each
 * function makes its own canvas, lays fills on it from back to front and hands ownership to the
 * caller, so the order of the fills decides what covers what. Sky, sun glow and sparkle compute a
 * colour per point, while the frame and the gulls are built from shapes.
 */
#include "MoviePictures.h"

#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Shapes.h"

// Dusk over the sea: deep blue above, warm at the horizon, stars, far hills and the water.
std::unique_ptr<Canvas> MovieSky() {
    auto c = std::make_unique<Canvas>(600, 440);
    const float horizon = 300.0f;
    c->Fill(Everywhere(), [=](float x, float y) {
        if (y < horizon) {
            // The power keeps the warmth low: halfway down, at y = 150, only about 0.22 of the
            // orange is mixed in.
            Rgba sky = Mix(Hex(0x0B1230), Hex(0xD8804A), std::pow(y / horizon, 2.2f));
            // Stars only where the sky is still dark.
            const float star = Noise(x / 2.1f, y / 2.1f, 31);
            // Noise above 0.93 is stretched to a strength from 0, so 0.965 gives a half-bright
            // star and the edges stay soft.
            if (star > 0.93f && y < horizon * 0.6f) sky = Mix(sky, Hex(0xFFF6E0), (star - 0.93f) / 0.07f);
            return sky;
        }
        const float depth = (y - horizon) / (440.0f - horizon);
        const float ripple = 0.5f + 0.5f * std::sin(x * 0.05f + depth * 40.0f) * std::sin(depth * 90.0f);
        return Mix(Mix(Hex(0x6A4A5A), Hex(0x141C34), depth), Hex(0xE0A070), 0.12f * ripple * (1.0f - depth));
    });
    // Both hill ranges stand on the horizon line, leaving open sea between x = 330 and 380.
    c->Fill(Polygon({0, horizon, 0, 270, 90, 254, 170, 276, 260, 260, 330, horizon}), Hex(0x2A1C30));
    c->Fill(Polygon({380, horizon, 460, 266, 530, 258, 600, 272, 600, horizon}), Hex(0x30203A));
    return c;
}

// A sun with eight soft rays, so that its turning shows.
std::unique_ptr<Canvas> MovieSun() {
    auto c = std::make_unique<Canvas>(128, 128);
    c->Fill(Circle(64, 64, 62), [](float x, float y) {
        const float d = std::hypot(x - 64, y - 64) / 62.0f;
        const float a = std::atan2(y - 64, x - 64);
        const float ray = std::pow(std::max(0.0f, std::cos(a * 4.0f)), 6.0f) * (1.0f - d);
        Rgba glow = Hex(0xFFD070);
        // Both terms fall to zero at the circle's rim, so the glow ends without an edge. Near the
        // centre they can add up to 1.35, hence the clamp.
        glow.a = std::clamp(0.55f * (1.0f - d) * (1.0f - d) + 0.8f * ray, 0.0f, 1.0f);
        return glow;
    });
    c->Fill(Circle(64, 64, 24), Radial(58, 58, 30, Hex(0xFFFCE8), Hex(0xFFB040)));
    return c;
}

// Gilded moulding, 16 wide, around a 320 x 240 opening that stays clear.
std::unique_ptr<Canvas> MovieFrame() {
    auto c = std::make_unique<Canvas>(352, 272);
    const Shape outer = RoundRect(0, 0, 352, 272, 10);
    // Size, margin and opening are tied: 16 + 320 + 16 = 352 and 16 + 240 + 16 = 272. Change them
    // together.
    const Shape opening = Rectangle(16, 16, 320, 240);
    c->Fill(Ring(outer, opening), Gold(0, 272));
    c->Fill(Outline(RoundRect(5, 5, 342, 262, 7), 1.2f), Hex(palette::kGoldDeep));
    c->Fill(Outline(Rectangle(15, 15, 322, 242), 1.0f), Hex(palette::kWoodDark));
    return c;
}

// A gull from the side in four beats of its wings: up, level, down, level.
std::unique_ptr<Canvas> MovieGulls() {
    auto c = std::make_unique<Canvas>(128, 64);
    const float lifts[] = {-11.0f, -2.0f, 9.0f, -2.0f};
    for (int n = 0; n < 4; ++n) {
        // Integer division picks the row: n = 3 lands at (64, 32).
        const float left = 64.0f * (n % 2), top = 32.0f * (n / 2);
        const float cx = left + 32, cy = top + 18, lift = lifts[n];
        const Rgba wing = Hex(0xF2EEE6), edge = Hex(0x3A3440);
        for (float side : {-1.0f, 1.0f}) {
            // Negative lift raises the wing, as y grows downwards. Tips reach 26 either side of
            // the middle, inside the 64-wide cell; a longer wing would spill into the neighbouring
            // frame.
            const std::vector<float> line = {cx, cy, cx + side * 12, cy + lift * 0.6f - 2, cx + side * 26, cy + lift};
            // The wider dark stroke goes first, so a rim shows around the pale one.
            c->Fill(Stroke(line, 3.4f, 1.2f), edge);
            c->Fill(Stroke(line, 2.4f, 0.6f), wing);
        }
        c->Fill(Ellipse(cx, cy + 1, 7, 3.2f), wing);
        c->Fill(Circle(cx + 6, cy - 0.5f, 2.2f), wing);
        c->Fill(Polygon({cx + 8, cy - 1, cx + 11, cy, cx + 8, cy + 0.6f}), Hex(0xE0A030));
    }
    return c;
}

// A four-pointed glint on a soft halo.
std::unique_ptr<Canvas> MovieSparkle() {
    auto c = std::make_unique<Canvas>(32, 32);
    c->Fill(Everywhere(), [](float x, float y) {
        const float dx = std::fabs(x - 16) / 16.0f, dy = std::fabs(y - 16) / 16.0f;
        const float halo = std::max(0.0f, 1.0f - std::hypot(dx, dy));
        // Each arm thins out 1/7 of the way from its axis, about 2.3 pixels, and fades towards its
        // tip.
        const float cross = std::max(0.0f, 1.0f - dx * 7.0f) * (1.0f - dy) + std::max(0.0f, 1.0f - dy * 7.0f) * (1.0f - dx);
        Rgba light = Hex(0xFFF8E0);
        light.a = std::clamp(0.6f * halo * halo + 0.9f * cross, 0.0f, 1.0f);
        return light;
    });
    return c;
}
