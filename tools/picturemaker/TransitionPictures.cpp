#include "TransitionPictures.h"

#include <cmath>

#include "Materials.h"
#include "Shapes.h"

namespace {

const float kPi = 3.14159265f;

// Wood bent round a centre: the grain runs along the circles. The noise is
// taken on circles, so the grain closes on itself without a seam.
Canvas::Paint CircularWood(float cx, float cy, int seed, float lightness) {
    return [=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        const float angle = std::atan2(y - cy, x - cx);
        const float u = std::cos(angle), v = std::sin(angle);
        const float warp = Fractal(u * 2.5f + 7, v * 2.5f + r / 14.0f, seed, 2) * 6.0f;
        const float grain = 0.5f + 0.5f * std::sin((r + warp) * 1.3f);
        const float streak = Noise(u * 9.0f + r / 2.0f, v * 9.0f + 3, seed + 3);
        const float t = std::clamp(0.25f + 0.45f * grain * streak + 0.3f * streak, 0.0f, 1.0f);
        return Scaled(Mix(Hex(palette::kWoodDark), Hex(palette::kWoodLight), t), lightness);
    };
}

// n small shapes evenly round a centre, the first straight up.
void AroundCentre(float cx, float cy, float radius, int n, float phase,
                  const std::function<void(float x, float y, float angle)>& paint) {
    for (int i = 0; i < n; ++i) {
        const float angle = phase + i * 2 * kPi / n;
        paint(cx + radius * std::sin(angle), cy - radius * std::cos(angle), angle);
    }
}

// A diamond pointing away from the centre.
std::vector<float> Diamond(float x, float y, float angle, float length, float width) {
    return Turned({x, y - length, x + width, y, x, y + length, x - width, y}, x, y, angle);
}

// A gilded band between two radii, with a dark line on each side.
void GoldBand(Canvas& c, float cx, float cy, float inner, float outer, float brightness = 1.0f) {
    c.Fill(Ring(Circle(cx, cy, outer), Circle(cx, cy, inner)), GoldAround(cx, cy, brightness));
    c.Fill(Outline(Circle(cx, cy, outer - 0.5f), 0.6f), Hex(palette::kWoodDark, 0.8f));
    c.Fill(Outline(Circle(cx, cy, inner + 0.5f), 0.6f), Hex(palette::kWoodDark, 0.8f));
    c.Fill(Outline(Circle(cx, cy, (inner + outer) * 0.5f), 0.5f), Hex(palette::kGoldLight, 0.55f));
}

// An eight-pointed star of gold with a jewel in its middle.
void Star(Canvas& c, float cx, float cy, float radius, std::uint32_t jewel) {
    for (int layer = 0; layer < 2; ++layer) {
        const float phase = layer * kPi / 4;
        const float length = radius * (layer ? 0.7f : 1.0f);
        std::vector<float> star;
        for (int i = 0; i < 8; ++i) {
            const float a = phase + i * kPi / 4;
            const float b = a + kPi / 8;
            star.insert(star.end(), {cx + length * std::sin(a), cy - length * std::cos(a),
                                     cx + length * 0.28f * std::sin(b), cy - length * 0.28f * std::cos(b)});
        }
        c.Fill(Grown(Polygon(star), 1.2f), Hex(palette::kWoodDark, 0.9f));
        c.Fill(Polygon(star), GoldAround(cx, cy, layer ? 0.85f : 1.05f));
    }
    const float gem = radius * 0.22f;
    c.Fill(Circle(cx, cy, gem + 3), GoldAround(cx, cy, 1.1f));
    c.Fill(Circle(cx, cy, gem), Radial(cx - gem * 0.35f, cy - gem * 0.35f, gem * 1.4f, Scaled(Hex(jewel), 1.8f),
                                         Scaled(Hex(jewel), 0.45f)));
    c.Fill(Circle(cx - gem * 0.35f, cy - gem * 0.4f, gem * 0.25f), Hex(0xFFFFFF, 0.7f), 2.0f);
}

// The soft darkening of a screen-sized picture towards its edges.
void Vignette(Canvas& c, float strength) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Fill(Everywhere(), [=](float x, float y) {
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        return Hex(0x000000, strength * std::clamp(dx * dx * 0.6f + dy * dy * 0.6f, 0.0f, 1.0f));
    });
}

