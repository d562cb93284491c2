#include "Match3Pictures.h"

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
constexpr int kChipKinds = 9;
constexpr int kChipFrames = 8;

// Each kind has its own outline; the colours are ones that stay apart for most players who mix up red and
// green, and the outline alone tells the kinds apart where they do not.
struct ChipLook {
    std::uint32_t colour;
    int shape;  // see ChipShape
};
const ChipLook kChips[kChipKinds] = {
    {0xC0202A, 0},  // crimson disc
    {0xF08000, 1},  // orange triangle
    {0xF0E442, 2},  // yellow star
    {0x009E73, 3},  // green square
    {0x0072B2, 4},  // blue diamond
    {0x9050C0, 5},  // violet hexagon
    {0xE8E8F0, 6},  // silver crescent
    {0x56B4E9, 7},  // sky-blue cross
    {0x9A6A3A, 8},  // bronze ring
};

std::vector<float> RegularPolygon(float cx, float cy, float radius, int corners, float angle) {
    std::vector<float> xy;
    for (int k = 0; k < corners; ++k) {
        const float a = angle + 2 * kPi * k / corners;
        xy.push_back(cx + radius * std::sin(a));
        xy.push_back(cy - radius * std::cos(a));
    }
    return xy;
}

std::vector<float> StarPoints(float cx, float cy, float outer, float inner, float angle) {
    std::vector<float> xy;
    for (int k = 0; k < 10; ++k) {
        const float a = angle + kPi * k / 5;
        const float r = k % 2 ? inner : outer;
        xy.push_back(cx + r * std::sin(a));
        xy.push_back(cy - r * std::cos(a));
    }
    return xy;
}

// The chip's outline about (cx, cy), turned by angle (radians).
Shape ChipShape(int shape, float cx, float cy, float angle) {
    switch (shape) {
        case 0: return Circle(cx, cy, 15.5f);
        case 1: return Polygon(RegularPolygon(cx, cy + 2.0f, 18.0f, 3, angle));
        case 2: return Polygon(StarPoints(cx, cy + 1.0f, 18.0f, 8.0f, angle));
        case 3: return Polygon(Turned({cx - 13, cy - 13, cx + 13, cy - 13, cx + 13, cy + 13, cx - 13, cy + 13}, cx, cy, angle));
        case 4: return Polygon(RegularPolygon(cx, cy, 18.0f, 4, angle));
        case 5: return Polygon(RegularPolygon(cx, cy, 16.5f, 6, angle + kPi / 6));
        case 6: {
            const float dx = 7.0f * std::cos(angle - 0.6f), dy = 7.0f * std::sin(angle - 0.6f);
            return Ring(Circle(cx, cy, 16.0f), Circle(cx + dx, cy + dy, 13.0f));
        }
        case 7: {
            const std::vector<float> bar = {cx - 16, cy - 5.5f, cx + 16, cy - 5.5f, cx + 16, cy + 5.5f, cx - 16, cy + 5.5f};
            return Union(Polygon(Turned(bar, cx, cy, angle)), Polygon(Turned(bar, cx, cy, angle + kPi / 2)));
        }
        default: return Ring(Circle(cx, cy, 16.0f), Circle(cx, cy, 7.0f));
    }
}

