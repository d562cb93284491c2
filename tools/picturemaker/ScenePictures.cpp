/*
 * Paints the still-life things and rooms of the hidden-object stages in code and writes each stage
 * out as pictures plus an XML level. StageTheme settles a room's paints, window view, things and
 * colour variants, and the background and thing painters draw from it. WriteScene saves their
 * canvases, notes the sizes as sprites, has the Dresser place things and artefact pieces in one
 * list, and writes that list as the level's objects. The list's order is the drawing order, so
 * what stands behind must be placed first. A name in the Things table serves as theme entry, file
 * name and texture id alike.
 */
#include "ScenePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "../OutputList.h"
#include "ArtefactPictures.h"
#include "Materials.h"
#include "SceneKit.h"
#include "platform/image/PictureWriter.h"
#include "Shapes.h"

using namespace scenekit;

namespace {

using Picture = std::unique_ptr<Canvas>;


// ---- Paints

// Lit from the upper left like a rounded body: light at (lx, ly) of the box, dark at the far side.
Canvas::Paint Rounded(float left, float top, float w, float h, Rgba base, float contrast = 1.0f) {
    // The brightest point lies 32% across and 30% down the box, and the shading has run its full
    // course at 95% of the longer side from there. For the jug's box of 44 by 72 at (9, 10) that
    // is a light at about (23, 32) with a reach of 68 pixels.
    const float lx = left + w * 0.32f, ly = top + h * 0.3f, reach = std::max(w, h) * 0.95f;
    return [=](float x, float y) {
        const float d = std::min(1.0f, std::hypot(x - lx, y - ly) / reach);
        // At contrast 1 the factor is 1.45 at the bright point and 0.5 from the reach outwards; at
        // contrast 0.5 it runs from 1.225 to 0.75, which looks flatter. Squaring d keeps the lit
        // part broad and lets the shade gather towards the far side.
        const float light = 1.0f + contrast * (0.45f - 0.95f * d * d);
        // The floor keeps a strong contrast from driving the colour to black or below zero. It
        // comes into play at the far side once contrast exceeds 1.7.
        return Scaled(base, std::max(0.15f, light));
    };
}

// Wraps a paint in another one. The lambda holds its own copy of the inner paint, so the result
// may outlive the argument, as when a temporary is passed in.
Canvas::Paint Darkened(const Canvas::Paint& paint, float factor) {
    return [=](float x, float y) { return Scaled(paint(x, y), factor); };
}

// Folds the list from left to right into one shape, so that a thing of several parts gets one rim
// and one shading without seams. The list must hold at least one shape, because the first is read
// before the loop tests for the end.
Shape UnionOf(std::initializer_list<Shape> shapes) {
    auto i = shapes.begin();
    Shape all = *i++;
    for (; i != shapes.end(); ++i) all = Union(all, *i);
    return all;
}

// The dark rim every thing gets, so that it stands out from what is behind it.
void Rim(Canvas& c, const Shape& s, Rgba colour, float width = 1.0f) { c.Fill(Grown(s, width), colour); }

// ---- The things. Each picture leaves a margin of 3 pixels; y grows downward while painting.

struct Colours {
    // By habit main is the body's colour, second its bands or fittings and third small accents. A
    // painter may use fewer of them, or none where the material settles the colour.
    Rgba main, second, third;
};

// Three colours per variant: the stage picks its variants, so that a scene keeps to its country's palette.
Colours VariantColours(int variant) {
    // The themes refer to these rows by index, so moving a row recolours rooms. A new row belongs
    // at the end, and the 10 in the wrapping below must grow with it.
    static const std::uint32_t table[][3] = {
        {0xC8703A, 0x2A1A12, 0xE8D8B8},  // red-figure clay
        {0x2A1E18, 0xC8703A, 0xD8C8A8},  // black-figure clay
        {0xB8A07A, 0x5A3A22, 0xE8E0C8},  // pale earthenware
        {0x3A6A9A, 0xE8E0D0, 0xC89A48},  // blue glaze
        {0x8A3A2A, 0xD8B060, 0x3A2418},  // deep red
        {0x4A7A4A, 0xD8C890, 0x2A3A20},  // green glaze
        {0xB08A40, 0x6A4A20, 0xF0D890},  // bronze
        {0x6A3A7A, 0xE0C070, 0x2A1830},  // purple
        {0xD8C8A8, 0x3A5A8A, 0x8A6A40},  // linen and blue
        {0x9A9AA0, 0x4A4A50, 0xE0E0E8},  // iron
    };
    // Wraps any number into 0 to 9. Since % keeps the sign of its left operand, the added 10 is
    // needed for negatives: -1 gives 9, and 12 gives 2.
    const auto& v = table[((variant % 10) + 10) % 10];
    return {Hex(v[0]), Hex(v[1]), Hex(v[2])};
}

// Near-black brown used for the rims, and for a few dark details such as the chest's keyhole and
// the candle's wick.
const Rgba kInk = Hex(0x1E140C);

// Shows the pattern most painters follow: build the parts as shapes, join them, lay the rim, fill
// the whole with one shading, then add bands, openings and highlights on top.
Picture Jug(const Colours& k) {
    auto c = std::make_unique<Canvas>(62, 84);
    const Shape body = Ellipse(31, 54, 22, 25);
    const Shape neck = Polygon({22, 14, 40, 14, 37, 34, 25, 34});
    const Shape lip = Ellipse(31, 13, 12, 4);
    const Shape foot = Polygon({21, 76, 41, 76, 43, 81, 19, 81});
    const Shape handle = Outline(Ellipse(50, 34, 8, 13), 2.6f);
    // Cutting the handle's ring at x = 44 removes the arc that would otherwise run across the neck
    // and shoulder. Only the loop standing out to the right joins the silhouette.
    const Shape all = UnionOf({body, neck, lip, foot, Intersection(handle, Rectangle(44, 20, 20, 40))});
    // Rim fills the whole grown shape and not just an outline, so it has to come before the body.
    // Called afterwards it would paint the jug over with ink.
    Rim(*c, all, kInk, 1.2f);
    c->Fill(all, Rounded(9, 10, 44, 72, k.main));
    // The band uses the same shading box as the body, so light and shade run on across it as if it
    // were painted on the clay. A box of its own would make it look like a separate object.
    c->Fill(Intersection(body, Rectangle(0, 44, 62, 12)), Rounded(9, 10, 44, 72, k.second));
    // Seven dots, at x = 13, 19 and so on to 49, in the body's colour along the middle of the
    // band, which covers y 44 to 56.
    for (float x = 13; x < 50; x += 6) c->Fill(Intersection(Circle(x, 50, 1.6f), body), k.main);
    c->Fill(Ellipse(31, 13, 9, 2.4f), Scaled(k.main, 0.4f));
    c->Fill(Ellipse(23, 46, 4, 10), WithAlpha(Hex(0xFFF4E0), 0.25f), 5);
    return c;
}

Picture Amphora(const Colours& k) {
    auto c = std::make_unique<Canvas>(56, 110);
    const Shape body = Ellipse(28, 52, 22, 34);
    const Shape neck = Rectangle(20, 8, 16, 24);
    const Shape lip = RoundRect(16, 4, 24, 7, 3);
    const Shape toe = Polygon({22, 84, 34, 84, 30, 104, 26, 104});
    // Each handle is one stroke through three points, from the neck out and down to the shoulder.
    // The right one mirrors the left about x = 28, the middle of the canvas: 19 answers 37, and 8
    // answers 48.
    const Shape handles = Union(Stroke({19, 14, 8, 16, 8, 30}, 2.4f, 2.4f), Stroke({37, 14, 48, 16, 48, 30}, 2.4f, 2.4f));
    const Shape all = UnionOf({body, neck, lip, toe, handles});
    Rim(*c, all, kInk, 1.2f);
    c->Fill(all, Rounded(6, 4, 44, 100, k.main));
    c->Fill(Intersection(body, Rectangle(0, 40, 56, 6)), k.second);
    c->Fill(Intersection(body, Rectangle(0, 62, 56, 3)), k.second);
    c->Fill(Ellipse(20, 44, 4, 14), WithAlpha(Hex(0xFFF4E0), 0.22f), 6);
    return c;
}

Picture Bowl(const Colours& k) {
    auto c = std::make_unique<Canvas>(76, 40);
    // Keeps the lower half of a deep ellipse. The shallow ellipse joined to it at the same centre
    // and width closes the top as an opening seen slightly from above.
    const Shape outside = Intersection(Ellipse(38, 12, 34, 24), Rectangle(0, 12, 76, 30));
    const Shape all = UnionOf({outside, Ellipse(38, 12, 34, 7), Polygon({30, 33, 46, 33, 48, 37, 28, 37})});
    Rim(*c, all, kInk, 1.2f);
    c->Fill(all, Rounded(4, 5, 68, 32, k.main));
    // The inside is darker at the upper edge, where the near wall shades it, and lighter lower
    // down. It is smaller than the opening by 4 pixels at the sides and 2 above and below, which
    // leaves the lip showing.
    c->Fill(Ellipse(38, 12, 30, 5), Vertical(7, 17, Scaled(k.main, 0.45f), Scaled(k.main, 0.8f)));
    c->Fill(Intersection(outside, Rectangle(0, 20, 76, 4)), k.second);
    return c;
}

// A plate stood on its edge against the wall: the face shows.
Picture Plate(const Colours& k) {
    auto c = std::make_unique<Canvas>(66, 66);
    const Shape disc = Circle(33, 33, 29);
    Rim(*c, disc, kInk, 1.2f);
    c->Fill(disc, Rounded(4, 4, 58, 58, k.main, 0.6f));
    c->Fill(Outline(Circle(33, 33, 22), 1.6f), k.second);
    c->Fill(Circle(33, 33, 9), Rounded(24, 24, 18, 18, k.second, 0.5f));
    for (int i = 0; i < 8; ++i) {
        // Eight dots, 45 degrees apart. Their distance of 15.5 is halfway between the centre
        // disc's radius of 9 and the ring's 22, so that with a radius of 3.2 they touch neither.
        const float a = i * kPi / 4;
        c->Fill(Ellipse(33 + 15.5f * std::cos(a), 33 + 15.5f * std::sin(a), 3.2f, 3.2f), k.third);
    }
    c->Fill(Ellipse(22, 20, 8, 4), WithAlpha(Hex(0xFFFFFF), 0.25f), 5);
    return c;
}

Picture Goblet(const Colours& k) {
    auto c = std::make_unique<Canvas>(44, 58);
    const Shape cup = Intersection(Ellipse(22, 8, 18, 24), Rectangle(0, 6, 44, 26));
    // The parts overlap on purpose: the stem begins at y = 28 inside the cup, which ends at 32,
    // and runs to 44, inside the foot that starts at 43. Parts that merely met could let the ink
    // show through at the joint.
    const Shape all = UnionOf({cup, Ellipse(22, 8, 18, 4), Rectangle(20, 28, 4, 16), Ellipse(22, 47, 12, 4)});
    Rim(*c, all, kInk, 1.1f);
    c->Fill(all, Rounded(4, 4, 36, 48, k.main, 1.2f));
    c->Fill(Ellipse(22, 8, 15, 2.6f), Scaled(k.main, 0.45f));
    c->Fill(Intersection(cup, Rectangle(0, 14, 44, 3)), k.third);
    return c;
}

Picture Basket(const Colours&) {
    auto c = std::make_unique<Canvas>(84, 64);
    const Rgba straw = Hex(0xC89A50);
    const Shape body = Polygon({8, 26, 76, 26, 68, 60, 16, 60});
    // Only the part of the hoop above y = 27 is kept, one pixel below the body's upper edge at 26,
    // so that the hoop seems to go into the basket without a gap.
    const Shape handle = Intersection(Outline(Ellipse(42, 28, 28, 24), 2.4f), Rectangle(0, 0, 84, 27));
    Rim(*c, Union(body, handle), kInk, 1.2f);
    c->Fill(handle, Rounded(14, 4, 56, 24, straw));
    c->Fill(body, Rounded(8, 26, 68, 34, straw));
    // Weave lines across, then canes downwards. The canes lean inwards as the body narrows: the
    // one from x = 12 ends at 13, the one from x = 75 ends at about 69.7. Intersection with the
    // body trims whatever passes its slanting sides.
    for (float y = 30; y < 60; y += 5) c->Fill(Intersection(Rectangle(0, y, 84, 1.4f), body), Scaled(straw, 0.6f));
    for (float x = 12; x < 76; x += 7)
        c->Fill(Intersection(Stroke({x, 26, x - 2 + (x - 42) * -0.1f, 60}, 0.8f, 0.8f), body), Scaled(straw, 0.7f));
    c->Fill(RoundRect(6, 23, 72, 6, 3), Rounded(6, 23, 72, 6, Scaled(straw, 1.1f)));
    // Fruit in it.
    for (float x : {26.0f, 40.0f, 55.0f}) {
        c->Fill(Circle(x, 22, 7), Rounded(x - 7, 15, 14, 14, Hex(x < 40 ? 0xB83A24 : 0x8AA030)));
    }
    return c;
}

Picture Scroll(const Colours& k) {
    auto c = std::make_unique<Canvas>(86, 30);
    const Shape roll = RoundRect(10, 6, 66, 18, 8);
    const Shape knobs = Union(Circle(7, 15, 5), Circle(79, 15, 5));
    Rim(*c, Union(roll, knobs), kInk, 1.0f);
    c->Fill(roll, Vertical(6, 24, Hex(0xF0E0B8), Hex(0xA8885A)));
    // Both knobs share one shading box across the whole scroll, so the left one comes out brighter
    // than the right, in keeping with light from the upper left.
    c->Fill(knobs, Rounded(2, 10, 82, 10, k.second));
    c->Fill(Rectangle(40, 6, 5, 18), k.main);
    return c;
}

Picture Tablet(const Colours&) {
    auto c = std::make_unique<Canvas>(48, 60);
    const Shape slab = RoundRect(4, 4, 40, 52, 7);
    Rim(*c, slab, kInk, 1.0f);
    c->Fill(slab, Rounded(4, 4, 40, 52, Hex(0xB8926A), 0.7f));
    for (int row = 0; row < 6; ++row) {
        const float y = 12 + row * 7.0f;
        for (int i = 0; i < 5; ++i) {
            // Odd rows are shifted by 2 pixels so that the marks don't line up in columns. The
            // last mark of such a row starts at x = 38 and ends at 42, still within the slab's
            // edge at 44.
            const float x = 10 + i * 6.5f + (row % 2) * 2;
            c->Fill(Polygon({x, y, x + 4, y + 1.2f, x, y + 3}), Hex(0x6A4A30));
        }
    }
    return c;
}

Picture OilLamp(const Colours& k) {
    auto c = std::make_unique<Canvas>(70, 34);
    const Shape body = Ellipse(30, 20, 22, 10);
    const Shape nozzle = Polygon({44, 14, 64, 16, 64, 24, 44, 26});
    // The ring is cut off at x = 10, just inside the body's left end at 8, so that the handle
    // meets the lamp and does not run on over it.
    const Shape handle = Intersection(Outline(Circle(8, 18, 6), 2.0f), Rectangle(0, 0, 10, 34));
    const Shape all = UnionOf({body, nozzle, handle, Ellipse(30, 30, 10, 3)});
    Rim(*c, all, kInk, 1.1f);
    c->Fill(all, Rounded(6, 10, 58, 22, k.main));
    c->Fill(Circle(30, 16, 4), Scaled(k.main, 0.4f));
    c->Fill(Ellipse(63, 18, 2, 3), Hex(0x1A0A04));
    return c;
}

// One painter for four fruits. The extra kind argument doesn't fit the table's signature, so
// Things() wraps it in small lambdas that pass 0 to 3.
Picture Fruit(const Colours&, int kind) {
    // 0 apple, 1 pear, 2 pomegranate, 3 lemon
    auto c = std::make_unique<Canvas>(38, 44);
    static const std::uint32_t skins[] = {0xB8302A, 0xB0B040, 0xA8282E, 0xE8C840};
    const Rgba skin = Hex(skins[kind % 4]);
    // A round body is the starting point. Pear and lemon replace it with their own outline, while
    // the pomegranate keeps it and adds a crown on top.
    Shape s = Circle(19, 26, 14);
    if (kind == 1) s = Union(Circle(19, 29, 13), Circle(19, 16, 8));
    if (kind == 3) s = Ellipse(19, 26, 16, 12);
    if (kind == 2) s = Union(s, Polygon({15, 10, 23, 10, 25, 14, 13, 14}));
    Rim(*c, s, kInk, 1.0f);
    c->Fill(s, Rounded(5, 8, 28, 32, skin, 1.2f));
    // Only the apple and the pear get a stalk and a leaf. The stalk starts at y = 12, where the
    // apple's circle begins, and on the pear it overlaps the narrower upper part.
    if (kind < 2) {
        c->Fill(Stroke({19, 12, 21, 5}, 1.2f, 0.8f), Hex(0x4A2A10));
        c->Fill(Polygon({21, 8, 30, 4, 26, 10}), Hex(0x4A8A2A));
    }
    c->Fill(Circle(13, 20, 3), WithAlpha(Hex(0xFFFFFF), 0.45f), 3);
    return c;
}

Picture Grapes(const Colours& k) {
    auto c = std::make_unique<Canvas>(44, 58);
    // The bunch follows the variant: dark grapes when red outweighs green in the main colour,
    // green ones otherwise. Variant 3 (0x3A6A9A) gives green grapes, variant 7 (0x6A3A7A) dark
    // ones; equal values, as in variant 9, count as green.
    const Rgba grape = k.main.r > k.main.g ? Hex(0x5A2A5A) : Hex(0x8AA040);
    // Each row is a number of berries and the height of their centres, 18 berries in all.
    const float rows[][2] = {{5, 14}, {4, 22}, {4, 30}, {3, 38}, {2, 46}};
    std::vector<Shape> berries;
    for (const auto& r : rows) {
        const int n = int(r[0]);
        // Centres the row on x = 22. Five berries stand at 7, 14.5, 22, 29.5 and 37; four stand at
        // 10.75, 18.25, 25.75 and 33.25, in the gaps of the row above.
        for (int i = 0; i < n; ++i) berries.push_back(Circle(22 + (i - (n - 1) / 2.0f) * 7.5f, r[1], 4.6f));
    }
    // Rims and bodies go in two passes because the berries overlap, being 9.2 wide at a spacing of
    // 7.5. In a single pass each berry's rim would cut into the neighbours already painted.
    for (const Shape& b : berries) Rim(*c, b, kInk, 1.0f);
    for (const Shape& b : berries) {
        // The shading box starts at the berry's own corner and is twice its radius of 4.6 wide, so
        // every berry has its own highlight and the bunch doesn't read as one lump.
        c->Fill(b, Rounded(b.left, b.top, 9.2f, 9.2f, grape, 1.3f));
    }
    c->Fill(Stroke({22, 9, 22, 3, 27, 2}, 1.4f, 1.0f), Hex(0x4A2A10));
    c->Fill(Polygon({24, 5, 38, 2, 34, 10}), Hex(0x4A7A2A));
    return c;
}

Picture Fish(const Colours&) {
    auto c = std::make_unique<Canvas>(86, 34);
    const Shape body = Ellipse(38, 17, 30, 11);
    const Shape tail = Polygon({64, 17, 82, 5, 78, 17, 82, 29});
    const Shape all = Union(body, tail);
    Rim(*c, all, kInk, 1.0f);
    c->Fill(all, Vertical(6, 28, Hex(0x8AA0B0), Hex(0xD8DCD0)));
    // The scales are thin circles cut to the body, so none spills onto the tail or the background.
    // The eye and the back fin follow and lie over them.
    for (float x = 24; x < 60; x += 6) c->Fill(Intersection(Outline(Circle(x, 14, 4), 0.5f), body), Hex(0x5A7080));
    c->Fill(Circle(17, 14, 2.6f), Hex(0x101010));
    c->Fill(Polygon({36, 7, 48, 2, 50, 8}), Hex(0x6A8090));
    return c;
}

Picture Shell(const Colours&) {
    auto c = std::make_unique<Canvas>(44, 40);
    const Shape s = Union(Intersection(Circle(22, 26, 18), Rectangle(0, 8, 44, 30)), Polygon({16, 34, 28, 34, 26, 38, 18, 38}));
    Rim(*c, s, kInk, 1.0f);
    c->Fill(s, Rounded(4, 8, 36, 30, Hex(0xE8C0A0), 0.8f));
    for (int i = -4; i <= 4; ++i)
        c->Fill(Intersection(Stroke({22, 36, 22 + i * 4.6f, 9}, 0.7f, 0.9f), s), Hex(0xB07858));
    return c;
}

Picture Key(const Colours& k) {
    auto c = std::make_unique<Canvas>(60, 24);
    // A ring of two circles, so that the bow has a real hole: rim and gold leave the middle open,
    // apart from the edge the rim grows inwards.
    const Shape bow = Ring(Circle(11, 12, 8), Circle(11, 12, 4));
    const Shape shaft = Rectangle(18, 10, 34, 4);
    const Shape bit = Union(Rectangle(44, 13, 4, 7), Rectangle(50, 13, 4, 5));
    const Shape all = UnionOf({bow, shaft, bit});
    Rim(*c, all, kInk, 1.0f);
    c->Fill(all, Gold(3, 21, 0.9f));
    (void)k;
    return c;
}

Picture Knife(const Colours& k) {
    auto c = std::make_unique<Canvas>(76, 20);
    const Shape blade = Polygon({26, 6, 66, 8, 73, 10, 66, 13, 26, 14});
    const Shape grip = RoundRect(4, 6, 20, 8, 3);
    const Shape guard = RoundRect(22, 3, 5, 14, 2);
    Rim(*c, UnionOf({blade, grip, guard}), kInk, 1.0f);
    c->Fill(blade, Vertical(6, 14, Hex(0xE0E4E8), Hex(0x7A8088)));
    c->Fill(grip, Rounded(4, 6, 20, 8, k.second));
    c->Fill(guard, Gold(3, 17));
    return c;
}

Picture Flask(const Colours& k) {
    auto c = std::make_unique<Canvas>(40, 74);
    const Shape body = Ellipse(20, 50, 16, 19);
    const Shape neck = Rectangle(15, 10, 10, 26);
    const Shape stopper = RoundRect(13, 4, 14, 8, 2);
    Rim(*c, UnionOf({body, neck, stopper}), kInk, 1.1f);
    const Rgba glass = WithAlpha(k.main, 0.9f);
    // Body and neck are filled as one shape so that no seam shows where they meet. The stopper
    // belongs to the rim's silhouette but gets its own colour next.
    c->Fill(Union(body, neck), Rounded(4, 10, 32, 60, glass, 1.1f));
    c->Fill(stopper, Hex(0x8A5A2A));
    c->Fill(Ellipse(14, 44, 3, 8), WithAlpha(Hex(0xFFFFFF), 0.5f), 3);
    return c;
}

Picture Sack(const Colours&) {
    auto c = std::make_unique<Canvas>(66, 74);
    const Rgba cloth = Hex(0xB89A6A);
    const Shape body = Union(Ellipse(33, 48, 28, 24), Polygon({20, 30, 46, 30, 42, 16, 24, 16}));
    const Shape top = Polygon({22, 16, 44, 16, 50, 5, 33, 10, 16, 5});
    Rim(*c, Union(body, top), kInk, 1.1f);
    c->Fill(body, Rounded(5, 16, 56, 56, cloth));
    c->Fill(top, Rounded(16, 4, 34, 12, cloth));
    c->Fill(RoundRect(22, 15, 22, 4, 2), Hex(0x6A4A2A));
    // The .0f makes the sums floating-point. With plain ints, i * 9 inside the braces would be a
    // narrowing conversion to the list's coordinates, which the language forbids.
    for (int i = 0; i < 4; ++i) c->Fill(Stroke({18.0f + i * 9, 40, 20.0f + i * 9, 66}, 0.6f, 0.6f), Scaled(cloth, 0.8f));
    // Grain spills out of the mouth.
    for (int i = 0; i < 7; ++i) c->Fill(Circle(27 + i * 2.0f, 9 + (i % 3), 1.4f), Hex(0xE8C870));
    return c;
}

Picture Chest(const Colours& k) {
    auto c = std::make_unique<Canvas>(84, 60);
    const Shape box = RoundRect(4, 22, 76, 34, 2);
    // The lid is the upper half of an ellipse, joined to a strip over its last 6 pixels. The strip
    // squares the lower corners, so that the lid is as wide as the box where they meet.
    const Shape lid = Union(Intersection(Ellipse(42, 24, 38, 18), Rectangle(0, 0, 84, 24)), Rectangle(4, 18, 76, 6));
    Rim(*c, Union(box, lid), kInk, 1.2f);
    c->Fill(box, Wood(211, true, 1.3f));
    c->Fill(lid, Wood(213, true, 1.5f));
    // A thin veil over the wood, whitish at the top and blackish at the bottom, makes the flat
    // grain look curved.
    c->Fill(lid, Vertical(6, 24, WithAlpha(Hex(0xFFFFFF), 0.15f), WithAlpha(Hex(0x000000), 0.1f)));
    for (float x : {14.0f, 66.0f}) c->Fill(Rectangle(x, 7, 5, 49), Gold(7, 56, 0.8f));
    c->Fill(RoundRect(36, 26, 12, 14, 2), Gold(26, 40));
    c->Fill(Circle(42, 33, 2), kInk);
    (void)k;
    return c;
}

Picture Rope(const Colours&) {
    auto c = std::make_unique<Canvas>(66, 42);
    const Rgba hemp = Hex(0xB8985A);
    for (int i = 0; i < 4; ++i) {
        // Four coils, each 3 pixels higher and 2 narrower on either side than the one below. They
        // are painted from the bottom up, rim and body together, so that each coil's dark edge
        // separates it from the one it lies on.
        const Shape ring = Outline(Ellipse(33, 24 - i * 3.0f, 27 - i * 2.0f, 13 - i * 1.0f), 3.0f);
        Rim(*c, ring, kInk, 0.8f);
        c->Fill(ring, Rounded(4, 8, 58, 30, hemp));
    }
    for (int i = 0; i < 24; ++i) {
        const float a = i * 2 * kPi / 24;
        // Twenty-four short slanting marks, one every 15 degrees, suggest the twist of the
        // strands. They start on the lowest coil's ellipse (27 by 13) and end slightly further
        // round and inwards; changing that coil means changing these numbers too.
        c->Fill(Stroke({33 + 27 * std::cos(a), 24 + 13 * std::sin(a), 33 + 25 * std::cos(a + 0.15f), 24 + 12 * std::sin(a + 0.15f)}, 0.5f, 0.5f),
                Scaled(hemp, 0.6f));
    }
    return c;
}

Picture Feather(const Colours& k) {
    auto c = std::make_unique<Canvas>(26, 76);
    const Shape vane = Polygon({13, 4, 20, 16, 21, 40, 16, 60, 13, 64, 9, 56, 5, 36, 7, 14});
    Rim(*c, vane, kInk, 0.8f);
    c->Fill(vane, Vertical(4, 64, k.third, k.main));
    // Barbs on the right half only, rising from the quill at x = 13 outwards. The vane trims their
    // ends.
    for (float y = 10; y < 58; y += 4)
        c->Fill(Intersection(Stroke({13, y + 5, 21, y}, 0.5f, 0.5f), vane), Scaled(k.main, 0.7f));
    // The quill runs to y = 72 while the vane ends at 64, which leaves a bare stem below. It is
    // painted last so that it covers the barbs' inner ends.
    c->Fill(Stroke({13, 6, 13, 72}, 0.9f, 0.7f), Hex(0xF0E8D8));
    return c;
}

Picture Bread(const Colours&) {
    auto c = std::make_unique<Canvas>(66, 36);
    const Shape loaf = Intersection(Ellipse(33, 24, 29, 19), Rectangle(0, 4, 66, 28));
    Rim(*c, loaf, kInk, 1.0f);
    c->Fill(loaf, Rounded(4, 5, 58, 27, Hex(0xC88A40), 1.0f));
    for (float x = 18; x < 52; x += 10) c->Fill(Stroke({x, 12, x + 6, 22}, 1.4f, 1.0f), Hex(0xE8C890));
    return c;
}

Picture Garlic(const Colours&) {
    auto c = std::make_unique<Canvas>(38, 42);
    const Shape bulb = Union(Circle(19, 27, 13), Polygon({16, 6, 22, 6, 24, 18, 14, 18}));
    Rim(*c, bulb, kInk, 0.9f);
    c->Fill(bulb, Rounded(6, 6, 26, 34, Hex(0xEDE4D4), 0.7f));
    for (float x : {13.0f, 19.0f, 25.0f}) c->Fill(Stroke({19, 16, x, 38}, 0.5f, 0.5f), Hex(0xB0A090));
    return c;
}

Picture Candle(const Colours& k) {
    auto c = std::make_unique<Canvas>(34, 70);
    const Shape wax = RoundRect(11, 16, 12, 40, 2);
    const Shape holder = Union(Ellipse(17, 60, 14, 5), Rectangle(9, 54, 16, 6));
    Rim(*c, Union(wax, holder), kInk, 1.0f);
    c->Fill(wax, Rounded(11, 16, 12, 40, Hex(0xF0E4C8), 0.8f));
    c->Fill(holder, Gold(54, 66, 0.85f));
    c->Fill(Stroke({17, 16, 17, 12}, 0.6f, 0.6f), kInk);
    // The flame reaches from y = 2 to 14 and is painted after the wick, which ends at 12, so that
    // the wick's tip disappears in it. It has no rim, since it gives light.
    c->Fill(Ellipse(17, 8, 3.2f, 6), Vertical(2, 14, Hex(0xFFF8C0), Hex(0xF08A20)));
    (void)k;
    return c;
}

Picture Mirror(const Colours&) {
    auto c = std::make_unique<Canvas>(44, 78);
    const Shape disc = Circle(22, 24, 19);
    const Shape grip = Union(RoundRect(18, 42, 8, 30, 3), Ellipse(22, 72, 7, 4));
    Rim(*c, Union(disc, grip), kInk, 1.0f);
    c->Fill(disc, GoldAround(22, 24, 0.95f));
    // The polished face has a radius of 15 on a gold disc of 19, which leaves a frame 4 pixels
    // wide. Its glow is centred up and to the left of the middle, like the light on the other
    // things.
    c->Fill(Circle(22, 24, 15), Radial(16, 18, 24, Hex(0xF0E0B0), Hex(0x9A7A40)));
    c->Fill(grip, Rounded(18, 42, 8, 34, Hex(0x6A4A2A)));
    return c;
}

// A bunch of herbs hung up to dry, head down: stems fanning from the tie, grey-green leaves drooping along
// them and small purple flowers at their tips.
Picture Herbs(const Colours&) {
    // WriteScene repeats this size, 46 by 86, when it hangs bunches from the beam, so both places
    // must change together. The string starts at y = 0, without the usual margin, so that no gap
    // shows below the beam.
    auto c = std::make_unique<Canvas>(46, 86);
    c->Fill(Stroke({23, 0, 23, 18}, 0.8f, 0.8f), Hex(0x8A6A3A));
    // A fixed starting number, independent of the stage, so that every bunch is the same picture
    // wherever it is painted.
    Dice dice(4711);
    for (int i = 0; i < 9; ++i) {
        // The stems are spread 2.6 apart with a little chance added. At most dx is 4 * 2.6 + 1.5 =
        // 11.9, which puts the tip at 23 + 19 = 42, and even the flower's 2.2 stays inside the
        // width of 46.
        const float dx = (i - 4) * 2.6f + dice.Between(-1.5f, 1.5f), length = dice.Between(48, 64);
        const float endX = 23 + dx * 1.6f, endY = 18 + length;
        c->Fill(Stroke({23, 18, 23 + dx * 0.8f, 18 + length * 0.5f, endX, endY}, 0.8f, 0.5f), Hex(0x5A5A30));
        for (int j = 0; j < 4; ++j) {
            // Leaves sit at 30%, 47%, 64% and 81% of the way from the tie to the tip. The stem's
            // middle point is exactly halfway between its ends, so the stem is straight and this
            // simple proportion lands on it.
            const float t = 0.3f + 0.17f * j, x = 23 + dx * 1.6f * t, y = 18 + length * t;
            const float side = (i + j) % 2 ? 1.0f : -1.0f;
            c->Fill(Stroke({x, y, x + side * 4, y + 4}, 1.3f, 0.4f), Hex(j % 2 ? 0x7A8050 : 0x8A8A5A));
        }
        c->Fill(Ellipse(endX, endY + 2, 2.2f, 3.5f), Hex(i % 3 ? 0x7A5A9A : 0x9A7AB8));
    }
    // The tie goes on last to cover the point where the nine stems and the string meet.
    c->Fill(RoundRect(18, 15, 10, 6, 2), Hex(0xB09060));
    return c;
}

Picture Cheese(const Colours&) {
    auto c = std::make_unique<Canvas>(56, 40);
    const Shape wheel = Union(Ellipse(28, 26, 24, 10), Rectangle(4, 14, 48, 12));
    const Shape top = Ellipse(28, 14, 24, 10);
    Rim(*c, Union(wheel, top), kInk, 1.0f);
    c->Fill(wheel, Vertical(14, 36, Hex(0xD8A040), Hex(0x9A6A20)));
    c->Fill(top, Rounded(4, 4, 48, 20, Hex(0xF0D080), 0.5f));
    return c;
}

Picture Comb(const Colours&) {
    auto c = std::make_unique<Canvas>(54, 28);
    const Shape back = RoundRect(4, 4, 46, 8, 3);
    // The first tooth is made outside the loop because the union needs a shape to start from. The
    // loop adds ten more, each 2 wide with a gap of 2.
    Shape teeth = Rectangle(6, 10, 2, 14);
    for (float x = 10; x < 48; x += 4) teeth = Union(teeth, Rectangle(x, 10, 2, 14));
    // The rim grows into each gap from both sides, so 0.8 leaves 0.4 pixels open between the
    // teeth. At a width of 1 the comb would become a solid block.
    Rim(*c, Union(back, teeth), kInk, 0.8f);
    c->Fill(Union(back, teeth), Vertical(4, 24, Hex(0xF0E4C8), Hex(0xB8A070)));
    return c;
}

Picture Purse(const Colours& k) {
    auto c = std::make_unique<Canvas>(46, 46);
    const Shape bag = Union(Circle(23, 29, 15), Polygon({16, 16, 30, 16, 36, 6, 10, 6}));
    Rim(*c, bag, kInk, 1.0f);
    c->Fill(bag, Rounded(6, 6, 34, 38, k.main));
    c->Fill(RoundRect(14, 14, 18, 4, 2), Hex(0xD8B060));
    // Two coins lie in front of the bag's lower right edge, the second overlapping the first. They
    // take their gold around their own centres.
    for (float x : {34.0f, 39.0f}) c->Fill(Circle(x, 40, 3.6f), GoldAround(x, 40));
    return c;
}

Picture Hammer(const Colours&) {
    auto c = std::make_unique<Canvas>(34, 74);
    const Shape head = RoundRect(4, 4, 26, 14, 3);
    const Shape haft = RoundRect(14, 14, 6, 56, 3);
    Rim(*c, Union(head, haft), kInk, 1.0f);
    // The haft comes before the head: it starts at y = 14 and the head ends at 18, so the head has
    // to cover its upper end.
    c->Fill(haft, Rounded(14, 14, 6, 56, Hex(0x8A5A2A)));
    c->Fill(head, Vertical(4, 18, Hex(0xB0B4B8), Hex(0x4A4E54)));
    return c;
}

Picture Lyre(const Colours&) {
    auto c = std::make_unique<Canvas>(60, 80);
    const Shape arms = Union(Stroke({14, 74, 8, 46, 12, 20, 6, 6}, 3.2f, 2.4f), Stroke({46, 74, 52, 46, 48, 20, 54, 6}, 3.2f, 2.4f));
    const Shape yoke = RoundRect(6, 12, 48, 5, 2);
    const Shape box = Ellipse(30, 68, 20, 9);
    Rim(*c, UnionOf({arms, yoke, box}), kInk, 1.0f);
    c->Fill(arms, Rounded(4, 4, 52, 72, Hex(0xA87440)));
    c->Fill(yoke, Rounded(6, 12, 48, 5, Hex(0x6A4420)));
    c->Fill(box, Rounded(10, 59, 40, 18, Hex(0xC89A58)));
    // Five strings, at x = 20 to 40, from the yoke down onto the sound box. Painted last, they
    // pass in front of both. Steps of 5 are exact in a float, so the test with <= does reach 40.
    for (float x = 20; x <= 40; x += 5) c->Fill(Stroke({x, 17, x, 66}, 0.45f, 0.45f), Hex(0xF0E8D0));
    return c;
}

Picture Sandal(const Colours&) {
    auto c = std::make_unique<Canvas>(70, 30);
    const Shape sole = RoundRect(4, 18, 62, 8, 4);
    const Shape straps = Union(Outline(Ellipse(40, 18, 12, 9), 1.6f), Stroke({20, 18, 26, 10, 34, 12}, 1.4f, 1.4f));
    // The cut at y = 19 drops the lower half of the strap's ellipse, which would otherwise show
    // across and below the sole. The same cut must be used for rim and fill, or ink would be left
    // where no strap is.
    Rim(*c, Union(sole, Intersection(straps, Rectangle(0, 0, 70, 19))), kInk, 0.8f);
    c->Fill(sole, Rounded(4, 18, 62, 8, Hex(0x8A5A2A)));
    c->Fill(Intersection(straps, Rectangle(0, 0, 70, 19)), Hex(0x6A3A1A));
    return c;
}

Picture Vase(const Colours& k) {
    auto c = std::make_unique<Canvas>(52, 84);
    const Shape body = Union(Ellipse(26, 50, 20, 26), Polygon({18, 8, 34, 8, 32, 30, 20, 30}));
    const Shape lip = Ellipse(26, 8, 12, 4);
    const Shape foot = Polygon({16, 74, 36, 74, 38, 80, 14, 80});
    Rim(*c, UnionOf({body, lip, foot}), kInk, 1.1f);
    c->Fill(UnionOf({body, lip, foot}), Rounded(6, 4, 40, 76, k.main));
    for (int i = 0; i < 3; ++i)
        c->Fill(Intersection(body, Rectangle(0, 36 + i * 10.0f, 52, 2.4f)), i == 1 ? k.third : k.second);
    c->Fill(Ellipse(26, 8, 9, 2.4f), Scaled(k.main, 0.4f));
    c->Fill(Ellipse(18, 44, 3.5f, 12), WithAlpha(Hex(0xFFFFFF), 0.25f), 5);
    return c;
}

struct ThingMaker {
    // One signature for all painters, which is why even those with fixed colours accept a Colours
    // argument. std::function also lets captureless lambdas stand beside plain functions.
    std::function<Picture(const Colours&)> paint;
};

// The table is built on the first call and kept for the program's life, so references and
// iterators into it stay valid. Being a map it is sorted by name, whatever the order of the lines
// here.
const std::map<std::string, ThingMaker>& Things() {
    static const std::map<std::string, ThingMaker> things = {
        {"amphora", {Amphora}},
        {"apple", {[](const Colours& k) { return Fruit(k, 0); }}},
        {"basket", {Basket}},
        {"bowl", {Bowl}},
        {"bread", {Bread}},
        {"candle", {Candle}},
        {"cheese", {Cheese}},
        {"chest", {Chest}},
        {"comb", {Comb}},
        {"feather", {Feather}},
        {"fish", {Fish}},
        {"flask", {Flask}},
        {"garlic", {Garlic}},
        {"goblet", {Goblet}},
        {"grapes", {Grapes}},
        {"hammer", {Hammer}},
        {"herbs", {Herbs}},
        {"jug", {Jug}},
        {"key", {Key}},
        {"knife", {Knife}},
        {"lemon", {[](const Colours& k) { return Fruit(k, 3); }}},
        {"lamp", {OilLamp}},
        {"lyre", {Lyre}},
        {"mirror", {Mirror}},
        {"pear", {[](const Colours& k) { return Fruit(k, 1); }}},
        {"plate", {Plate}},
        {"pomegranate", {[](const Colours& k) { return Fruit(k, 2); }}},
        {"purse", {Purse}},
        {"rope", {Rope}},
        {"sack", {Sack}},
        {"sandal", {Sandal}},
        {"scroll", {Scroll}},
        {"shell", {Shell}},
        {"tablet", {Tablet}},
        {"vase", {Vase}},
    };
    return things;
}

// ---- The stages' rooms

struct Theme {
    // This text is written inside an XML comment, so it must not contain two hyphens in a row.
    const char* place;                // what the room is, for the level file's comment
    Canvas::Paint wall;               // the wall behind the shelves
    Rgba frieze, friezeMark;          // the band under the beam
    float woodLight;                  // the shelves' and counter's wood
    std::uint32_t skyTop, skyLow;     // the window's view
    int view;                         // 0 sea, 1 hills, 2 plain, 3 harbour, 4 cedar coast, 5 tower, 6 desert
    Rgba cloth, clothBand;            // the cloth over the counter
    // Handed out in turn along kinds, starting over when they run out, so the list must not be
    // empty.
    std::vector<int> variants;        // the colour variants of its things
    // Each name must exist in Things(); one that doesn't makes WriteScene fail for the stage. The
    // order matters too, as it decides which variant a thing gets.
    std::vector<const char*> kinds;   // what stands in it
};

// Builds a new theme on each call. The values are listed without names, in the order of Theme's
// fields, so a field added in the middle shifts everything after it. Any stage other than 1 to 6
// gets the warehouse at the end.
Theme StageTheme(int stage) {
    switch (stage) {
    case 1:
        return {"a wine merchant's cellar", Mottled(Hex(0xA8503A), 21, 0.25f, 26), Hex(0x2A1A12), Hex(0xD8B060), 1.1f,
                0x5A90D0, 0xF0E0B0, 1, Hex(0x8A2A22), Hex(0xD8B060), {4, 6, 2, 0},
                {"amphora", "jug", "goblet", "plate", "bowl", "flask", "grapes", "bread", "cheese", "purse", "scroll",
                 "lamp", "key", "knife", "sack", "basket", "apple", "pear", "garlic", "herbs", "tablet", "candle",
                 "rope", "mirror"}};
    case 2:
        return {"a potter's store-room on an island", Mottled(Hex(0xE6DCC8), 11, 0.18f, 30), Hex(0x2A4A8A), Hex(0xE8E0D0),
                1.35f, 0x4A80C8, 0xD8E8F0, 0, Hex(0x2A4A8A), Hex(0xE8E0D0), {0, 1, 2, 3},
                {"amphora", "jug", "bowl", "plate", "goblet", "vase", "basket", "scroll", "lamp", "grapes", "apple",
                 "pomegranate", "fish", "shell", "bread", "cheese", "lyre", "sandal", "flask", "herbs", "garlic",
                 "rope", "comb", "key"}};
    case 3:
        return {"an armoury in the city walls", Bricks(Hex(0x8A7A64), 31, 46, 22, 0.55f), Hex(0x4A3A2A), Hex(0xC89A48),
                1.0f, 0x6A4A8A, 0xF09A5A, 2, Hex(0x3A5A3A), Hex(0xC89A48), {6, 9, 4, 2},
                {"hammer", "knife", "chest", "key", "sack", "rope", "jug", "bowl", "goblet", "lamp", "candle", "bread",
                 "cheese", "mirror", "plate", "amphora", "purse", "scroll", "flask", "sandal", "apple", "garlic",
                 "herbs", "vase"}};
    case 4:
        return {"a dyer's shop by the sea", Mottled(Hex(0xD0A860), 51, 0.22f, 22), Hex(0x5A2470), Hex(0xE0C070), 1.15f,
                0x5A8AC8, 0xF0D8A0, 4, Hex(0x5A2470), Hex(0x40A0A0), {7, 3, 5, 6},
                {"flask", "vase", "bowl", "jug", "shell", "fish", "rope", "basket", "purse", "mirror", "comb",
                 "feather", "scroll", "lamp", "candle", "grapes", "lemon", "pomegranate", "bread", "key", "goblet",
                 "plate", "amphora", "sack"}};
    case 5:
        return {"a temple store-room", Bricks(Hex(0x2A5A9A), 61, 34, 17, 0.5f), Hex(0xD8A830), Hex(0x2A4A8A), 1.0f,
                0x8AB0D8, 0xF8E0A8, 5, Hex(0xD89A30), Hex(0x2A4A8A), {3, 6, 4, 5},
                {"tablet", "vase", "jug", "goblet", "bowl", "plate", "lamp", "candle", "chest", "purse", "key",
                 "scroll", "grapes", "pomegranate", "bread", "cheese", "sack", "basket", "herbs", "garlic", "flask",
                 "mirror", "feather", "amphora"}};
    case 6:
        return {"a scribe's room by the river", Mottled(Hex(0xD8C090), 71, 0.2f, 24), Hex(0x2A6A7A), Hex(0xC83A2A),
                1.3f, 0x5A8AC0, 0xF0C8A0, 6, Hex(0xE8E0C8), Hex(0x2A6A9A), {8, 3, 2, 6},
                {"scroll", "tablet", "feather", "vase", "jug", "bowl", "plate", "goblet", "lamp", "basket", "bread",
                 "fish", "lemon", "pomegranate", "grapes", "garlic", "mirror", "comb", "sandal", "chest", "purse",
                 "flask", "key", "sack"}};
    default:
        return {"a harbour warehouse", Bricks(Hex(0xC8A070), 41, 40, 18, 0.6f), Hex(0x5A2A4A), Hex(0xE8D0A0), 1.2f,
                0x4A7AB8, 0xE8D8B0, 3, Hex(0x6A3A7A), Hex(0xE0C070), {7, 4, 2, 3},
                {"amphora", "sack", "rope", "fish", "shell", "chest", "basket", "jug", "flask", "lamp", "knife",
                 "purse", "scroll", "plate", "bowl", "pomegranate", "lemon", "bread", "garlic", "herbs", "key",
                 "goblet", "vase", "comb"}};
    }
}

// Scene layout (pixels of the 600 x 600 picture, y down).
constexpr float kBeamBottom = 22;
// Heights on which things stand. A shelf reaches 14 pixels below its top, so the lower one ends at
// 298, just above the counter at 302; its brackets go further down and vanish behind the counter.
constexpr float kShelfTop[2] = {146, 284};  // the shelves' upper faces
constexpr float kShelfRight = 402;
constexpr float kWindowLeft = 428, kWindowRight = 584, kWindowTop = 40, kWindowBottom = 250;
// Lies 12 pixels below the window's lower edge. That strip is painted as the slanting bottom of
// the wall opening.
constexpr float kSillTop = 262;
constexpr float kCounterTop = 302;

// Paints sky, cloud and then the land, from far to near. Large areas scale with the rectangle, but
// houses, trees and ships use fixed pixel sizes and are not clipped to it. They suit the room's
// window, 156 wide, where the last house ends 144 from the left; a much narrower area would be
// overrun.
void PaintView(Canvas& c, const Theme& t, float left, float top, float right, float bottom) {
    const Shape pane = Rectangle(left, top, right - left, bottom - top);
    c.Fill(pane, Vertical(top, bottom, Hex(t.skyTop), Hex(t.skyLow)));
    // The horizon lies 62% of the way down; in the room's window, from 40 to 250, that is y = 170.
    const float w = right - left, horizon = top + (bottom - top) * 0.62f;
    const Rgba sea = Hex(0x2A6A9A), far = Hex(0x6A7A8A);
    c.Fill(Ellipse(left + w * 0.7f, top + 40, 40, 10), WithAlpha(Hex(0xFFFFFF), 0.5f), 14);
    switch (t.view) {
    case 0:  // the sea and white houses on the shore
    case 4:
        c.Fill(Rectangle(left, horizon, w, bottom - horizon), Vertical(horizon, bottom, Hex(0x3A7AB0), sea));
        c.Fill(Polygon({left, bottom, left, horizon + 20, left + w * 0.5f, horizon + 34, left + w, horizon + 44, right,
                        bottom}),
               Hex(t.view == 0 ? 0xC8A878 : 0x5A7A3A));
        if (t.view == 0) {
            for (int i = 0; i < 5; ++i) {
                const float x = left + 12 + i * 28.0f, y = horizon + 26 + i * 3.0f;
                c.Fill(Rectangle(x, y - 12, 20, 14), Hex(0xF4F0E8));
                c.Fill(Rectangle(x + 7, y - 6, 5, 8), Hex(0x2A4A8A));
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                const float x = left + 20 + i * 36.0f, y = horizon + 30 + i * 3.0f;
                c.Fill(Polygon({x, y - 36, x - 14, y, x + 14, y}), Hex(0x2A4A2A));
            }
        }
        break;
    case 1:  // green hills with cypresses
        c.Fill(Polygon({left, bottom, left, horizon, left + w * 0.4f, horizon - 14, right, horizon + 6, right, bottom}),
               Hex(0x5A8A3A));
        for (int i = 0; i < 5; ++i) {
            const float x = left + 18 + i * 30.0f;
            c.Fill(Ellipse(x, horizon - 10 + (i % 2) * 8, 5, 22), Hex(0x2A4A20));
        }
        break;
    case 2:  // a plain at dusk and the camp's fires
        c.Fill(Polygon({left, bottom, left, horizon + 2, right, horizon - 4, right, bottom}), Hex(0x4A4A30));
        for (int i = 0; i < 6; ++i) c.Fill(Circle(left + 20 + i * 24.0f, horizon + 16 + (i % 3) * 6, 2), Hex(0xFFC060), 3);
        break;
    case 3:  // a harbour with ships
        c.Fill(Rectangle(left, horizon, w, bottom - horizon), Vertical(horizon, bottom, Hex(0x3A7AB0), sea));
        for (int i = 0; i < 2; ++i) {
            const float x = left + 40 + i * 70.0f, y = horizon + 20 + i * 14.0f;
            c.Fill(Polygon({x - 26, y, x + 26, y, x + 18, y + 9, x - 18, y + 9}), Hex(0x4A2A1A));
            c.Fill(Rectangle(x - 1, y - 40, 2, 40), Hex(0x3A2A1A));
            c.Fill(Polygon({x - 20, y - 36, x + 20, y - 36, x + 17, y - 8, x - 17, y - 8}), Hex(i ? 0xE8E0D0 : 0xA03A5A));
        }
        break;
    case 5:  // a stepped tower in the plain
        c.Fill(Rectangle(left, horizon, w, bottom - horizon), Hex(0xC8A060));
        for (int i = 0; i < 5; ++i)
            c.Fill(Rectangle(left + w * 0.2f + i * 8, horizon - 12 - i * 14, w * 0.6f - i * 16, 14), Hex(0x9A6A3A));
        break;
    default:  // pyramids across the river
        c.Fill(Circle(left + w * 0.8f, top + 50, 12), Hex(0xFFF0C0), 2);
        c.Fill(Rectangle(left, horizon, w, bottom - horizon), Hex(0xD8B070));
        c.Fill(Polygon({left + 10, horizon + 2, left + w * 0.4f, horizon - 56, left + w * 0.72f, horizon + 2}), Hex(0xC89850));
        // A darker triangle from the same peak over the right part of the pyramid gives it a side
        // turned away from the sun.
        c.Fill(Polygon({left + w * 0.4f, horizon - 56, left + w * 0.72f, horizon + 2, left + w * 0.48f, horizon + 2}),
               Hex(0x9A6A30));
        c.Fill(Rectangle(left, horizon + 30, w, 14), Hex(0x3A7A9A));
        break;
    }
    (void)far;
}

// A long plank with its front face and the shadow it throws on the wall.
void Shelf(Canvas& c, float left, float right, float top, float light) {
    // The shadow goes first, so that the plank covers its upper part and only the lower edge falls
    // on the wall. The upper face and front together cover top - 3 to top + 14.
    c.Fill(Rectangle(left, top + 12, right - left, 14), Hex(0x000000, 0.45f), 10);
    c.Fill(Rectangle(left, top - 3, right - left, 5), Wood(301, true, light * 1.25f));
    c.Fill(Rectangle(left, top + 2, right - left, 12), Wood(303, true, light));
    c.Fill(Rectangle(left, top + 13, right - left, 1.5f), Hex(0x000000, 0.5f));
    for (float x : {left + 30, right - 40}) {
        // Brackets near both ends reach 30 pixels below the plank. They use the wood at 0.8 of the
        // light, so that they stay behind the brighter front.
        c.Fill(Polygon({x, top + 14, x + 10, top + 14, x + 10, top + 44}), Wood(305, false, light * 0.8f));
    }
}

}  // namespace