// A thin gilded line along a rounded rectangle, with a dark groove beside it.
void GoldFrameLine(Canvas& c, float inset, float insetY, float radius, float halfWidth) {
    const Shape frame = RoundRect(inset, insetY, c.Width() - 2 * inset, c.Height() - 2 * insetY, radius);
    c.Fill(Outline(frame, halfWidth + 1.2f), Hex(0x000000, 0.45f), 2.0f);
    c.Fill(Outline(frame, halfWidth), Gold(insetY - halfWidth, c.Height() - insetY + halfWidth));
}

// A rosette: petals round a stud.
void Rosette(Canvas& c, float x, float y, float radius) {
    c.Fill(Circle(x, y, radius + 3), Hex(0x000000, 0.35f), 5.0f);
    AroundCentre(x, y, radius * 0.55f, 8, kPi / 8, [&](float px, float py, float angle) {
        c.Fill(Grown(Polygon(Diamond(px, py, angle, radius * 0.5f, radius * 0.2f)), 1.0f), Hex(palette::kWoodDark));
        c.Fill(Polygon(Diamond(px, py, angle, radius * 0.5f, radius * 0.2f)), GoldAround(x, y));
    });
    c.Fill(Circle(x, y, radius * 0.3f + 1), Hex(palette::kWoodDark));
    c.Fill(Circle(x, y, radius * 0.3f), GoldAround(x, y, 1.1f));
}

}  // namespace

std::unique_ptr<Canvas> CrossBackground() {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), Masonry(21, 100, 50));
    Vignette(*c, 0.45f);
    // The edge the frame closes to: a shadowed step, a gilded bead
    // and studs, so that the closing frame reads as a door of stone round the rings.
    const Shape hole = Rectangle(175, 125, 450, 350);
    c->Fill(Grown(hole, 14), Hex(0x000000, 0.5f), 14.0f);
    c->Fill(Outline(Grown(hole, 6), 2.2f), Gold(115, 485));
    c->Fill(Outline(Grown(hole, 12), 0.8f), Hex(palette::kGoldDark, 0.7f));
    for (int i = 0; i <= 12; ++i) {
        const float x = 169 + i * (462.0f / 12);
        for (float y : {119.0f, 481.0f}) c->Fill(Circle(x, y, 3.2f), GoldAround(x, y, 1.1f));
    }
    for (int i = 1; i < 8; ++i) {
        const float y = 119 + i * (362.0f / 8);
        for (float x : {169.0f, 631.0f}) c->Fill(Circle(x, y, 3.2f), GoldAround(x, y, 1.1f));
    }
    // Between the outer edge and the hole, a second gilded line and rosettes in the corners.
    GoldFrameLine(*c, 14, 14, 10, 1.6f);
    GoldFrameLine(*c, 22, 22, 6, 0.7f);
    for (float x : {60.0f, 740.0f}) {
        for (float y : {60.0f, 540.0f}) Rosette(*c, x, y, 22);
    }
    for (float x : {169.0f, 631.0f}) {
        for (float y : {119.0f, 481.0f}) Rosette(*c, x, y, 12);
    }
    return c;
}