// A strip of eight 40 x 40 frames. selection false: a band of light sweeps over the chip (frame 0 is the
// chip at rest); true: the chip turns inside a pulsing halo.
Picture ChipStrip(int kind, bool selection) {
    const ChipLook& look = kChips[kind];
    auto c = std::make_unique<Canvas>(40 * kChipFrames, 40);
    const Rgba base = Hex(look.colour);
    for (int k = 0; k < kChipFrames; ++k) {
        const float cx = 40.0f * k + 20.0f, cy = 20.0f;
        const float angle = selection ? 2 * kPi * k / kChipFrames / (look.shape == 2 ? 5 : 2) : 0.0f;
        if (selection) {
            const float pulse = 0.5f + 0.5f * std::sin(2 * kPi * k / kChipFrames);
            Rgba halo = Hex(0xFFF4C0, 0.35f + 0.35f * pulse);
            c->Fill(Circle(cx, cy, 14.0f + 2.0f * pulse), halo, 10.0f);
        }
        const Shape body = ChipShape(look.shape, cx, cy, angle);
        c->Fill(Grown(body, 1.5f), Hex(0x000000, 0.45f), 3.0f);  // soft shadow
        c->Fill(Outline(body, 1.0f), Scaled(base, 0.45f));
        // Lit from the upper left; the light turns round with a selected chip.
        const float lx = cx - 6.0f * std::cos(angle) + 6.0f * std::sin(angle);
        const float ly = cy - 6.0f * std::cos(angle) - 6.0f * std::sin(angle);
        const float sweep = selection || k == 0 ? -10.0f : -0.3f + 1.6f * k / kChipFrames;
        c->Fill(body, [=](float x, float y) {
            const float d = std::hypot(x - lx, y - ly) / 26.0f;
            Rgba colour = Mix(Scaled(base, 1.35f), Scaled(base, 0.7f), std::min(d, 1.0f));
            const float s = ((x - (cx - 20)) + y) / 80.0f;
            const float band = std::max(0.0f, 1.0f - std::abs(s - sweep) / 0.09f);
            return Mix(colour, Hex(0xFFFFFF), 0.75f * band);
        });
        c->Fill(Ellipse(lx, ly - 1.0f, 4.0f, 2.5f), Hex(0xFFFFFF, 0.55f), 2.5f);
    }
    return c;
}

// --- The atlas of special squares, locks and glows: 40-pixel cells, six a row, and 64-pixel glows in the
// top row.

void CellOrigin(int cell, float& x, float& y) {
    x = 40.0f * (cell % 6);
    y = 40.0f * (cell / 6);
}

void Glow(Canvas& c, int k, std::uint32_t colour) {
    const float cx = 64.0f * k + 32.0f, cy = 32.0f;
    c.Fill(Circle(cx, cy, 31.0f), [=](float x, float y) {
        const float d = std::min(std::hypot(x - cx, y - cy) / 31.0f, 1.0f);
        return Hex(colour, (1 - d) * (1 - d));
    });
}

// A disc that holds a bonus's sign.
void Medallion(Canvas& c, float x, float y, std::uint32_t colour) {
    c.Fill(Circle(x + 20, y + 20, 17.5f), Hex(0x000000, 0.5f), 3.0f);
    c.Fill(Circle(x + 20, y + 20, 16.5f), Radial(x + 15, y + 14, 24, Scaled(Hex(colour), 1.3f), Scaled(Hex(colour), 0.55f)));
    c.Fill(Outline(Circle(x + 20, y + 20, 16.5f), 1.0f), Hex(palette::kGoldLight));
}

void LightCell(Canvas& c, float x, float y) {
    Medallion(c, x, y, 0x6A4A10);
    c.Fill(Polygon({x + 23, y + 5, x + 12, y + 22, x + 19, y + 22, x + 15, y + 35, x + 28, y + 16, x + 21, y + 16, x + 25, y + 5}),
           Vertical(y + 5, y + 35, Hex(0xFFFFE0), Hex(0xFFC020)));
}

void BombCell(Canvas& c, float x, float y) {
    c.Fill(Circle(x + 18, y + 23, 13.0f), Radial(x + 14, y + 18, 16, Hex(0x606070), Hex(0x101014)));
    c.Fill(RoundRect(x + 22, y + 6, 7, 7, 1.5f), Hex(0x404048));
    c.Fill(Stroke({x + 26, y + 7, x + 29, y + 3, x + 33, y + 4}, 1.2f, 1.0f), Hex(0xC8A060));
    c.Fill(Circle(x + 34, y + 4, 3.5f), Hex(0xFFD040, 0.9f), 3.0f);
    c.Fill(Ellipse(x + 13, y + 18, 3.5f, 2.0f), Hex(0xFFFFFF, 0.4f), 2.0f);
}

void SwapCell(Canvas& c, float x, float y) {
    Medallion(c, x, y, 0x1A4A90);
    const Rgba white = Hex(0xF0F8FF);
    c.Fill(Stroke({x + 10, y + 15, x + 27, y + 15}, 2.0f, 2.0f), white);
    c.Fill(Polygon({x + 26, y + 9, x + 33, y + 15, x + 26, y + 21}), white);
    c.Fill(Stroke({x + 30, y + 26, x + 13, y + 26}, 2.0f, 2.0f), white);
    c.Fill(Polygon({x + 14, y + 20, x + 7, y + 26, x + 14, y + 32}), white);
}

