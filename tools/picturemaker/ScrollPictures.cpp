#include "ScrollPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Materials.h"
#include "Shapes.h"

namespace {

const int kRollWidth = 216;
const int kRollHeight = 64;
// The paper wound on each roll, in rows of its picture: the top roll sits a
// little higher so that the paper's curl shows beneath it.
const float kTopRollFrom = 10, kTopRollTo = 42;
const float kBottomRollFrom = 18, kBottomRollTo = 50;

float RollFrom(RollEnd end) { return end == RollEnd::Top ? kTopRollFrom : kBottomRollFrom; }
float RollTo(RollEnd end) { return end == RollEnd::Top ? kTopRollTo : kBottomRollTo; }

// Paper darkened towards the left and right edges, where it has aged.
Canvas::Paint AgedPaper(int seed, float width) {
    Canvas::Paint paper = Parchment(seed);
    return [=](float x, float y) {
        const float toEdge = std::min(x, width - x);
        return Mix(Hex(0x8A6A3A), paper(x, y), std::clamp(toEdge / 9.0f, 0.0f, 1.0f));
    };
}

}  // namespace

std::unique_ptr<Canvas> ScrollPaper() {
    const float w = 206, h = 256;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    // The sides wander a little, as torn paper does.
    const Canvas::Paint paper = AgedPaper(113, w);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float wander = 1.5f * Fractal(y / 14.0f, 0.5f, 3, 2);
        const float toEdge = std::min(x, w - x) - wander;
        return WithAlpha(paper(x, y), std::clamp(toEdge, 0.0f, 1.0f));
    });
    return c;
}

std::unique_ptr<Canvas> ScrollPaperEdge() {
    const float w = 202, h = 16;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    // Ridges that repeat every 16 rows over paper that is the same in every
    // row, so the strip can slide round without a seam.
    const Canvas::Paint paper = AgedPaper(127, w);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float ridge = 0.5f + 0.5f * std::sin(y / h * 2 * 3.14159265f * 2 + x * 0.02f);
        const Rgba base = paper(x, 8.0f);
        return Mix(Scaled(base, 0.82f), Scaled(base, 0.72f), ridge * 0.5f);
    });
    return c;
}

std::unique_ptr<Canvas> ScrollRoll(RollEnd end) {
    auto c = std::make_unique<Canvas>(kRollWidth, kRollHeight);
    const float from = RollFrom(end), to = RollTo(end);
    const float middle = (from + to) / 2, radius = (to - from) / 2;
    // The paper wound round the rod: round shading, lit from above, and the edge of the last turn.
    const Shape wound = RoundRect(8, from, kRollWidth - 16, to - from, 3);
    c->Fill(Grown(wound, 1), Hex(0x1A120A));
    const Canvas::Paint paper = AgedPaper(131, kRollWidth);
    c->Fill(wound, [=](float x, float y) {
        const float t = std::clamp((y - middle) / radius, -1.0f, 1.0f);
        const float light = 0.55f + 0.45f * std::sqrt(std::max(0.0f, 1 - t * t)) - 0.25f * std::max(t, 0.0f);
        return Scaled(paper(x, y), 0.55f + 0.6f * light);
    });
    const float seam = end == RollEnd::Top ? to - 6 : from + 6;
    c->Fill(Rectangle(10, seam, kRollWidth - 20, 1), Hex(0x5A3B22, 0.55f));
    // Gilded caps on the rod's ends.
    for (float x : {0.0f, float(kRollWidth - 12)}) {
        const Shape knob = RoundRect(x + 0.5f, from - 4, 11, to - from + 8, 4);
        c->Fill(Grown(knob, 0.8f), Hex(0x1A120A));
        c->Fill(knob, Gold(from - 4, to + 4));
        c->Fill(Rectangle(x + 3, from - 4, 5, to - from + 8), Hex(0x000000, 0.12f));
    }
    return c;
}

