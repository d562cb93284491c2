/*
 * Paints the country medallions, the strip of small country landscapes and the strip of padlocks
 * that matches it. A country is a plain index from 0 to 6, shared by the emblems, field colours,
 * sky colours and landscapes, so reordering one means reordering them together; index 7 is the
 * altar, which has a medallion but no landscape. CountryIcons and PaintCountryMedallion both draw
 * through Medallion, while both strips take their cell edges from CellSpan. Painting runs from
 * back to front, so later fills cover earlier ones.
 */
#include "CountryPictures.h"

#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Shapes.h"

namespace {

const float kPi = 3.14159265f;
// Also serves as the altar's index, one past the last country. A new country needs a field colour,
// two sky colours, an emblem and a landscape of its own, or it falls into the default cases.
const int kCountries = 7;
const int kStripWidth = 292;
const int kStripHeight = 40;

// A pointed leaf along its angle (0: pointing up), centred at (x, y).
std::vector<float> Leaf(float x, float y, float angle, float length, float width) {
    // The outline runs from the tip down the right side to the base and back up the left, and is
    // then turned about its centre, in radians. Length and width are measured from the centre:
    // length 7 and width 5 give a leaf 14 long and 8 across.
    return Turned({x, y - length, x + width * 0.8f, y - length * 0.3f, x + width * 0.5f, y + length * 0.5f, x,
                   y + length, x - width * 0.5f, y + length * 0.5f, x - width * 0.8f, y - length * 0.3f},
                  x, y, angle);
}

// The emblem of each country as gold shapes, about 60 across, centred on (x, y).
std::vector<Shape> Emblem(int country, float x, float y) {
    std::vector<Shape> parts;
    // Lets the outlines below be written as offsets from the emblem's centre, with y growing
    // downwards.
    auto at = [&](std::vector<float> xy) { return Polygon(Placed(xy, 1.0f, x, y)); };
    switch (country) {
    case 0:  // a laurel wreath
        for (int side : {-1, 1}) {
            for (int k = 0; k < 7; ++k) {
                // Angle 0 is the top, so the leaves start near the bottom and climb both sides.
                // The seventh stops about 0.63 radians short of the top, which leaves the wreath
                // open there.
                const float a = kPi - side * (0.35f + k * 0.36f);
                const float lx = x + 22 * std::sin(a), ly = y - 22 * std::cos(a);
                parts.push_back(Polygon(Leaf(lx, ly, a + side * 0.9f, 7, 5)));
            }
            parts.push_back(Stroke(Placed({side * 4.0f, 22, side * 12.0f, 26}, 1.0f, x, y), 1.6f, 1.2f));
        }
        parts.push_back(Circle(x, y + 21, 3));
        break;
    case 1:  // a temple front
        parts.push_back(at({-24, -10, 0, -24, 24, -10}));
        parts.push_back(Rectangle(x - 24, y - 9, 48, 5));
        for (int i = 0; i < 5; ++i) parts.push_back(Rectangle(x - 21 + i * 10, y - 3, 4, 20));
        parts.push_back(Rectangle(x - 26, y + 17, 52, 4));
        parts.push_back(Rectangle(x - 29, y + 22, 58, 4));
        break;
    case 2:  // the horse
        parts.push_back(at({-4, -28, 2, -21, 10, -17, 21, -4, 23, 4, 16, 8, 8, 4, 2, 8, -2, 15, -2, 20, 15, 20,
                            15, 27, -18, 27, -18, 20, -13, 20, -15, 5, -13, -9, -9, -19}));
        break;
    case 3:  // a ship under sail
        parts.push_back(at({-26, 6, 26, 6, 18, 16, -18, 16}));
        parts.push_back(Rectangle(x - 1.5f, y - 26, 3, 32));
        parts.push_back(at({-16, -22, 16, -22, 13, 0, -13, 0}));
        parts.push_back(Stroke(Placed({-26, 22, -17, 19, -9, 22, 0, 19, 9, 22, 17, 19, 26, 22}, 1.0f, x, y), 1.5f,
                               1.5f));
        break;
    case 4:  // a stepped tower
        // Each step is 12 narrower and 11 higher than the one below, with widths 56, 44, 32 and
        // 20. Being 10 tall, they leave a one-pixel line between steps.
        for (int i = 0; i < 4; ++i) parts.push_back(Rectangle(x - 28 + i * 6, y + 14 - i * 11, 56 - i * 12, 10));
        parts.push_back(Rectangle(x - 3, y - 28, 6, 6));
        break;
    case 5:  // a pyramid under the sun
        parts.push_back(at({-28, 22, 2, -16, 30, 22}));
        parts.push_back(Circle(x - 18, y - 18, 7));
        parts.push_back(Rectangle(x - 30, y + 23, 60, 3));
        break;
    case 6:  // the sign of the goddess
        parts.push_back(at({0, -6, 14, 24, -14, 24}));
        parts.push_back(Stroke(Placed({-16, -10, -14, -2, 14, -2, 16, -10}, 1.0f, x, y), 2.2f, 2.2f));
        parts.push_back(Circle(x, y - 12, 6));
        // Cutting out an equal circle 5 pixels higher leaves a crescent with its horns up.
        parts.push_back(Ring(Circle(x, y - 25, 10), Circle(x, y - 30, 10)));
        break;
    default:  // the altar
        parts.push_back(Rectangle(x - 20, y + 2, 40, 18));
        parts.push_back(Rectangle(x - 25, y - 3, 50, 6));
        parts.push_back(Rectangle(x - 25, y + 20, 50, 6));
        break;
    }
    return parts;
}

// Indexed like the emblems; the extra last entry is the altar's.
const std::uint32_t kFieldColours[kCountries + 1] = {0x8E1B1B, 0x1F4E8C, 0x2F5E3A, 0x5B1F5E,
                                                     0x1D3F7A, 0x1E7A78, 0x8A4A12, 0x2B1D12};

// Stacks shrinking discs over a soft shadow: the dark disc of 42 shows as a one-pixel rim, the
// gold of 41 as a ring 6 wide, the next dark one as a thin line, and the field fills the inner 34.
// The index must be 0 to 7, since it reads the colour table unchecked.
void Medallion(Canvas& c, int index, float cx, float cy) {
    const float radius = 42;
    c.Fill(Circle(cx + 2, cy + 3, radius + 1), Hex(0x000000, 0.5f), 5.0f);
    c.Fill(Circle(cx, cy, radius), Hex(0x1A120A));
    c.Fill(Circle(cx, cy, radius - 1), GoldAround(cx, cy, 1.05f));
    c.Fill(Circle(cx, cy, radius - 7), Hex(0x1A120A));
    const Rgba field = Hex(kFieldColours[index]);
    // The bright centre sits up and to the left of the middle, which makes the field look domed.
    c.Fill(Circle(cx, cy, radius - 8), Radial(cx - 10, cy - 12, 50, Scaled(field, 1.5f), Scaled(field, 0.5f)));
    // The dark, slightly grown copies of the whole emblem go down before any gold. Outlining and
    // gilding part by part would let one part's outline cut across its neighbour's gold.
    for (const Shape& part : Emblem(index, cx, cy + 1)) c.Fill(Grown(part, 1.3f), Hex(0x1A120A, 0.9f));
    for (const Shape& part : Emblem(index, cx, cy + 1)) c.Fill(part, GoldAround(cx, cy, 1.1f));
    if (index == kCountries) {
        // The altar's flame.
        const std::vector<float> flame = Placed({0, -30, 9, -14, 11, -6, 6, 2, -6, 2, -11, -6, -9, -14}, 1.0f, cx, cy);
        // Drawn after the emblem, so the flame's foot overlaps the top of the altar slab and seems
        // to stand on it.
        c.Fill(Polygon(flame), Vertical(cy - 30, cy + 2, Hex(0xFFF2A0), Hex(0xE0501A)));
        c.Fill(Polygon(Placed({0, -18, 4, -8, 3, 0, -3, 0, -4, -8}, 1.0f, cx, cy)), Hex(0xFFFFE0, 0.8f));
    }
}

// The left and right edges of strip cell i.
void CellSpan(int i, float& left, float& right) {
    // Cells repeat every 42 pixels and are 41 wide, which leaves one pixel between them. The first
    // is the exception, 1 to 41; the second is 42 to 83.
    left = i == 0 ? 1.0f : 42.0f * i;
    right = i == 0 ? 41.0f : left + 41.0f;
}

// A small landscape of country i in a w x h picture.
std::unique_ptr<Canvas> Landscape(int country, int w, int h) {
    auto c = std::make_unique<Canvas>(w, h);
    const float fw = float(w), fh = float(h);
    // The sky tables have no altar entry, so the country must be 0 to 6.
    static const std::uint32_t skyTop[kCountries] = {0x5A86C8, 0x3A78D0, 0x6A4A8A, 0x4A7AB8,
                                                     0x7A9AC8, 0x8AB0D8, 0x5A8AC0};
    static const std::uint32_t skyLow[kCountries] = {0xF0C890, 0xC8E0F0, 0xF09A5A, 0xE8D8B0,
                                                     0xF0D8A0, 0xF8E0A8, 0xF0C8A0};
    // The gradient ends at 0.7 of the height, below the horizon at 0.62, so the sky is still
    // changing colour where the land covers it.
    c->Fill(Everywhere(), Vertical(0, fh * 0.7f, Hex(skyTop[country]), Hex(skyLow[country])));
    // Positions across are mostly fractions of the width, but heights are pixel offsets from here.
    // They suit a picture about 36 high; a much taller one would keep tiny buildings.
    const float horizon = fh * 0.62f;
    const Rgba sea = Hex(0x2A6A9A), grass = Hex(0x4A7A30), sand = Hex(0xD8B070), dark = Hex(0x3A2A20);
    switch (country) {
    case 0:  // green hills and an aqueduct
        c->Fill(Polygon({0, fh, 0, horizon, fw * 0.4f, horizon - 6, fw, horizon + 2, fw, fh}), grass);
        c->Fill(Rectangle(0, horizon - 10, fw, 3), Hex(0xC8A878));
        for (int i = 0; i < 5; ++i) {
            const float x = 2 + i * fw / 5;
            c->Fill(Rectangle(x, horizon - 7, 2, 9), Hex(0xC8A878));
        }
        break;
    case 1:  // the sea and a temple on a cliff
        c->Fill(Rectangle(0, horizon, fw, fh - horizon), sea);
        c->Fill(Polygon({fw * 0.45f, fh, fw * 0.55f, horizon - 4, fw, horizon - 6, fw, fh}), Hex(0xB89870));
        c->Fill(Polygon({fw * 0.6f, horizon - 9, fw * 0.78f, horizon - 14, fw * 0.96f, horizon - 9}), Hex(0xF4F0E8));
        for (int i = 0; i < 4; ++i) c->Fill(Rectangle(fw * 0.62f + i * 3.5f, horizon - 9, 1.6f, 4), Hex(0xF4F0E8));
        break;
    case 2:  // walls on a hill at dusk
        c->Fill(Polygon({0, fh, 0, horizon + 2, fw * 0.5f, horizon - 3, fw, horizon + 3, fw, fh}), Hex(0x4A5A30));
        c->Fill(Rectangle(fw * 0.15f, horizon - 12, fw * 0.7f, 10), Hex(0x8A6A4A));
        for (int i = 0; i < 6; ++i) c->Fill(Rectangle(fw * 0.15f + i * fw * 0.12f, horizon - 15, 3, 3), Hex(0x8A6A4A));
        c->Fill(Rectangle(fw * 0.45f, horizon - 18, 5, 16), Hex(0x7A5A3A));
        break;
    case 3:  // a ship at sea
        c->Fill(Rectangle(0, horizon, fw, fh - horizon), sea);
        c->Fill(Polygon({fw * 0.25f, horizon + 1, fw * 0.75f, horizon + 1, fw * 0.66f, horizon + 6, fw * 0.34f,
                         horizon + 6}),
                dark);
        c->Fill(Rectangle(fw * 0.5f - 0.7f, horizon - 15, 1.4f, 16), dark);
        c->Fill(Polygon({fw * 0.36f, horizon - 14, fw * 0.64f, horizon - 14, fw * 0.6f, horizon - 3, fw * 0.4f,
                         horizon - 3}),
                Hex(0xA03A5A));
        break;
    case 4:  // a stepped tower in the plain
        c->Fill(Rectangle(0, horizon, fw, fh - horizon), Hex(0xC8A060));
        // Each step is 3.5 further in on both sides and 5 higher. At 5.5 tall they overlap by half
        // a pixel, so no sky shows between them.
        for (int i = 0; i < 4; ++i)
            c->Fill(Rectangle(fw * 0.2f + i * 3.5f, horizon - 5 - i * 5, fw * 0.6f - i * 7, 5.5f), Hex(0x9A6A3A));
        break;
    case 5:  // pyramids in the desert
        c->Fill(Circle(fw * 0.78f, fh * 0.25f, 4), Hex(0xFFF0C0));
        c->Fill(Rectangle(0, horizon, fw, fh - horizon), sand);
        c->Fill(Polygon({fw * 0.1f, horizon + 1, fw * 0.38f, horizon - 16, fw * 0.66f, horizon + 1}), Hex(0xC89850));
        // The shaded face shares the apex and right foot of the pyramid before it, so it must be
        // painted after that one.
        c->Fill(Polygon({fw * 0.38f, horizon - 16, fw * 0.66f, horizon + 1, fw * 0.45f, horizon + 1}),
                Hex(0x9A6A30));
        c->Fill(Polygon({fw * 0.55f, horizon + 1, fw * 0.75f, horizon - 10, fw * 0.95f, horizon + 1}), Hex(0xB88840));
        break;
    default:  // a harbour with a palm
        c->Fill(Rectangle(0, horizon, fw, fh - horizon), sea);
        c->Fill(Polygon({0, fh, 0, horizon - 2, fw * 0.35f, horizon - 2, fw * 0.45f, fh}), Hex(0xC8A070));
        c->Fill(Stroke({fw * 0.2f, horizon - 2, fw * 0.22f, horizon - 12, fw * 0.27f, horizon - 18}, 0.8f, 0.6f),
                dark);
        // A leaf points up at angle 0, so the quarter turn makes these angles relative to the
        // horizontal. The blades are centred on the trunk's top and stick out on both sides of it.
        for (float a : {-1.0f, -0.3f, 0.5f, 1.2f})
            c->Fill(Polygon(Leaf(fw * 0.27f, horizon - 19, a + kPi / 2, 6, 2)), Hex(0x2A5A20));
        c->Fill(Ring(Circle(fw * 0.72f, horizon + 5, 7), Circle(fw * 0.72f, horizon + 5, 4)), Hex(0xB89870));
        break;
    }
    return c;
}

}  // namespace