void TimeCell(Canvas& c, float x, float y) {
    Medallion(c, x, y, 0x1A6A30);
    c.Fill(Polygon({x + 12, y + 8, x + 28, y + 8, x + 20, y + 20, x + 28, y + 32, x + 12, y + 32, x + 20, y + 20}),
           Hex(0xF4E8C0));
    c.Fill(Polygon({x + 15, y + 30, x + 25, y + 30, x + 20, y + 24}), Hex(0xD9A441));
    c.Fill(Stroke({x + 11, y + 8, x + 29, y + 8}, 1.3f, 1.3f), Hex(0x3A2410));
    c.Fill(Stroke({x + 11, y + 32, x + 29, y + 32}, 1.3f, 1.3f), Hex(0x3A2410));
}

void DebrisCell(Canvas& c, float x, float y) {
    const float stones[][3] = {{13, 26, 8}, {26, 28, 7}, {20, 16, 7}, {29, 14, 5}, {10, 13, 4.5f}};
    for (const auto& s : stones) {
        const Shape stone = Polygon(RegularPolygon(x + s[0], y + s[1], s[2], 5, s[0] * 0.3f));
        c.Fill(Grown(stone, 1.0f), Hex(0x000000, 0.5f), 2.0f);
        c.Fill(stone, Radial(x + s[0] - 2, y + s[1] - 3, s[2] * 1.6f, Hex(0x9A9088), Hex(0x4A4038)));
    }
}

void BlockCell(Canvas& c, float x, float y) {
    c.Fill(Rectangle(x, y, 40, 40), Hex(0x2A221C));
    c.Fill(RoundRect(x + 1, y + 1, 38, 38, 3), [=](float px, float py) {
        const float grain = Fractal(px / 7.0f, py / 7.0f, 91, 3);
        return Mix(Hex(0x8A7A66), Hex(0x4E4236), 0.2f + 0.6f * grain + 0.3f * (py - y) / 40.0f);
    });
    c.Fill(Ring(RoundRect(x + 4, y + 4, 32, 32, 2), RoundRect(x + 6, y + 6, 28, 28, 2)), Hex(0x2A221C, 0.6f));
    c.Fill(Stroke({x + 3, y + 2, x + 37, y + 2}, 1.0f, 1.0f), Hex(0xFFFFFF, 0.25f));
}

// A golden shard of an artefact with a spark on its edge: the editor's brush for a piece.
void PieceCell(Canvas& c, float x, float y) {
    const Shape shard = Polygon({x + 9, y + 10, x + 24, y + 5, x + 33, y + 17, x + 28, y + 33, x + 12, y + 30});
    c.Fill(Grown(shard, 1.2f), Hex(0x3A2410, 0.8f), 1.5f);
    c.Fill(shard, Radial(x + 17, y + 13, 24, Hex(0xFFF0B0), Hex(0xB07818)));
    c.Fill(Stroke({x + 12, y + 12, x + 23, y + 8, x + 30, y + 17}, 0.9f, 0.5f), Hex(0xFFFFFF, 0.7f));
    c.Fill(Circle(x + 31, y + 9, 2.5f), Hex(0xFFFFE0, 0.9f), 2.5f);
}

// Iron bands across the chip with a padlock below; the double lock crosses two bands.
void LockCell(Canvas& c, float x, float y, bool twice) {
    const Rgba iron = Hex(0x5A5E66), rim = Hex(0x202228);
    auto band = [&](float a) {
        const std::vector<float> bar = Turned({x - 8, y + 17, x + 48, y + 17, x + 48, y + 23, x - 8, y + 23}, x + 20, y + 20, a);
        const Shape cell = Rectangle(x + 0.5f, y + 0.5f, 39, 39);
        c.Fill(Intersection(Grown(Polygon(bar), 1.0f), cell), rim);
        c.Fill(Intersection(Polygon(bar), cell), Vertical(y, y + 40, Hex(0x9AA0AA), iron));
    };
    band(twice ? kPi / 4 : 0.0f);
    if (twice) band(-kPi / 4);
    c.Fill(Ring(Circle(x + 20, y + 25, 6.0f), Circle(x + 20, y + 25, 3.5f)), Hex(0xB0B4BC));
    c.Fill(RoundRect(x + 13, y + 26, 14, 11, 2), Hex(palette::kGoldDark));
    c.Fill(Outline(RoundRect(x + 13, y + 26, 14, 11, 2), 0.8f), Hex(0x5A3A10));
    c.Fill(Circle(x + 20, y + 31, 1.6f), Hex(0x2A1A08));
}