std::unique_ptr<Canvas> CrossBigRing() {
    // 316 pixels of radius: at rest in the middle of the screen the ring reaches
    // past the corners of the 450 x 350 hole the frame leaves (285 away).
    auto c = std::make_unique<Canvas>(640, 640);
    const float cx = 320, cy = 320, outer = 315, inner = 150;
    const Shape band = Ring(Circle(cx, cy, outer), Circle(cx, cy, inner));
    c->Fill(band, CircularWood(cx, cy, 31, 1.0f));
    // Darker towards both rims, so that the band looks sunk between them.
    c->Fill(band, [=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        const float nearOuter = std::clamp((r - 270) / 30, 0.0f, 1.0f);
        const float nearInner = std::clamp((200 - r) / 30, 0.0f, 1.0f);
        return Hex(0x000000, 0.45f * (nearOuter * nearOuter + nearInner * nearInner));
    });
    GoldBand(*c, cx, cy, 298, outer);
    GoldBand(*c, cx, cy, inner, 168);
    c->Fill(Outline(Circle(cx, cy, 262), 1.2f), GoldAround(cx, cy));
    c->Fill(Outline(Circle(cx, cy, 204), 1.2f), GoldAround(cx, cy));
    // Studs in the outer rim and, between the two lines, long and short
    // diamonds that show the ring turning.
    AroundCentre(cx, cy, 306.5f, 36, 0, [&](float x, float y, float) {
        c->Fill(Circle(x + 0.8f, y + 0.8f, 3.6f), Hex(palette::kWoodDark, 0.8f));
        c->Fill(Circle(x, y, 3.2f), GoldAround(x, y, 1.15f));
    });
    AroundCentre(cx, cy, 233, 24, 0, [&](float x, float y, float angle) {
        const bool big = std::lround(angle / (2 * kPi / 24)) % 2 == 0;
        const std::vector<float> d = Diamond(x, y, angle, big ? 24.0f : 12.0f, big ? 8.0f : 5.0f);
        c->Fill(Grown(Polygon(d), 2.0f), Hex(0x000000, 0.5f), 3.0f);
        c->Fill(Polygon(d), GoldAround(x, y, big ? 1.05f : 0.9f));
    });
    AroundCentre(cx, cy, 185, 48, 0, [&](float x, float y, float) {
        c->Fill(Circle(x, y, 2.2f), Hex(palette::kGoldDark, 0.85f));
    });
    AroundCentre(cx, cy, 281, 48, kPi / 48, [&](float x, float y, float) {
        c->Fill(Circle(x, y, 2.2f), Hex(palette::kGoldDark, 0.85f));
    });
    return c;
}

std::unique_ptr<Canvas> CrossMiddleDisc() {
    // Drawn 5 units below the ring's centre, its 168 of radius still closes the ring's 150.
    auto c = std::make_unique<Canvas>(340, 340);
    const float cx = 170, cy = 170;
    c->Fill(Circle(cx, cy, 167), CircularWood(cx, cy, 37, 0.8f));
    c->Fill(Circle(cx, cy, 167), Radial(cx, cy, 167, Hex(0x000000, 0.0f), Hex(0x000000, 0.45f)));
    GoldBand(*c, cx, cy, 154, 167);
    c->Fill(Outline(Circle(cx, cy, 140), 1.0f), GoldAround(cx, cy));
    AroundCentre(cx, cy, 146.5f, 32, 0, [&](float x, float y, float) {
        c->Fill(Circle(x, y, 2.3f), GoldAround(x, y, 1.1f));
    });
    Star(*c, cx, cy, 128, 0x9A1E1E);
    return c;
}

std::unique_ptr<Canvas> StartCrossBackground() {
    // The rings rest at (402, 240) of the screen: (402, 360) of the picture.
    const float cx = 402, cy = 360;
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), Masonry(47, 120, 60));
    // Warm light round the rings and a sunburst carved into the stone.
    c->Fill(Everywhere(), Radial(cx, cy, 420, Hex(0xF3B45A, 0.55f), Hex(0xF3B45A, 0.0f)));
    AroundCentre(cx, cy, 0, 32, 0, [&](float, float, float angle) {
        const float spread = 0.035f, length = 700;
        const std::vector<float> ray = {cx + 180 * std::sin(angle - spread), cy - 180 * std::cos(angle - spread),
                                        cx + length * std::sin(angle), cy - length * std::cos(angle),
                                        cx + 180 * std::sin(angle + spread), cy - 180 * std::cos(angle + spread)};
        c->Fill(Polygon(ray), Radial(cx, cy, 520, Hex(palette::kGoldLight, 0.22f), Hex(palette::kGoldLight, 0.0f)));
    });
    Vignette(*c, 0.6f);
    // The round seat the rings lie in.
    c->Fill(Circle(cx + 4, cy + 6, 176), Hex(0x000000, 0.5f), 16.0f);
    c->Fill(Circle(cx, cy, 170), CircularWood(cx, cy, 53, 0.7f));
    GoldBand(*c, cx, cy, 158, 170);
    c->Fill(Outline(Circle(cx, cy, 186), 1.4f), GoldAround(cx, cy));
    AroundCentre(cx, cy, 194, 16, 0, [&](float x, float y, float angle) {
        c->Fill(Polygon(Diamond(x, y, angle, 8, 3.5f)), GoldAround(cx, cy, 1.05f));
    });
    GoldFrameLine(*c, 16, 16, 12, 2.0f);
    GoldFrameLine(*c, 26, 26, 6, 0.8f);
    for (float x : {64.0f, 736.0f}) {
        for (float y : {64.0f, 536.0f}) Rosette(*c, x, y, 26);
    }
    return c;
}