std::unique_ptr<Canvas> RollShade(RollEnd end) {
    auto c = std::make_unique<Canvas>(kRollWidth, kRollHeight);
    // The top shade is drawn 6 units above its roll and falls on the paper below
    // the roll; the bottom one 8 above, just over its roll.
    if (end == RollEnd::Top) {
        const float under = kTopRollTo + 6;  // the roll's lower edge in the shade's rows
        c->Fill(Rectangle(10, under - 2, kRollWidth - 20, 8),
                Vertical(under - 2, under + 8, Hex(0x000000, 0.45f), Hex(0x000000, 0.0f)), 3.0f);
    } else {
        const float over = kBottomRollFrom + 8;
        c->Fill(Rectangle(10, over - 8, kRollWidth - 20, 9),
                Vertical(over - 8, over + 1, Hex(0x000000, 0.0f), Hex(0x000000, 0.4f)), 3.0f);
    }
    return c;
}

std::unique_ptr<Canvas> ScrollPicture() {
    // The scroll starts its text a little above the picture's lower edge, so
    // the emblem stands on a clear band.
    auto c = std::make_unique<Canvas>(96, 128);
    const float cx = 48, cy = 48, r = 44;
    c->Fill(Circle(cx, cy, r), Hex(0x1A120A));
    const Shape view = Circle(cx, cy, r - 5);
    c->Fill(view, Vertical(cy - r, cy + 8, Hex(0x6A9AD0), Hex(0xF4D8A0)));
    c->Fill(Intersection(view, Circle(cx + 12, cy - 4, 9)), Hex(0xFFF0C0));
    c->Fill(Intersection(view, Polygon({0, 96, 0, 58, 30, 46, 58, 56, 96, 48, 96, 96})), Hex(0x5A7A3A));
    c->Fill(Intersection(view, Rectangle(0, 66, 96, 30)), Hex(0x2A6A9A));
    c->Fill(Intersection(view, Polygon({0, 96, 0, 72, 40, 66, 70, 76, 96, 70, 96, 96})), Hex(0x3A5A2A));
    c->Fill(Ring(Circle(cx, cy, r), Circle(cx, cy, r - 5)), GoldAround(cx, cy, 1.05f));
    c->Fill(Outline(Circle(cx, cy, r - 0.5f), 0.6f), Hex(0x1A120A));
    return c;
}

namespace {

// Parchment that meets itself at the bottom and the top: the fibres of the rows just past the end fade in.
Canvas::Paint SeamlessParchment(int seed, float height) {
    const Canvas::Paint paper = Parchment(seed);
    return [=](float x, float y) {
        const float t = y / height;
        return Mix(paper(x, y), paper(x, y - height), t);
    };
}

}  // namespace

std::unique_ptr<Canvas> CreditsPaper() {
    const float w = 512, h = 512;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    const Canvas::Paint paper = SeamlessParchment(211, h);
    c->Fill(Everywhere(), [=](float x, float y) {
        // Darker towards the sides, where the sheet has been handled.
        const float toEdge = std::min(x, w - x);
        const Rgba base = paper(x, y);
        return Mix(Scaled(base, 0.78f), base, std::clamp(toEdge / 40.0f, 0.0f, 1.0f));
    });
    return c;
}

std::unique_ptr<Canvas> CreditsPaperRolled() {
    const float w = 600, h = 64;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    const Canvas::Paint paper = AgedPaper(223, w);
    c->Fill(Everywhere(), [=](float x, float y) {
        // Two turns of paper per picture height, so the ends look wound as they turn.
        const float ridge = 0.5f + 0.5f * std::sin(y / h * 2 * 3.14159265f * 2 + x * 0.004f);
        const Rgba base = paper(x, 20.0f + 4.0f * std::sin(y / h * 2 * 3.14159265f));
        return Mix(Scaled(base, 0.95f), Scaled(base, 0.7f), ridge * 0.6f);
    });
    return c;
}

std::unique_ptr<Canvas> CreditsShade(RollEnd end) {
    if (end == RollEnd::Top) {
        // Under the top end, falling on the paper below it.
        auto c = std::make_unique<Canvas>(616, 40);
        c->Fill(Rectangle(6, 0, 604, 40), Vertical(0, 40, Hex(0x000000, 0.5f), Hex(0x000000, 0.0f)), 4.0f);
        return c;
    }
    // Over the bottom end, on the paper above it, and its shadow below.
    auto c = std::make_unique<Canvas>(632, 76);
    c->Fill(Rectangle(10, 0, 612, 34), Vertical(0, 34, Hex(0x000000, 0.0f), Hex(0x000000, 0.45f)), 4.0f);
    c->Fill(Rectangle(14, 58, 604, 14), Vertical(58, 72, Hex(0x000000, 0.5f), Hex(0x000000, 0.0f)), 5.0f);
    return c;
}