// Ice over the chip: a pale glaze that lets the chip show, with cracks and a frosted rim; double ice is
// thicker and whiter.
void IceCell(Canvas& c, float x, float y, bool twice) {
    const float glaze = twice ? 0.62f : 0.42f;
    c.Fill(RoundRect(x + 1, y + 1, 38, 38, 5), [=](float px, float py) {
        const float frost = Fractal(px / 5.0f, py / 5.0f, twice ? 52 : 51, 2);
        return Hex(0xD8F0FF, glaze + 0.2f * frost);
    });
    c.Fill(Outline(RoundRect(x + 2, y + 2, 36, 36, 5), twice ? 2.2f : 1.2f), Hex(0xFFFFFF, 0.85f));
    c.Fill(Stroke({x + 6, y + 8, x + 14, y + 15, x + 12, y + 24}, 0.8f, 0.4f), Hex(0xFFFFFF, 0.9f));
    c.Fill(Stroke({x + 33, y + 30, x + 25, y + 24, x + 27, y + 16}, 0.8f, 0.4f), Hex(0xFFFFFF, 0.9f));
    if (twice) c.Fill(Stroke({x + 8, y + 33, x + 18, y + 27, x + 30, y + 34}, 0.9f, 0.4f), Hex(0xFFFFFF, 0.9f));
}

Picture SquaresAtlas() {
    auto c = std::make_unique<Canvas>(256, 256);
    Glow(*c, 0, 0xFFF0A0);  // light
    Glow(*c, 1, 0xFF7A30);  // bomb
    Glow(*c, 2, 0x70B0FF);  // swap
    Glow(*c, 3, 0x80FF90);  // time bonus
    const std::map<int, std::function<void(Canvas&, float, float)>> cells = {
        {12, LightCell}, {13, BombCell}, {14, SwapCell}, {15, TimeCell}, {16, DebrisCell}, {17, BlockCell}, {35, PieceCell},
        {30, [](Canvas& cv, float x, float y) { LockCell(cv, x, y, false); }},
        {31, [](Canvas& cv, float x, float y) { LockCell(cv, x, y, true); }},
        {33, [](Canvas& cv, float x, float y) { IceCell(cv, x, y, false); }},
        {34, [](Canvas& cv, float x, float y) { IceCell(cv, x, y, true); }},
    };
    for (const auto& cell : cells) {
        float x, y;
        CellOrigin(cell.first, x, y);
        cell.second(*c, x, y);
    }
    return c;
}

// --- The seven stages: the stone of the squares and the metal of the frame around them.

struct StageLook {
    std::uint32_t light, dark;  // the two tones of the squares
    std::uint32_t rimLight, rimDark;
};
const StageLook kStages[7] = {
    {0x5E7288, 0x42546A, 0xF3D27A, 0x8A5A1C},  // marble under a blue sky
    {0x8A5A44, 0x6A4030, 0xE8C890, 0x7A4A20},  // terracotta
    {0x8A7A58, 0x6A5A3E, 0xF0DCA0, 0x806030},  // sandstone
    {0x6A5478, 0x4C3A5A, 0xE8C8F0, 0x6A4A7A},  // porphyry
    {0x4A7A74, 0x345A56, 0xC8F0E0, 0x3A6A5A},  // sea-green stone
    {0x3A5490, 0x283C6E, 0xF0D890, 0x7A5A20},  // lapis
    {0x9A8050, 0x7A6238, 0xFFE8A0, 0x8A6020},  // desert gold
};