std::unique_ptr<Canvas> StartCrossBigRing() {
    // Solid to 128 of radius: at rest it covers the 100 x 100 hole the frame
    // leaves round (400, 300), 122 away from the ring's centre at its farthest.
    auto c = std::make_unique<Canvas>(300, 300);
    const float cx = 150, cy = 150;
    AroundCentre(cx, cy, 0, 24, kPi / 24, [&](float, float, float angle) {
        const float spread = 0.09f;
        const std::vector<float> ray = {cx + 120 * std::sin(angle - spread), cy - 120 * std::cos(angle - spread),
                                        cx + 146 * std::sin(angle), cy - 146 * std::cos(angle),
                                        cx + 120 * std::sin(angle + spread), cy - 120 * std::cos(angle + spread)};
        c->Fill(Grown(Polygon(ray), 1.0f), Hex(palette::kWoodDark));
        c->Fill(Polygon(ray), GoldAround(cx, cy, 1.05f));
    });
    c->Fill(Ring(Circle(cx, cy, 130), Circle(cx, cy, 70)), CircularWood(cx, cy, 61, 1.1f));
    GoldBand(*c, cx, cy, 118, 130);
    GoldBand(*c, cx, cy, 70, 80);
    AroundCentre(cx, cy, 99, 12, 0, [&](float x, float y, float angle) {
        const std::vector<float> d = Diamond(x, y, angle, 12, 5);
        c->Fill(Grown(Polygon(d), 1.5f), Hex(0x000000, 0.5f), 2.0f);
        c->Fill(Polygon(d), GoldAround(x, y));
    });
    return c;
}

std::unique_ptr<Canvas> StartCrossMiddleDisc() {
    // 78 of radius closes the big ring's 70 from 2 units aside.
    auto c = std::make_unique<Canvas>(160, 160);
    const float cx = 80, cy = 80;
    c->Fill(Circle(cx, cy, 78), GoldAround(cx, cy));
    c->Fill(Outline(Circle(cx, cy, 77.5f), 0.6f), Hex(palette::kWoodDark, 0.8f));
    c->Fill(Circle(cx, cy, 68), Hex(palette::kWoodDark));
    // A cut jewel: facets lit from the upper left.
    const int facets = 12;
    for (int i = 0; i < facets; ++i) {
        const float a = i * 2 * kPi / facets, b = (i + 1) * 2 * kPi / facets;
        const float light = 0.55f + 0.45f * std::cos((a + b) / 2 + 2.356f + kPi / 2);
        const std::vector<float> facet = {cx + 66 * std::sin(a), cy - 66 * std::cos(a), cx + 66 * std::sin(b),
                                          cy - 66 * std::cos(b), cx + 34 * std::sin(b), cy - 34 * std::cos(b),
                                          cx + 34 * std::sin(a), cy - 34 * std::cos(a)};
        c->Fill(Polygon(facet), Scaled(Hex(0x1F6F8B), 0.6f + 0.9f * light));
    }
    c->Fill(Circle(cx, cy, 34), Radial(cx - 10, cy - 10, 44, Hex(0x7FD3E8), Hex(0x10485C)));
    c->Fill(Circle(cx - 12, cy - 14, 9), Hex(0xFFFFFF, 0.6f), 6.0f);
    return c;
}