std::vector<std::string> SceneThingKinds() { return NamesOf(Things()); }

std::vector<std::pair<std::string, int>> StageSceneThings(int stage) {
    const Theme t = StageTheme(stage);
    std::vector<std::pair<std::string, int>> things;
    // Must use the same rule as WriteScene, or the things listed here would differ in colour from
    // those in the level. In stage 1 the variants 4, 6, 2, 0 go to amphora, jug, goblet and plate,
    // and the bowl starts again with 4.
    for (size_t i = 0; i < t.kinds.size(); ++i) things.emplace_back(t.kinds[i], t.variants[i % t.variants.size()]);
    return things;
}

void PaintStageView(Canvas& c, int stage, float left, float top, float right, float bottom) {
    PaintView(c, StageTheme(stage), left, top, right, bottom);
}

// Returns a new canvas that the caller owns, or null when the kind is not in the table. Any
// variant number is accepted, since VariantColours wraps it.
std::unique_ptr<Canvas> PaintSceneThing(const std::string& kind, int variant) {
    auto it = Things().find(kind);
    if (it == Things().end()) return nullptr;
    return it->second.paint(VariantColours(variant));
}

// Built strictly from back to front: wall, frieze, window, shelves, beam, counter, cloth. Many
// pieces are left too long and hidden by the next layer, so moving a step can uncover ends that
// are meant to be covered.
std::unique_ptr<Canvas> PaintSceneBackground(int stage) {
    const Theme t = StageTheme(stage);
    auto c = std::make_unique<Canvas>(kSceneSize, kSceneSize);
    const float size = float(kSceneSize);
    // The wall, darker towards the corners and the floor, as under a lamp.
    c->Fill(Everywhere(), t.wall);
    c->Fill(Everywhere(), [](float x, float y) {
        // The light is centred at (260, 160), over the upper shelf. The black veil grows with the
        // square of the distance and stops at 0.6: the upper left corner gets about 0.31, while
        // the lower right would get 1.1 and is held at 0.6, so some wall always shows.
        const float d = std::hypot((x - 260) / 420.0f, (y - 160) / 380.0f);
        return Rgba{0, 0, 0, std::clamp(d * d * 0.55f, 0.0f, 0.6f)};
    });
    // The frieze under the beam.
    c->Fill(Rectangle(0, kBeamBottom, size, 16), t.frieze);
    // A hook of five points every 20 pixels makes a running key pattern. It stays between y = 26
    // and 34, inside the band that goes from 22 to 38.
    for (float x = 4; x < size; x += 20) {
        c->Fill(Stroke({x, kBeamBottom + 12, x, kBeamBottom + 4, x + 10, kBeamBottom + 4, x + 10, kBeamBottom + 9, x + 6,
                        kBeamBottom + 9},
                       1.2f, 1.2f),
                t.friezeMark);
    }
    // The window: its reveal, the view, the bars and the sill.
    c->Fill(RoundRect(kWindowLeft - 12, kWindowTop - 12, kWindowRight - kWindowLeft + 24, kWindowBottom - kWindowTop + 20, 6),
            Darkened(t.wall, 0.7f));
    PaintView(*c, t, kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
    // The frame and bars come after the view and so hide its edges.
    c->Fill(Outline(Rectangle(kWindowLeft, kWindowTop, kWindowRight - kWindowLeft, kWindowBottom - kWindowTop), 2.5f),
            Wood(307, false, t.woodLight));
    c->Fill(Rectangle((kWindowLeft + kWindowRight) / 2 - 3, kWindowTop, 6, kWindowBottom - kWindowTop), Wood(309, false, t.woodLight));
    c->Fill(Rectangle(kWindowLeft, (kWindowTop + kWindowBottom) / 2 - 2, kWindowRight - kWindowLeft, 5), Wood(311, true, t.woodLight));
    c->Fill(Polygon({kWindowLeft, kWindowBottom, kWindowRight, kWindowBottom, kWindowRight + 10, kSillTop,
                     kWindowLeft - 10, kSillTop}),
            Darkened(t.wall, 0.55f));
    Shelf(*c, kWindowLeft - 18, kWindowRight + 18, kSillTop, t.woodLight);
    // The shelves on the left.
    c->Fill(Rectangle(kShelfRight - 2, kBeamBottom, 14, kCounterTop - kBeamBottom), Wood(313, false, t.woodLight * 0.9f));
    for (float top : kShelfTop) Shelf(*c, 0, kShelfRight, top, t.woodLight);
    // The beam along the ceiling.
    c->Fill(Rectangle(0, 0, size, kBeamBottom), Wood(315, true, t.woodLight * 0.85f));
    // The beam's shadow falls over the frieze and the tops of the window opening and post, so it
    // has to wait until these are painted.
    c->Fill(Rectangle(0, kBeamBottom, size, 6), Hex(0x000000, 0.4f), 6);
    // The counter in front: its top, a cloth thrown over its right half, and its front edge.
    c->Fill(Rectangle(0, kCounterTop - 6, size, 14), Hex(0x000000, 0.55f), 10);
    c->Fill(Rectangle(0, kCounterTop, size, size - kCounterTop), Wood(317, true, t.woodLight * 0.95f));
    // Seams between the counter's boards every 52 pixels, at y = 354, 406, 458, 510 and 562. The
    // limit keeps them clear of the front edge, which starts at 574.
    for (float y = kCounterTop + 52; y < size - 30; y += 52) c->Fill(Rectangle(0, y, size, 1.5f), Hex(0x000000, 0.35f));
    c->Fill(Rectangle(0, kCounterTop, size, 5), Hex(0xFFFFFF, 0.12f));
    const Shape cloth = Polygon({262, kCounterTop + 4, size, kCounterTop + 4, size, size, 250, size});
    c->Fill(Grown(cloth, 3), Hex(0x000000, 0.35f), 6);
    c->Fill(cloth, [&](float x, float y) {
        // The brightness swings between 0.78 and 1.02 in folds about 107 pixels apart. The inner
        // sine shifts them sideways with the height, so that they waver and don't hang like ruled
        // stripes. The noise in the next line adds a fine weave.
        const float fold = 0.9f + 0.12f * std::sin(x / 17.0f + std::sin(y / 40.0f) * 2.0f);
        return Scaled(t.cloth, fold * (1.0f + 0.08f * (Fractal(x / 5.0f, y / 5.0f, 3, 2) - 0.5f)));
    });
    for (float dx : {18.0f, 30.0f}) {
        // Two stripes, each 6 wide, 18 and 30 pixels in from the cloth's left hem. They move 12 to
        // the left on the way down, just as the hem does from 262 to 250, and so stay parallel to
        // it.
        c->Fill(Polygon({262 + dx, kCounterTop + 4, 268 + dx, kCounterTop + 4, 256 + dx, size, 250 + dx, size}), t.clothBand);
    }
    // The front edge comes last, to close off both the boards and the cloth along the bottom of
    // the picture.
    c->Fill(Rectangle(0, size - 26, size, 26), Wood(319, true, t.woodLight * 0.7f));
    c->Fill(Rectangle(0, size - 26, size, 2), Hex(0xFFFFFF, 0.15f));
    return c;
}

namespace {

// The stage's four hidden-object artefacts, as the catalogue lists them.
std::vector<ArtefactDesign> StageArtefacts(int stage) {
    std::vector<ArtefactDesign> found;
    for (const ArtefactDesign& d : GameArtefacts())
        if (d.stage == stage && d.kind == ArtefactDesign::HIDDEN_OBJECT) found.push_back(d);
    return found;
}


// Writes the pictures first and the level file at the very end, so a failure on the way returns
// false without touching the level file, though pictures already written stay. The preview is made
// only when previewFolder isn't empty.
bool WriteScene(const std::string& folder, int stage, const std::string& previewFolder) {
    const Theme theme = StageTheme(stage);
    const std::string name = "Level_" + std::to_string(stage);
    const std::string dir = folder + "/ISpy/" + name;
    std::error_code error;
    // An existing folder counts as success, and with the error code no exception is thrown. If the
    // folder can't be made, writing the background into it fails and reports the path.
    std::filesystem::create_directories(dir, error);
    const std::string backgroundFile = dir + "/background.jpg";
    {
        // The inner block frees the large background canvas before the other pictures are painted.
        // The background covers its whole area and can be a JPEG; the things need PNG for their
        // transparent surroundings.
        const Picture background = PaintSceneBackground(stage);
        if (!platform::image::WriteRgbaJpeg(backgroundFile, background->Width(), background->Height(),
                                             background->ToBytes(), 92)) {
            std::fprintf(stderr, "picturemaker: can't write %s\n", backgroundFile.c_str());
            return false;
        }
    }
    // The things of the room, one picture each.
    std::vector<Sprite> things;
    std::ostringstream resources;
    // The paths in the level are relative and use backslashes, while files on disk are opened with
    // forward slashes under the given folder.
    resources << "        <texture2D id=\"Background\" path=\"ISpy\\" << name << "\\background.jpg\"/>\n";
    for (size_t i = 0; i < theme.kinds.size(); ++i) {
        const std::string kind = theme.kinds[i];
        const Picture picture = PaintSceneThing(kind, theme.variants[i % theme.variants.size()]);
        // The null test must come first, since the right side dereferences the picture. It catches
        // a theme naming a kind that the table doesn't have.
        if (!picture || !WritePng(dir + "/" + kind + ".png", *picture)) return false;
        things.push_back({kind, picture->Width(), picture->Height()});
        resources << "        <texture2D id=\"" << kind << "\" path=\"ISpy\\" << name << "\\" << kind << ".png\"/>\n";
    }
    // The pieces: the catalogue's own pictures of them.
    std::vector<Placement> pieces;
    std::vector<Sprite> pieceSprites;
    for (const ArtefactDesign& d : StageArtefacts(stage)) {
        const PaintedArtefact painted = PaintArtefact(d);
        for (size_t k = 0; k < painted.pieces.size(); ++k) {
            Placement p;
            // Names count from 1 while element counts from 0. The preview builds its keys by the
            // same rule, so a change here must be made there too.
            p.texture = d.id + "_" + std::to_string(k + 1);
            p.objectId = "piece_" + std::to_string(d.n) + "_" + std::to_string(k + 1);
            p.artefact = d.id;
            p.element = int(k);
            // pieces and pieceSprites grow together, so that the same index means the same piece
            // in both when the Dresser gets them.
            pieces.push_back(p);
            pieceSprites.push_back({p.texture, painted.pieces[k].picture->Width(), painted.pieces[k].picture->Height()});
            // The piece's picture is only referred to here, under the artefact's own folder; this
            // function doesn't write it.
            resources << "        <texture2D id=\"" << p.texture << "\" path=\"artefacts\\" << d.id << "\\" << k + 1
                      << ".png\"/>\n";
        }
    }
    // Seeding by stage gives every room its own arrangement. The same dice go to the Dresser and
    // are rolled directly further down, so an extra roll or a moved row changes what is placed
    // afterwards.
    Dice dice(unsigned(stage) * 7919u);
    std::vector<Placement> order;
    // The same list is given for both of the last two arguments, so everything the Dresser places
    // ends up in one sequence with a single drawing order.
    Dresser dresser(dice, things, pieces, pieceSprites, order, order);
    auto thing = [&](float x, float ground, float zoomLo, float zoomHi, float tilt, const char* colour) {
        dresser.Thing(x, ground, zoomLo, zoomHi, tilt, colour);
    };
    auto piece = [&](float x, float ground, const char* colour) { dresser.Piece(x, ground, colour); };
    auto row = [&](float left, float right, float ground, int count, std::vector<int> piecesAt, float zoomLo,
                   float zoomHi, const char* colour) {
        dresser.Row(left, right, ground, count, piecesAt, zoomLo, zoomHi, 8, colour);
    };
    const char* far = "#B8AEA4";  // the back of a shelf lies in its shadow
    const char* near = "#F4EEE8";
    // The upper shelf: a back row, a front row, and what hangs from the beam in front of them.
    row(4, kShelfRight - 4, kShelfTop[0] - 8, 10, {2, 7}, 0.85f, 1.05f, far);
    row(14, kShelfRight - 14, kShelfTop[0], 8, {1, 4, 6}, 0.95f, 1.2f, near);
    // The lower shelf.
    row(4, kShelfRight - 4, kShelfTop[1] - 8, 10, {1, 5, 8}, 0.85f, 1.05f, far);
    row(16, kShelfRight - 16, kShelfTop[1], 8, {3, 6}, 0.95f, 1.2f, near);
    // The window sill.
    row(kWindowLeft - 14, kWindowRight + 14, kSillTop - 5, 5, {1, 3}, 0.8f, 0.95f, far);
    row(kWindowLeft - 4, kWindowRight + 4, kSillTop + 1, 4, {2}, 0.9f, 1.1f, near);
    // Bunches of herbs hung from the beam in front of the upper shelf and beside the window.
    if (std::find_if(things.begin(), things.end(), [](const Sprite& s) { return s.id == "herbs"; }) != things.end()) {
        for (float x : {58.0f, 232.0f, 372.0f, 414.0f}) {
            Placement p;
            p.texture = "herbs";
            char id[24];
            // The id uses the planned position and not the shifted one, so it is the same on every
            // run and unique among the four, for example thing_hung_58.
            std::snprintf(id, sizeof id, "thing_hung_%d", int(x));
            p.objectId = id;
            p.zoom = dice.Between(0.85f, 1.0f);
            p.angle = dice.Between(-4, 4);
            // The bunch is placed by its lower end. At zoom 1 that is 22 + 86 - 2 = 106, which
            // puts its top at y = 20, 2 pixels up on the beam, and its tips well above the shelf
            // at 146.
            Stand(p, x + dice.Between(-8, 8), kBeamBottom + 86 * p.zoom - 2, 46, 86);
            order.push_back(p);
        }
    }
    // On the counter's back edge, in the gap between the panel and the artefacts.
    piece(228, kCounterTop + 26, near);
    // Placed after the piece, 20 pixels to the left and 8 lower, so it stands nearer and can hide
    // part of it.
    thing(208, kCounterTop + 34, 0.85f, 0.95f, 6, near);
    // Anything left over goes on the upper shelf's front edge.
    while (dresser.PiecesLeft()) piece(dice.Between(30, kShelfRight - 30), kShelfTop[0] + 2, near);

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " << theme.place
        << ": made with its pictures by the picture tool. The pieces of the stage's four artefacts hide among the"
           " things on the shelves, the sill and the counter. -->\n<Level>\n    <Resources>\n"
        << resources.str() << "    </Resources>\n    <objects>\n";
    // The background is the first object so that everything else is drawn over it.
    xml << "        <picture x=\"500\" y=\"300\" color=\"#FFFFFF\" angle=\"0\" xZoom=\"1\" yZoom=\"1\" alpha=\"255\""
           " textureId=\"Background\" enabled=\"false\" visible=\"true\" objectId=\"background\"/>\n";
    // Only pieces have an artefact set; ordinary things leave it empty. That is how the two are
    // told apart here.
    for (const Placement& p : order) WritePicture(xml, p, !p.artefact.empty(), true);
    xml << "    </objects>\n</Level>\n";
    if (!previewFolder.empty()) {
        // The room is painted a second time because the earlier canvases are gone by now. The
        // preview then goes through the same list as the level, so it shows the same overlaps.
        Picture preview = PaintSceneBackground(stage);
        std::map<std::string, Picture> sprites;
        for (size_t i = 0; i < theme.kinds.size(); ++i)
            sprites[theme.kinds[i]] = PaintSceneThing(theme.kinds[i], theme.variants[i % theme.variants.size()]);
        for (const ArtefactDesign& d : StageArtefacts(stage)) {
            PaintedArtefact painted = PaintArtefact(d);
            // The pictures are moved out of the painted artefact, which is why it isn't const here
            // as it was above.
            for (size_t k = 0; k < painted.pieces.size(); ++k)
                sprites[d.id + "_" + std::to_string(k + 1)] = std::move(painted.pieces[k].picture);
        }
        // Every texture named in the list must be among the sprites: operator[] would add an empty
        // pointer for a missing name, and it is dereferenced at once.
        for (const Placement& p : order) Compose(*preview, *sprites[p.texture], p);
        if (!WritePng(previewFolder + "/" + name + "_preview.png", *preview)) return false;
    }
    const std::string file = folder + "/ISpy/" + name + ".xml";
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream out(file, std::ios::binary);
    out << xml.str();
    // One test covers all: a stream that failed to open or to write stays in its failed state, and
    // flushing brings out errors still held back by the buffer.
    if (!out.flush()) {
        std::fprintf(stderr, "picturemaker: can't write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Works through the stages from 1 to lastStage and stops at the first failure, leaving the
// finished ones in place. A lastStage below 1 writes nothing and counts as success.
bool WriteHiddenObjectScenes(const std::string& folder, int lastStage, const std::string& previewFolder) {
    for (int stage = 1; stage <= lastStage; ++stage)
        if (!WriteScene(folder, stage, previewFolder)) return false;
    return true;
}