// Lays the medallions out in 128-pixel cells, two columns of four, filled downwards.
std::unique_ptr<Canvas> CountryIcons() {
    auto c = std::make_unique<Canvas>(256, 512);
    // The bound is inclusive so that the altar gets the eighth cell.
    for (int index = 0; index <= kCountries; ++index) {
        // The integer division picks the column and the remainder the row: index 5 goes to column
        // 1, row 1, with its centre at (192, 182). The centre is 54 down instead of 64, which
        // leaves more room below the medallion.
        const float cellLeft = (index / 4) * 128.0f, cellTop = (index % 4) * 128.0f;
        Medallion(*c, index, cellLeft + 64, cellTop + 54);
    }
    return c;
}

// Both versions paint the same landscapes in the same cells, differing only in the edge and the
// dimming, so one can replace the other without anything shifting.
std::unique_ptr<Canvas> SmallBackgrounds(bool bright) {
    auto c = std::make_unique<Canvas>(kStripWidth, kStripHeight);
    for (int i = 0; i < kCountries; ++i) {
        float left, right;
        CellSpan(i, left, right);
        // A dark edge and the picture inside it, one pixel in from the cell's own edges.
        const Shape cell = RoundRect(left + 0.5f, 0.5f, right - left - 1, kStripHeight - 1.0f, 3);
        // The whole cell is filled, and the landscape laid over it leaves just the rim showing.
        if (bright) {
            c->Fill(cell, Gold(0, float(kStripHeight), 1.1f));
        } else {
            c->Fill(cell, Hex(0x1A120A));
        }
        // The landscape is painted at the exact size of its opening, 36 wide in the first cell and
        // 37 in the others, so it is copied pixel for pixel below.
        const int w = int(right - left) - 4, h = kStripHeight - 4;
        std::unique_ptr<Canvas> view = Landscape(i, w, h);
        const float x0 = left + 2, y0 = 2;
        c->Fill(RoundRect(x0, y0, float(w), float(h), 2), [&](float x, float y) {
            const int px = std::clamp(int(x - x0), 0, w - 1), py = std::clamp(int(y - y0), 0, h - 1);
            Rgba p = view->At(px, py);
            if (!bright) {
                // Dim and faded, as if seen through dust.
                const float grey = (p.r + p.g + p.b) / 3;
                // Moves the colour 60% of the way to a warm grey and then darkens it: white ends
                // near (0.6, 0.57, 0.53).
                p = Scaled(Mix(p, Rgba{grey, grey * 0.92f, grey * 0.8f, 1}, 0.6f), 0.6f);
            }
            return p;
        });
    }
    return c;
}