// 512 x 512: a board of 40-pixel squares in two tones with veins; a level shows its middle.
Picture FieldFloor(int stage) {
    const StageLook& look = kStages[stage - 1];
    auto c = std::make_unique<Canvas>(512, 512);
    // The field reads the picture from its bottom edge up: the squares' lines count from there.
    c->Fill(Everywhere(), [&look, stage](float x, float top) {
        const float y = 512.0f - top;
        const int i = int(std::floor(x / 40.0f)), j = int(std::floor(y / 40.0f));
        const float vein = Fractal(x / 30.0f, y / 30.0f, 300 + stage, 3);
        const float bx = x - 40.0f * i, by = y - 40.0f * j;
        const float edge = std::min(std::min(bx, 40 - bx), std::min(by, 40 - by));
        const float bevel = std::clamp(edge / 3.0f, 0.0f, 1.0f);
        Rgba tone = Hex((i + j) % 2 ? look.dark : look.light);
        tone = Scaled(tone, 0.85f + 0.3f * vein);
        return Scaled(tone, 0.75f + 0.25f * bevel);
    });
    return c;
}

// The frame's tiles as the field's drawing places them: tile code, the squares present around its corner
// (1 upper left, 2 upper right, 4 lower left, 8 lower right), size, and its lower-left corner relative to
// the point 20 pixels left of and below the corner.
struct FrameTile {
    int code, mask, width, height, x, y;
};
const FrameTile kFrameTiles[] = {
    {47, 1, 80, 80, 0, -40}, {44, 2, 80, 80, -40, -40}, {46, 3, 40, 80, 0, -40}, {14, 4, 80, 80, 0, 0},
    {25, 5, 80, 40, 0, 0},   {5, 7, 40, 40, 0, 0},      {11, 8, 80, 80, -40, 0}, {22, 10, 80, 40, -40, 0},
    {6, 11, 40, 40, 0, 0},   {13, 12, 40, 80, 0, 0},    {16, 13, 40, 40, 0, 0},  {17, 14, 40, 40, 0, 0},
};