std::unique_ptr<Canvas> CreditsRollShade() {
    auto c = std::make_unique<Canvas>(700, 600);
    c->Fill(RoundRect(40, 36, 620, 548, 30), Hex(0x000000, 0.45f), 36.0f);
    return c;
}

std::unique_ptr<Canvas> MakerEmblem() {
    // A rising sun over three waves in a gilded ring.
    auto c = std::make_unique<Canvas>(128, 112);
    const float cx = 64, cy = 56, r = 50;
    c->Fill(Circle(cx, cy + 2, r + 2), Hex(0x000000, 0.35f), 5);
    c->Fill(Circle(cx, cy, r), Radial(cx, cy - 20, r * 1.4f, Hex(0x2A5A8A), Hex(0x0E2440)));
    const Shape inside = Circle(cx, cy, r - 5);
    for (int k = 0; k < 12; ++k) {
        const float a = 3.14159265f * (k + 0.5f) / 12;
        c->Fill(Intersection(inside, Stroke({cx, cy + 6, cx - 60 * std::cos(a), cy + 6 - 60 * std::sin(a)}, 1.5f, 4.0f)),
                Hex(0xF6D27A, 0.45f));
    }
    c->Fill(Intersection(inside, Circle(cx, cy + 6, 17)), Radial(cx - 4, cy - 2, 24, Hex(0xFFF2C0), Hex(0xE8A030)));
    for (int k = 0; k < 3; ++k) {
        const float y = cy + 14 + 9.0f * k;
        std::vector<float> wave;
        for (float x = cx - 50; x <= cx + 50; x += 4) wave.insert(wave.end(), {x, y + 2.5f * std::sin(x / 6.0f + k)});
        c->Fill(Intersection(inside, Stroke(wave, 2.2f, 2.2f)), Mix(Hex(0x9AD0F0), Hex(0x4A8AC0), k / 2.0f));
    }
    c->Fill(Ring(Circle(cx, cy, r), Circle(cx, cy, r - 5)), GoldAround(cx, cy, 1.05f));
    c->Fill(Outline(Circle(cx, cy, r - 0.5f), 0.6f), Hex(0x1A120A));
    return c;
}

std::unique_ptr<Canvas> StudioEmblem() {
    // A shield with a valley between two hills, a river through it and a star above.
    auto c = std::make_unique<Canvas>(160, 150);
    const Shape shield = Polygon({20, 10, 140, 10, 140, 70, 124, 108, 80, 140, 36, 108, 20, 70});
    c->Fill(Grown(shield, 3), Hex(0x000000, 0.35f), 6);
    c->Fill(shield, Vertical(10, 140, Hex(0xF0D8A8), Hex(0xC89858)));
    c->Fill(Intersection(shield, Polygon({0, 150, 0, 80, 40, 44, 80, 92, 160, 150})), Hex(0x4A7A3A));
    c->Fill(Intersection(shield, Polygon({160, 150, 160, 74, 118, 40, 70, 110, 0, 150})), Hex(0x6A9A48));
    c->Fill(Intersection(shield, Stroke({80, 96, 74, 112, 86, 126, 78, 150}, 3.0f, 9.0f)), Hex(0x3A7AB0));
    std::vector<float> star;
    for (int k = 0; k < 10; ++k) {
        const float a = -3.14159265f / 2 + k * 3.14159265f / 5, radius = k % 2 ? 5.0f : 12.0f;
        star.insert(star.end(), {80 + radius * std::cos(a), 32 + radius * std::sin(a)});
    }
    c->Fill(star.empty() ? Everywhere() : Polygon(star), Gold(20, 44, 1.1f));
    c->Fill(Ring(Grown(shield, 3), shield), Gold(7, 143));
    c->Fill(Outline(Grown(shield, 3), 0.7f), Hex(0x1A120A));
    return c;
}