// Uses the cell spans of SmallBackgrounds so the veils fall on its pictures. The trimmed right
// edge is 40 for the first cell instead of 41, and 82 for the second instead of 83.
std::unique_ptr<Canvas> LockStrip() {
    auto c = std::make_unique<Canvas>(kStripWidth, kStripHeight);
    for (int i = 0; i < kCountries; ++i) {
        float left, right;
        CellSpan(i, left, right);
        // The lock is cut from 2 pixels before the first locked cell, so each
        // veil ends 2 pixels before the next cell and leaves an open cell clear.
        right = std::min(right, 42.0f * (i + 1) - 2);
        // At 0.72 alpha the veil darkens the landscape beneath but still lets it show.
        c->Fill(RoundRect(left + 0.5f, 0.5f, right - left - 1, kStripHeight - 1.0f, 3), Hex(0x140C06, 0.72f));
        // Taken after the trim, so the lock is centred on the veil and not on the full cell: 62 in
        // the second cell.
        const float cx = (left + right) / 2, cy = 22;
        // The shackle is a complete rounded outline, first in dark and then thinner in silver. It
        // has to come before the body, which hides its lower part.
        c->Fill(Outline(RoundRect(cx - 5, cy - 13, 10, 14, 5), 1.6f), Hex(0x1A120A));
        c->Fill(Outline(RoundRect(cx - 5, cy - 13, 10, 14, 5), 1.0f), Hex(0xC0C0C8));
        c->Fill(RoundRect(cx - 8.5f, cy - 4.5f, 17, 14, 2.5f), Hex(0x1A120A));
        c->Fill(RoundRect(cx - 8, cy - 4, 16, 13, 2), Gold(cy - 4, cy + 9));
        // A round hole and a narrow slot below it make the keyhole, painted last to lie on the
        // gold.
        c->Fill(Circle(cx, cy + 1, 2), Hex(0x1A120A));
        c->Fill(Rectangle(cx - 0.8f, cy + 1, 1.6f, 4.5f), Hex(0x1A120A));
    }
    return c;
}

// Opens the file's private Medallion to other code, with the same range: 0 to 6 for a country, 7
// for the altar. It paints onto the given canvas without clearing it, reaching 42 pixels from the
// centre plus the shadow.
void PaintCountryMedallion(Canvas& c, int country, float cx, float cy) { Medallion(c, country, cx, cy); }