// How far a point (field pixels, the corner at 0, 0, y up) lies outside the squares the mask names.
float OutsideSquares(int mask, float x, float y) {
    const float squares[4][2] = {{-40, 0}, {0, 0}, {-40, -40}, {0, -40}};  // lower-left corners
    float best = 1e9f;
    for (int k = 0; k < 4; ++k) {
        if (!(mask & (1 << k))) continue;
        const float dx = std::max({squares[k][0] - x, 0.0f, x - squares[k][0] - 40});
        const float dy = std::max({squares[k][1] - y, 0.0f, y - squares[k][1] - 40});
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

// 512 x 256: gilded rims around the squares with a shadow outside them, one tile for each arrangement of
// squares around a corner; the squares cover the tiles' inner parts.
Picture FrameAtlas(int stage) {
    const StageLook& look = kStages[stage - 1];
    auto c = std::make_unique<Canvas>(512, 256);
    for (const FrameTile& tile : kFrameTiles) {
        // The code names the tile's lower-left 40-pixel cell; the tile reaches up and right from it.
        const float left = 40.0f * (tile.code % 11);
        const float bottom = 40.0f * (tile.code / 11) + 40.0f;
        const float top = bottom - tile.height;
        const FrameTile t = tile;
        c->Fill(Rectangle(left, top, float(tile.width), float(tile.height)), [=](float px, float py) {
            const float fx = t.x - 20.0f + (px - left);
            const float fy = t.y - 20.0f + (bottom - py);
            const float d = OutsideSquares(t.mask, fx, fy);
            if (d <= 0.0f) return Hex(look.rimDark);
            if (d <= 9.0f) {
                const float bevel = std::sin(d / 9.0f * kPi);
                return Mix(Hex(look.rimDark), Hex(look.rimLight), 0.25f + 0.75f * bevel);
            }
            if (d <= 10.5f) return Hex(0x1A1008);
            if (d <= 18.0f) return Hex(0x000000, 0.45f * (1 - (d - 10.5f) / 7.5f));
            return Rgba();
        }, 0.0f);
    }
    return c;
}

// --- The panels around the field and its two buttons.

// Parchment with a gilded edge and a soft shadow below it.
void Plaque(Canvas& c, float x, float y, float w, float h, int seed) {
    c.Fill(RoundRect(x - 1, y + 2, w + 2, h + 2, 10), Hex(0x000000, 0.4f), 6.0f);
    c.Fill(RoundRect(x, y, w, h, 9), Parchment(seed));
    c.Fill(Outline(RoundRect(x, y, w, h, 9), 1.5f), Hex(palette::kGoldDeep));
}

// A scroll of parchment for the country's name and the round at the top of the left side.
Picture LeftPanel() {
    auto c = std::make_unique<Canvas>(272, 538);
    Plaque(*c, 16, 6, 240, 74, 701);
    for (float x : {10.0f, 262.0f}) {
        c->Fill(RoundRect(x - 6, 2, 12, 82, 5), Gold(2, 84));
    }
    return c;
}

// The first stage's border: a key pattern in gold along the bottom of the left side.
Picture LeftPanelFirstStage() {
    auto c = std::make_unique<Canvas>(272, 22);
    c->Fill(Rectangle(0, 0, 272, 22), Hex(0x2A1A0C, 0.85f));
    for (float x = 4; x < 268; x += 16) {
        c->Fill(Stroke({x, 17, x, 5, x + 11, 5, x + 11, 13, x + 5, 13, x + 5, 9}, 1.2f, 1.2f), Hex(palette::kGoldLight));
    }
    return c;
}

Picture StoneBand(int width, int height, bool trimBelow, int seed) {
    auto c = std::make_unique<Canvas>(width, height);
    c->Fill(Rectangle(0, 0, float(width), float(height)), Masonry(seed, 64, float(height)));
    const float trimY = trimBelow ? height - 4.0f : 0.0f;
    c->Fill(Rectangle(0, trimY, float(width), 4), Gold(trimY, trimY + 4));
    return c;
}

// A column on the right with the groove the time bar runs in.
Picture RightPanel() {
    auto c = std::make_unique<Canvas>(66, 539);
    c->Fill(Rectangle(0, 0, 66, 539), Masonry(703, 66, 48));
    c->Fill(Rectangle(0, 0, 4, 539), Gold(0, 539));
    c->Fill(RoundRect(38, 10, 24, 470, 8), Hex(0x120A04));
    c->Fill(Outline(RoundRect(38, 10, 24, 470, 8), 1.2f), Hex(palette::kGoldDark));
    return c;
}

// A dark vignette: the middle of the screen clear, the corners dimmed.
Picture ShadePanel() {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), [](float x, float y) {
        const float dx = (x - 514) / 520.0f, dy = (y - 288) / 420.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        return Hex(0x000000, std::clamp((d - 0.55f) * 0.9f, 0.0f, 0.5f));
    });
    return c;
}

enum class Press { Normal, Active, Pressed };

Rgba PlateTop(Press state) { return Hex(state == Press::Active ? 0xE8B45A : state == Press::Pressed ? 0x6A4218 : 0xB07A3A); }
Rgba PlateBottom(Press state) { return Hex(state == Press::Pressed ? 0xA87236 : 0x6A4218); }

// An eye on a small plate: look at the stage behind the field.
Picture EyeButton(Press state) {
    auto c = std::make_unique<Canvas>(48, 26);
    c->Fill(RoundRect(0, 0, 48, 26, 8), Hex(0x2A1604));
    c->Fill(RoundRect(2, 2, 44, 22, 6), Vertical(2, 24, PlateTop(state), PlateBottom(state)));
    const Shape eye = Intersection(Circle(24, 30, 20), Circle(24, -4, 20));
    c->Fill(eye, Hex(0xFFF8E8));
    c->Fill(Circle(24, 13, 5.0f), Hex(0x2A5A8A));
    c->Fill(Circle(24, 13, 2.2f), Hex(0x0A0A10));
    return c;
}

// "GO" in gilded strokes.
Picture GoTitle() {
    auto c = std::make_unique<Canvas>(200, 100);
    std::vector<float> g, o;
    for (int k = 0; k <= 40; ++k) {
        const float a = 0.9f + (2 * kPi - 1.3f) * k / 40;
        g.push_back(60 + 34 * std::cos(a));
        g.push_back(50 - 34 * std::sin(a));
        const float b = 2 * kPi * k / 40;
        o.push_back(140 + 34 * std::cos(b));
        o.push_back(50 - 34 * std::sin(b));
    }
    g.insert(g.end(), {94, 50, 68, 50});
    for (const std::vector<float>* letter : {&g, &o}) {
        c->Fill(Grown(Stroke(*letter, 8.0f, 8.0f), 2.0f), Hex(0x2A1604, 0.8f), 3.0f);
        c->Fill(Stroke(*letter, 8.0f, 8.0f), Gold(10, 90));
    }
    return c;
}

