#include "WindowPictures.h"

#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Shapes.h"

namespace {

const int kWindowWidth = 128;
const int kWindowHeight = 96;

// The window picture: a gilded rim round parchment. The rim's rounded corners
// reach 15 pixels in from each side, within the 17 of the smallest border.
void FramedParchment(Canvas& c, float darkness) {
    const float w = float(c.Width()), h = float(c.Height());
    const Shape outer = RoundRect(2, 2, w - 4, h - 4, 12);
    const Shape paper = RoundRect(8, 8, w - 16, h - 16, 6);
    c.Fill(outer, Hex(0x1A120A));
    c.Fill(Grown(outer, -1), [&](float x, float y) {
        // Gold lit from above along the top, darker down the sides and bottom.
        const float depth = -outer.distance(x, y);
        const float t = std::clamp((depth - 1) / 5.0f, 0.0f, 1.0f);
        return Mix(Hex(palette::kGoldLight), Hex(palette::kGoldDeep), t);
    });
    c.Fill(Grown(paper, 1), Hex(0x1A120A));
    // Flat parchment: the middle of the window is stretched both ways, so it carries no grain.
    c.Fill(paper, [&](float x, float y) {
        const float inside = -paper.distance(x, y);
        const Rgba base = Mix(Hex(palette::kParchmentLight), Hex(palette::kParchmentDark), 0.25f + darkness);
        return Mix(Hex(palette::kParchmentDark), base, std::clamp(inside / 6.0f, 0.0f, 1.0f));
    });
    // A fine gilded line inside the rim, with a small diamond in each corner;
    // both stay within 16 pixels of the sides.
    c.Fill(Outline(RoundRect(11.5f, 11.5f, w - 23, h - 23, 2.5f), 0.55f), Hex(palette::kGoldDeep, 0.8f));
    for (float x : {13.5f, w - 13.5f}) {
        for (float y : {13.5f, h - 13.5f}) {
            c.Fill(Polygon({x, y - 2.2f, x + 2.2f, y, x, y + 2.2f, x - 2.2f, y}), Hex(palette::kGoldDeep));
        }
    }
    // A gilded stud on each corner of the rim.
    for (float x : {6.0f, w - 6}) {
        for (float y : {6.0f, h - 6}) {
            c.Fill(Circle(x, y, 3.6f), Hex(0x1A120A));
            c.Fill(Circle(x, y, 2.8f), GoldAround(x, y, 1.15f));
        }
    }
}

// An arrow pointing down with its tip at (x, y) of the picture: its shaft
// comes in from the upper left on a quarter circle that ends straight above the head.
std::vector<float> ArrowArc(float x, float y, float scale) {
    std::vector<float> arc;
    for (int i = 0; i <= 12; ++i) {
        const float a = (12 - i) / 12.0f * 1.5707963f;
        arc.push_back(x + scale * (-18 + 18 * std::cos(a)));
        arc.push_back(y + scale * (-20 - 18 * std::sin(a)));
    }
    return arc;
}

Shape ArrowShape(float x, float y, float scale) {
    const std::vector<float> head = Placed({-14, -23, 14, -23, 0, 0}, scale, x, y);
    return Union(Stroke(ArrowArc(x, y, scale), 4.0f * scale, 5.5f * scale), Polygon(head));
}

void PaintArrow(Canvas& c, float x, float y, float scale) {
    const Shape arrow = ArrowShape(x, y, scale);
    c.Fill(Grown(arrow, 1.4f), Hex(0x2A1606));
    c.Fill(arrow, Vertical(y - 44 * scale, y, Hex(0xFFF0B0), Hex(0xE07A1A)));
    // A highlight along the outer side of the curve.
    std::vector<float> shine = ArrowArc(x, y - 2.5f * scale, scale);
    shine.resize(shine.size() - 4);
    c.Fill(Stroke(Placed(shine, 1.0f, 1.5f * scale, 0), 0.8f * scale, 1.2f * scale), Hex(0xFFFFFF, 0.5f));
}

}  // namespace

std::unique_ptr<Canvas> HintWindow() {
    auto c = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    FramedParchment(*c, 0.0f);
    return c;
}

std::unique_ptr<Canvas> HintWindowShade() {
    auto c = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    // It fades in between 2 and 12 pixels from each side and is even further in.
    c->Fill(RoundRect(7, 7, kWindowWidth - 14, kWindowHeight - 14, 6), Hex(0x000000, 0.5f), 10.0f);
    return c;
}

std::unique_ptr<Canvas> ArtefactTooltip() {
    // The same size as the hint window: both are shaded with the hint window's shadow.
    auto c = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    FramedParchment(*c, 0.1f);
    // The medallion fits the 50 x 46 lower-left corner.
    const float cx = 22, cy = kWindowHeight - 22.0f;
    c->Fill(Circle(cx + 1.5f, cy + 2, 21), Hex(0x000000, 0.45f), 4.0f);
    c->Fill(Circle(cx, cy, 20), Hex(0x1A120A));
    c->Fill(Circle(cx, cy, 19), GoldAround(cx, cy, 1.05f));
    c->Fill(Circle(cx, cy, 13.5f), Hex(0x1A120A));
    c->Fill(Circle(cx, cy, 12.5f), Radial(cx - 4, cy - 4, 17, Hex(0xE05A3A), Hex(0x5A0C08)));
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159265f / 4;
        const float x = cx + 16 * std::sin(a), y = cy - 16 * std::cos(a);
        c->Fill(Circle(x, y, 1.6f), Hex(palette::kGoldLight));
    }
    c->Fill(Circle(cx - 4, cy - 5, 3.5f), Hex(0xFFFFFF, 0.6f), 3.0f);
    return c;
}

std::unique_ptr<Canvas> TipArrow() {
    auto c = std::make_unique<Canvas>(128, 64);
    PaintArrow(*c, 32, 58, 1.1f);
    // The shadow: the same outline, dark and soft.
    c->Fill(Grown(ArrowShape(96, 58, 1.1f), 1.0f), Hex(0x000000, 0.45f), 3.0f);
    return c;
}

std::unique_ptr<Canvas> TrailArrow() {
    auto c = std::make_unique<Canvas>(64, 64);
    PaintArrow(*c, 20, 37, 0.7f);
    return c;
}