// A shard of an artefact in gold: what a piece on the field shows.
Picture ArtefactShard() {
    auto c = std::make_unique<Canvas>(36, 36);
    const Shape shard = Polygon({6, 12, 17, 3, 31, 9, 29, 26, 19, 33, 7, 27});
    c->Fill(Grown(shard, 1.5f), Hex(0x000000, 0.5f), 3.0f);
    c->Fill(shard, GoldAround(15, 13));
    c->Fill(Outline(shard, 0.8f), Hex(palette::kGoldDeep));
    c->Fill(Stroke({12, 14, 18, 20, 24, 15}, 1.0f, 0.6f), Hex(0x6A3A10, 0.8f));
    return c;
}

// A sky over hills and a temple, in the stage's tones: what the field stands in front of.
Picture StageBackdrop(int stage) {
    const StageLook& look = kStages[stage - 1];
    auto c = std::make_unique<Canvas>(800, 600);
    const Rgba sky = Scaled(Hex(look.light), 1.4f), low = Hex(look.rimLight);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float cloud = Fractal(x / 120.0f, y / 50.0f, 800 + stage, 3);
        return Mix(Mix(sky, low, y / 420.0f), Hex(0xFFFFFF), std::max(0.0f, cloud - 0.6f) * (y < 300 ? 0.8f : 0.0f));
    });
    c->Fill(Polygon({0, 600, 0, 420, 160, 380, 330, 430, 520, 370, 680, 420, 800, 390, 800, 600}),
            Vertical(370, 600, Scaled(Hex(look.dark), 0.8f), Scaled(Hex(look.dark), 0.35f)));
    const Rgba stone = Scaled(Hex(look.dark), 0.5f);
    for (int i = 0; i < 4; ++i) c->Fill(Rectangle(60 + i * 40.0f, 300, 18, 110), stone);
    c->Fill(Polygon({48, 304, 48, 290, 214, 290, 214, 304}), stone);
    c->Fill(Polygon({44, 292, 131, 254, 218, 292}), stone);
    return c;
}

const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = [] {
        std::map<std::string, std::function<Picture()>> p;
        for (int kind = 0; kind < kChipKinds; ++kind) {
            p["chip_" + std::to_string(kind) + "_b.png"] = [kind] { return ChipStrip(kind, false); };
            p["chip_" + std::to_string(kind) + "_r.png"] = [kind] { return ChipStrip(kind, true); };
        }
        for (int stage = 1; stage <= 7; ++stage) {
            p["field_bg_" + std::to_string(stage) + ".png"] = [stage] { return FieldFloor(stage); };
            p["scope_tex_" + std::to_string(stage) + ".png"] = [stage] { return FrameAtlas(stage); };
            p["stage_" + std::to_string(stage) + ".jpg"] = [stage] { return StageBackdrop(stage); };
        }
        p["squares_texture.png"] = SquaresAtlas;
        p["left_panel.png"] = LeftPanel;
        p["left_panel_8.png"] = LeftPanelFirstStage;
        p["top_panel.png"] = [] { return StoneBand(800, 43, true, 702); };
        p["bottom_panel.png"] = [] { return StoneBand(800, 20, false, 704); };
        p["right_panel.png"] = RightPanel;
        p["shade_panel.png"] = ShadePanel;
        p["eye_normal.png"] = [] { return EyeButton(Press::Normal); };
        p["eye_active.png"] = [] { return EyeButton(Press::Active); };
        p["eye_pressed.png"] = [] { return EyeButton(Press::Pressed); };
        p["go_text.png"] = GoTitle;
        p["artefact_piece.png"] = ArtefactShard;
        return p;
    }();
    return painters;
}

}  // namespace

std::vector<std::string> Match3PictureNames() { return NamesOf(Painters()); }

std::unique_ptr<Canvas> PaintMatch3Picture(const std::string& name) {
    auto it = Painters().find(name);
    return it == Painters().end() ? nullptr : it->second();
}
