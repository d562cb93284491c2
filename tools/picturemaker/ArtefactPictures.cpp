/*
 * Paints the game's artefacts, cuts them into pieces and writes their pictures with the catalogue
 * that names them. Data runs from a design (stage, number, kind, element count) to a painter that
 * fills a canvas and returns the object's silhouette. That silhouette then clips the painting,
 * shapes the empty place and, through the clipped picture, decides which pixels are shared out
 * among the pieces. The painters vary their drawing by remainders of the number, so the same
 * design gives the same picture on each run. The catalogue is written last, after its pictures.
 * The artefact screens' own small pictures are painted separately at the end.
 */
#include "ArtefactPictures.h"

#include "AltarScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/image/PictureWriter.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

constexpr int kSize = 141;        // the whole picture
constexpr int kSmallSize = 56;    // the panel's picture of it: 56 / 141 of the whole
constexpr float kMiddle = 70.5f;  // the picture's middle, in pixel coordinates
constexpr float kPi = 3.14159265f;

using Picture = std::unique_ptr<Canvas>;

// Reflects about the vertical middle line: 59 becomes 82, and kMiddle stays where it is because it
// is exactly half of kSize.
float Mirror(float x) { return kSize - x; }

// Takes a flat list of x, y pairs, so only the even indices are reflected. The points keep their
// order, which means a mirrored stroke still starts at the counterpart of its first point.
std::vector<float> Mirrored(const std::vector<float>& xy) {
    std::vector<float> out = xy;
    for (size_t i = 0; i < out.size(); i += 2) out[i] = Mirror(out[i]);
    return out;
}

// Needs at least one shape, since the first is read before the loop has checked anything.
Shape UnionOf(std::initializer_list<Shape> shapes) {
    auto i = shapes.begin();
    Shape all = *i++;
    for (; i != shapes.end(); ++i) all = Union(all, *i);
    return all;
}

// A surface lit from the upper left: brighter there, darker towards the lower right, with a faint grain.
Canvas::Paint Lit(Rgba base, int seed, float contrast = 0.35f) {
    return [=](float x, float y) {
        // The slope is zero along the diagonal x + y = 141, plus the full contrast at the upper
        // left corner and minus it at the lower right. With 0.35 that is 1.35 down to 0.65 before
        // the grain. It is measured on kSize, so a canvas of another size gets the same slope and
        // not one fitted to it.
        const float light = 1.0f + contrast * ((kSize - x - y) / kSize) + 0.08f * (Fractal(x / 9.0f, y / 9.0f, seed, 3) - 0.5f);
        // The floor keeps a strong contrast from driving a colour to black or below zero.
        return Scaled(base, std::max(0.2f, light));
    };
}

// A row of small beads along a circle.
void Beads(Canvas& c, float cx, float cy, float radius, int count, float size, Rgba colour) {
    for (int i = 0; i < count; ++i) {
        const float a = 2 * kPi * i / count;
        c.Fill(Circle(cx + radius * std::cos(a), cy + radius * std::sin(a), size), colour);
    }
}

// ---- Stage 2, Greece: amphorae with a painted band.
Shape Amphora(Canvas& c, int n) {
    // The width depends on n % 3 (29, 32 or 35), the handles and the clay on n % 2, the swapped
    // colours on n % 4. Together they repeat only after 12 numbers.
    const float w = 29.0f + (n % 3) * 3.0f;
    const Shape body = Ellipse(kMiddle, 82, w, 36);
    const std::vector<float> handle = {59, 33, 41, 34, 37 - (n % 2) * 3.0f, 52, 46, 68};
    const Shape silhouette = UnionOf({body, RoundRect(58, 26, 25, 34, 3), RoundRect(50, 18, 41, 10, 4),
                                      Polygon({56, 114, 85, 114, 92, 130, 49, 130}), Stroke(handle, 3.2f, 3.2f),
                                      Stroke(Mirrored(handle), 3.2f, 3.2f)});
    const bool blackBody = n % 4 == 3;
    const Rgba clay = Hex(n % 2 ? 0xC8602E : 0xD27A3C), black = Hex(0x21160F);
    c.Fill(silhouette, Lit(blackBody ? black : clay, n));
    const float bandTop = 70.0f + (n % 3) * 4.0f;
    // The band is cut from the body alone, so it follows the belly's curve and never runs onto the
    // handles.
    const Shape band = Intersection(body, Rectangle(0, bandTop, kSize, 20));
    c.Fill(band, blackBody ? clay : black);
    // A meander in the band.
    std::vector<float> meander;
    for (float x = kMiddle - w; x <= kMiddle + w; x += 6) {
        // Each step of 6 adds one tooth: along the top, down 10, along the bottom. The next step
        // starts at the same x back at the top, which draws the rising edge.
        meander.insert(meander.end(), {x, bandTop + 5, x + 3, bandTop + 5, x + 3, bandTop + 15, x + 6, bandTop + 15});
    }
    // The meander starts and ends at the body's widest extent, so its ends are trimmed by the band
    // shrunk by 2, which also leaves a plain margin round the pattern.
    c.Fill(Intersection(Stroke(meander, 1.0f, 1.0f), Grown(band, -2)), blackBody ? black : clay);
    // Two to four stripes on the neck. The fourth lies at 57 to 59, still above the neck's lower
    // edge at 60, so a fifth would leave it.
    for (int i = 0; i < 2 + n % 3; ++i) c.Fill(Rectangle(58, 36 + 7.0f * i, 25, 2), Scaled(black, 1.2f));
    c.Fill(Ellipse(kMiddle - w * 0.45f, 70, w * 0.22f, 18), WithAlpha(Hex(0xFFF0D8), 0.18f), 8.0f);
    return silhouette;
}

// ---- Stage 1, Rome: coins with a profile in a laurel wreath.
Shape Coin(Canvas& c, int n) {
    const std::uint32_t metals[] = {0xD9A441, 0xC4C8CE, 0xB36A34};
    const Rgba metal = Hex(metals[n % 3]);
    // The outline is the same for each coin; the variety is all in metal, ornaments and the
    // direction of the profile.
    const Shape silhouette = Circle(kMiddle, kMiddle, 63);
    c.Fill(silhouette, Radial(52, 50, 95, Scaled(metal, 1.35f), Scaled(metal, 0.55f)));
    c.Fill(Ring(Circle(kMiddle, kMiddle, 63), Circle(kMiddle, kMiddle, 55)), Lit(Scaled(metal, 0.85f), n, 0.6f));
    Beads(c, kMiddle, kMiddle, 50, 28 + 4 * (n % 2), 1.6f, Scaled(metal, 1.25f));
    // A second ring, a star or nothing inside the beads, so that no two coins of a stage look alike.
    if (n % 4 == 1) c.Fill(Outline(Circle(kMiddle, kMiddle, 45), 1.0f), Scaled(metal, 0.7f));
    if (n % 4 == 2) {
        for (float sx : {-1.0f, 1.0f}) c.Fill(Circle(kMiddle + 32 * sx, 100, 3), Scaled(metal, 1.3f));
    }
    if (n % 4 == 3) c.Fill(Polygon({kMiddle, 108, kMiddle + 5, 116, kMiddle - 5, 116}), Scaled(metal, 0.7f));
    // The profile, facing left or right.
    const float side = n % 2 ? -1.0f : 1.0f;
    const Rgba relief = Scaled(metal, 1.15f), deep = Scaled(metal, 0.6f);
    c.Fill(Ellipse(kMiddle + 3 * side, 66, 19, 24), relief);
    c.Fill(Polygon({kMiddle - 16 * side, 60, kMiddle - 26 * side, 70, kMiddle - 16 * side, 76}), relief);
    c.Fill(RoundRect(kMiddle - 6, 84, 18, 22, 5), relief);
    c.Fill(Circle(kMiddle - 9 * side, 60, 2.2f), deep);
    // The wreath: leaves along the back of the head.
    for (int i = 0; i < 7; ++i) {
        const float a = -1.2f + 0.4f * i;
        const float lx = kMiddle + (6 + 20 * std::cos(a)) * side, ly = 64 + 22 * std::sin(a);
        c.Fill(Ellipse(lx, ly, 5, 2.4f), Scaled(metal, 0.9f));
    }
    // The inscription: short strokes round the edge.
    for (int i = 0; i < 14; ++i) {
        // The strokes cover 0.15 to 0.85 of a half turn. As y grows downwards, even numbers get
        // them along the lower edge, and odd ones, turned by half a circle, along the upper edge.
        const float a = kPi * (0.15f + 0.7f * i / 13.0f) + (n % 2) * kPi;
        c.Fill(Stroke({kMiddle + 40 * std::cos(a), kMiddle + 40 * std::sin(a), kMiddle + 45 * std::cos(a),
                       kMiddle + 45 * std::sin(a)},
                      1.1f, 1.1f),
               deep);
    }
    return silhouette;
}

// ---- Stage 3, Troy: crested bronze helmets.
Shape Helmet(Canvas& c, int n) {
    const Shape dome = Ellipse(kMiddle, 76, 42, 48);
    const std::vector<float> guard = {29, 74, 50, 74, 54, 128, 36, 124};
    const Shape shell = UnionOf({dome, Polygon(guard), Polygon(Mirrored(guard))});
    // A wide slot for the eyes joined to a narrow slit that runs below the cheek guards, so that
    // cutting it out leaves the two guards separate at the bottom.
    const Shape opening = Union(Rectangle(48, 76, 45, 13), Rectangle(63, 80, 15, 60));
    const Shape helmet = Intersection(Ring(shell, opening), Rectangle(0, 0, kSize, 132));
    const std::uint32_t plumes[] = {0xB0281E, 0x2A4A9A, 0xE8E0C8, 0x2A2018};
    // The crest leans 6 to the right for odd numbers and 6 to the left for even ones. Cutting it
    // at y = 34 gives it a flat lower edge on the dome.
    const Shape crest = Intersection(Ellipse(kMiddle + (n % 2 ? 6.0f : -6.0f), 26, 54, 18), Rectangle(0, 0, kSize, 34));
    const Shape silhouette = UnionOf({helmet, crest, RoundRect(64, 26, 13, 10, 2)});
    c.Fill(helmet, GoldAround(60, 50, 0.8f + 0.1f * (n % 3)));
    c.Fill(Outline(Grown(shell, -5), 1.0f), Hex(palette::kGoldDeep));
    const Rgba plume = Hex(plumes[n % 4]);
    c.Fill(crest, Lit(plume, n + 7, 0.5f));
    for (int i = 0; i < 12; ++i) {
        const float x = 22 + 8.5f * i;
        // The hair lines are laid out over a fixed width, 22 to 115.5, whichever way the crest
        // leans, so each is limited to the crest.
        c.Fill(Intersection(Stroke({x, 16, x + 3, 32}, 0.8f, 0.8f), crest), Scaled(plume, 0.6f));
    }
    c.Fill(RoundRect(64, 26, 13, 10, 2), Hex(palette::kGoldLight));
    return silhouette;
}

// ---- Stage 7, Carthage: painted masks.
Shape Mask(Canvas& c, int n) {
    const Shape face = Ellipse(kMiddle, 76, 43 - (n % 3) * 2.0f, 58);
    const Shape headdress = Intersection(Ellipse(kMiddle, 30, 50, 22), Rectangle(0, 8, kSize, 26));
    const Shape holes = UnionOf({Ellipse(52, 66, 10, 5.5f), Ellipse(89, 66, 10, 5.5f), Ellipse(kMiddle, 108, 11, 3.5f)});
    // Eyes and mouth are cut out of the silhouette and not painted dark. They stay clear in the
    // finished picture and belong to no piece.
    const Shape silhouette = Ring(Union(face, headdress), holes);
    const std::uint32_t skins[] = {0xC9A04A, 0xB5673A, 0x3E8A7E, 0xD8C8A0};
    const Rgba skin = Hex(skins[n % 4]);
    c.Fill(silhouette, Lit(skin, n + 3, 0.5f));
    c.Fill(Intersection(headdress, silhouette), GoldAround(50, 16));
    // The circle of beads is wider than the face, so some beads fall outside the mask.
    // PaintArtefact drops whatever lies beyond the silhouette returned here.
    Beads(c, kMiddle, 40, 44, 9, 2.4f, Hex(0x2A4A9A));
    // Paint on the cheeks and the brow.
    const Rgba paint = Hex(n % 2 ? 0x8A1E1E : 0x1E2A5A);
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Stroke({kMiddle + side * 18, 84, kMiddle + side * 30, 92}, 1.6f, 1.0f), paint);
        c.Fill(Stroke({kMiddle + side * 16, 90, kMiddle + side * 28, 99}, 1.6f, 1.0f), paint);
    }
    c.Fill(Stroke({kMiddle, 60, kMiddle - 3, 86, kMiddle + 4, 90}, 2.0f, 1.4f), Scaled(skin, 0.7f));
    c.Fill(Outline(Grown(face, -3), 0.8f), Scaled(skin, 0.6f));
    return silhouette;
}

// ---- Stage 4, Phoenicia: gold amulets with an enamel field and a stone.
Shape Amulet(Canvas& c, int n) {
    const float round = 38.0f + 2.0f * (n % 3), shoulder = n % 3 == 2 ? 60.0f : 72.0f;
    // A circle with a triangle on top makes the drop. The triangle's tip at y = 22 must reach into
    // the loop: the smallest loop, radius 8 round y = 15, ends at 23, which leaves an overlap of
    // just 1.
    const Shape drop = Union(Circle(kMiddle, 86, round), Polygon({kMiddle, 22, kMiddle + round - 4, shoulder, kMiddle - round + 4, shoulder}));
    const float loopSize = 8.0f + 2.0f * (n % 3);
    const Shape loop = Ring(Circle(kMiddle, 15, loopSize), Circle(kMiddle, 15, loopSize - 5));
    const Shape silhouette = Union(drop, loop);
    c.Fill(silhouette, GoldAround(52, 50, 1.0f));
    const std::uint32_t enamels[] = {0x5E2470, 0x8A1E2A, 0x1E6A5A, 0x24408E};
    const Rgba enamel = Hex(enamels[n % 4]);
    // Everything was gilded first, so shrinking the field by 7 leaves a gold rim of that width
    // round the enamel.
    const Shape field = Grown(drop, -7);
    c.Fill(field, Radial(60, 70, 70, Scaled(enamel, 1.3f), Scaled(enamel, 0.6f)));
    Beads(c, kMiddle, 86, 30, 16, 1.6f, Hex(palette::kGoldLight));
    const std::uint32_t stones[] = {0xE04050, 0x40C0E0, 0xF0D040, 0x60E070};
    // The stone's index runs one ahead of the enamel's and wraps round: n % 4 == 3 takes the last
    // enamel and the first stone.
    const Rgba stone = Hex(stones[(n + 1) % 4]);
    c.Fill(Circle(kMiddle, 86, 17), Hex(palette::kGoldDeep));
    c.Fill(Circle(kMiddle, 86, 14), Radial(kMiddle - 5, 80, 18, Scaled(stone, 1.4f), Scaled(stone, 0.5f)));
    c.Fill(Circle(kMiddle - 5, 80, 3), WithAlpha(Hex(0xFFFFFF), 0.8f), 2.0f);
    c.Fill(Stroke({kMiddle, 30, kMiddle, 50}, 2.0f, 1.0f), Hex(palette::kGoldLight));
    return silhouette;
}

// ---- Stage 5, Babylon: robed statuettes on a plinth.
Shape Statuette(Canvas& c, int n) {
    // The hem is 4 wider on each side for odd numbers. The same points serve the silhouette, the
    // cloth and the clipping of the trims, so a change here moves all three together.
    const std::vector<float> robe = {52, 46, 89, 46, 102.0f + (n % 2) * 4, 122, 39.0f - (n % 2) * 4, 122};
    const Shape silhouette =
        UnionOf({Circle(kMiddle, 28, 15), Polygon({55, 21, 86, 21, 89, 5, 52, 5}), Polygon({59, 33, 82, 33, 77, 58, 64, 58}),
                 Polygon(robe), RoundRect(32, 120, 77, 14, 3)});
    const std::uint32_t robes[] = {0x24408E, 0x7A2430, 0x2A6A40, 0x5A3A8A};
    const Rgba cloth = Hex(robes[n % 4]);
    c.Fill(Polygon(robe), Lit(cloth, n + 11, 0.6f));
    const int trims = 2 + n % 3;
    for (int i = 0; i < trims; ++i) {
        // The trims divide the 56 units from y = 64 to the plinth evenly: three of them lie at 64,
        // 82.7 and 101.3. The last one therefore stays clear of the plinth at 120.
        const float y = 64 + 56.0f / trims * i;
        c.Fill(Intersection(Rectangle(0, y, kSize, 3), Polygon(robe)), Hex(palette::kGoldDark));
    }
    c.Fill(Circle(kMiddle, 28, 15), Lit(Hex(0xB07A4A), n, 0.4f));
    const float crown = n % 3 == 0 ? 2.0f : (n % 3 == 1 ? 5.0f : 9.0f);
    c.Fill(Polygon({55, 21, 86, 21, 80 + crown, 5, 61 - crown, 5}), GoldAround(62, 8));
    // The same points as the beard in the silhouette above; the two must be changed together.
    const Shape beard = Polygon({59, 33, 82, 33, 77, 58, 64, 58});
    c.Fill(beard, Hex(0x2A1A10));
    for (int i = 0; i < 4; ++i) c.Fill(Intersection(Rectangle(0, 37 + 5.5f * i, kSize, 1.5f), beard), Hex(0x5A3A22));
    // The bent arm is painted after robe and beard because it lies in front of them.
    c.Fill(Stroke({55, 58, 66, 76, 76, 76}, 4.5f, 3.5f), Lit(Hex(0xB07A4A), n, 0.4f));
    c.Fill(RoundRect(32, 120, 77, 14, 3), Lit(Hex(0x8A7A66), n + 5));
    c.Fill(Circle(64, 27, 1.8f), Hex(0x101010));
    c.Fill(Circle(77, 27, 1.8f), Hex(0x101010));
    return silhouette;
}

// ---- Stage 6, Egypt: ankhs and scarabs in gold and turquoise.
Shape AnkhOrScarab(Canvas& c, int n) {
    // Odd numbers give an ankh and even ones a scarab, while the colour changes every two numbers.
    // So both objects appear in both colours within four numbers.
    const Rgba turquoise = Hex(n % 4 < 2 ? 0x2AA6A0 : 0x2A50B0);
    if (n % 2) {
        const Shape loop = Ring(Ellipse(kMiddle, 38, 23, 29), Ellipse(kMiddle, 38, 12, 18));
        const float reach = 36.0f + 4.0f * (n % 3);
        const Shape bar = RoundRect(kMiddle - reach, 64, 2 * reach, 15, 5);
        const Shape stem = Polygon({62, 76, 79, 76, 88, 134, 53, 134});
        const Shape silhouette = UnionOf({loop, bar, stem});
        // Gold covers the whole ankh first; the inlays are shrunken copies of its parts, and what
        // they leave uncovered is the rim.
        c.Fill(silhouette, GoldAround(50, 40, 1.05f));
        c.Fill(Grown(stem, -5), Lit(turquoise, n, 0.5f));
        c.Fill(Grown(bar, -4), Lit(turquoise, n + 1, 0.5f));
        c.Fill(Ring(Ellipse(kMiddle, 38, 19, 25), Ellipse(kMiddle, 38, 15, 21)), Lit(turquoise, n + 2, 0.5f));
        return silhouette;
    }
    const Shape body = Ellipse(kMiddle, 84, 36, 44);
    const Shape head = Ellipse(kMiddle, 32, 17, 12);
    std::vector<Shape> legs;
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> leg = {48, 62.0f + 22 * i, 30, 56.0f + 24 * i, 24, 70.0f + 24 * i};
        legs.push_back(Stroke(leg, 2.6f, 1.6f));
        legs.push_back(Stroke(Mirrored(leg), 2.6f, 1.6f));
    }
    Shape silhouette = Union(body, head);
    for (const Shape& leg : legs) silhouette = Union(silhouette, leg);
    // The legs start inside the body at x = 48, so they are filled before it and the body hides
    // their inner ends.
    for (const Shape& leg : legs) c.Fill(leg, Hex(palette::kGoldDeep));
    c.Fill(body, Radial(56, 66, 70, Scaled(turquoise, 1.4f), Scaled(turquoise, 0.55f)));
    c.Fill(head, GoldAround(64, 26));
    c.Fill(Stroke({kMiddle, 44, kMiddle, 128}, 1.2f, 1.2f), Hex(palette::kGoldLight));
    c.Fill(Outline(body, 1.4f), Hex(palette::kGoldDark));
    c.Fill(Stroke({40, 60, kMiddle, 52, 101, 60}, 1.2f, 1.2f), Hex(palette::kGoldLight));
    for (int i = 0; i < n % 3 + 1; ++i) {
        for (float side : {-1.0f, 1.0f}) c.Fill(Circle(kMiddle + side * 17, 78 + 16.0f * i, 4), Hex(palette::kGoldLight));
    }
    return silhouette;
}

// ---- The crystal of a stage: a cut gem of facets, each lit differently.
Shape Crystal(Canvas& c, int stage) {
    const std::uint32_t colours[] = {0xD02040, 0x3A8AE0, 0xE0A020, 0x9040D0, 0x2040C0, 0xE0C040, 0x20B060};
    const Rgba gem = Hex(colours[(stage - 1) % 7]);
    const float r = 64, h = 0.5f * r, w = 0.866f * r;
    // A hexagon standing on its point, listed clockwise from the top corner. The facets, the table
    // and the edge lines below all index these twelve numbers as x, y pairs.
    const std::vector<float> outline = {kMiddle,     kMiddle - r, kMiddle + w, kMiddle - h, kMiddle + w, kMiddle + h,
                                        kMiddle,     kMiddle + r, kMiddle - w, kMiddle + h, kMiddle - w, kMiddle - h};
    const Shape silhouette = Polygon(outline);
    const float light[] = {1.45f, 1.05f, 0.7f, 0.55f, 0.85f, 1.25f};
    for (int i = 0; i < 6; ++i) {
        const float ax = outline[2 * i], ay = outline[2 * i + 1];
        // The remainder by 12 closes the ring: the last facet, i = 5, joins corner 5 to corner 0.
        // The brightness list follows the same order, so its first value lights the upper right
        // facet.
        const float bx = outline[(2 * i + 2) % 12], by = outline[(2 * i + 3) % 12];
        c.Fill(Polygon({kMiddle, kMiddle, ax, ay, bx, by}), Scaled(gem, light[i]));
    }
    const float t = 0.45f * r;
    std::vector<float> table;
    // The flat top is the outline drawn in to 0.45 of its distance from the middle; t above is the
    // same factor applied to the radius, for the highlight.
    for (int i = 0; i < 6; ++i) table.insert(table.end(), {kMiddle + (outline[2 * i] - kMiddle) * 0.45f, kMiddle + (outline[2 * i + 1] - kMiddle) * 0.45f});
    c.Fill(Polygon(table), Radial(kMiddle - t * 0.4f, kMiddle - t * 0.4f, t * 1.4f, Scaled(gem, 1.7f), Scaled(gem, 1.0f)));
    c.Fill(Outline(Polygon(table), 0.6f), WithAlpha(Hex(0xFFFFFF), 0.5f));
    for (int i = 0; i < 6; ++i) {
        c.Fill(Stroke({kMiddle, kMiddle, outline[2 * i], outline[2 * i + 1]}, 0.5f, 0.5f), WithAlpha(Hex(0xFFFFFF), 0.25f));
    }
    c.Fill(Outline(silhouette, 0.8f), Scaled(gem, 0.5f));
    return silhouette;
}

// The kind is tested before the stage, since a crystal carries a real stage number too and would
// otherwise be painted as one of that stage's objects. The default takes stage 7.
Shape PaintWhole(Canvas& c, const ArtefactDesign& d) {
    if (d.kind == ArtefactDesign::CRYSTAL) return Crystal(c, d.stage);
    switch (d.stage) {
    case 1: return Coin(c, d.n);
    case 2: return Amphora(c, d.n);
    case 3: return Helmet(c, d.n);
    case 4: return Amulet(c, d.n);
    case 5: return Statuette(c, d.n);
    case 6: return AnkhOrScarab(c, d.n);
    default: return Mask(c, d.n);
    }
}

// The pieces as sectors round the picture's middle, their edges slightly wavy; the cut turns from artefact to
// artefact. Sectors that would leave a piece tiny are turned until every piece has a fair share.
std::vector<int> CutIntoPieces(const Canvas& whole, const ArtefactDesign& d) {
    const int count = std::max(1, d.elements);
    // One entry for each pixel, row by row: the index of its piece, or -1 where the picture is
    // clear. A pixel has a single label, so pieces never overlap and together they cover the
    // painted area without gaps.
    std::vector<int> label(size_t(kSize) * kSize, -1);
    for (int attempt = 0; attempt < 12; ++attempt) {
        const float start = 0.7f + 0.37f * d.n + 0.5f * d.stage + 0.26f * attempt;
        std::vector<int> area(size_t(count), 0);
        int total = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const size_t at = size_t(y) * kSize + x;
                label[at] = -1;
                if (whole.At(x, y).a <= 0.004f) continue;
                const float dx = x + 0.5f - kMiddle, dy = y + 0.5f - kMiddle;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The sine shifts the cut by up to 0.16 radians depending on the distance from the
                // middle, which turns straight edges into waves.
                float a = std::atan2(dy, dx) - start + 0.16f * std::sin(0.11f * r + d.n);
                a = std::fmod(a, 2 * kPi);
                if (a < 0) a += 2 * kPi;
                // The angle is now between 0 and a full turn. Rounding can bring it to the full
                // turn itself, which would give the index count, hence the limit.
                label[at] = std::min(count - 1, int(a / (2 * kPi / count)));
                ++area[size_t(label[at])];
                ++total;
            }
        }
        // Accepts the cut when the smallest piece has at least a third of an equal share. With 4
        // pieces and 12000 pixels an equal share is 3000, so 1000 is enough. If none of the 12
        // turns passes, the labels of the last one are used.
        if (*std::min_element(area.begin(), area.end()) * count * 3 >= total) break;
    }
    return label;
}

// Collects the pixels with one label into a picture just large enough for them and works out its
// place, centre and sparkles. Left, top and the others are inclusive pixel indices, which is why
// the size adds 1.
ArtefactPiece CutPiece(const Canvas& whole, const std::vector<int>& label, int index) {
    int left = kSize, right = -1, top = kSize, bottom = -1;
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (label[size_t(y) * kSize + x] != index) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            sumX += x + 0.5, sumY += y + 0.5, ++count;
        }
    }
    ArtefactPiece piece;
    // A label without pixels gives a picture of 1 x 1 with no sparkles, so the piece count still
    // matches the design and the canvas pointer is set.
    if (count == 0) {
        piece.picture = std::make_unique<Canvas>(1, 1);
        return piece;
    }
    const int width = right - left + 1, height = bottom - top + 1;
    piece.picture = std::make_unique<Canvas>(width, height);
    piece.picture->Fill(Everywhere(), [&](float px, float py) {
        const int x = left + int(px), y = top + int(py);
        // The box of a sector also holds pixels of its neighbours; these are left clear.
        return label[size_t(y) * kSize + x] == index ? whole.At(x, y) : Rgba();
    });
    // The catalogue counts from the lower-left corner, y up.
    piece.x = left;
    // The distance from the picture's lower edge to the piece's: a piece whose last row is 140
    // gets 0, one ending at row 100 gets 40.
    piece.y = kSize - (bottom + 1);
    const float centreX = float(sumX / count), centreY = float(sumY / count);
    piece.cx = int(std::lround(centreX - left));
    // The centre is the mean of the painted pixels, not the middle of the box, and is measured
    // from the piece's own lower left corner.
    piece.cy = int(std::lround(bottom + 1 - centreY));
    // Sparkles at the middle and towards both sides, where the piece has paint.
    const float offsets[][2] = {{0, 0}, {-0.3f, -0.2f}, {0.3f, 0.25f}};
    for (const auto& o : offsets) {
        const int x = int(centreX + o[0] * width), y = int(centreY + o[1] * height);
        // The mean can lie outside a curved or pierced piece, so each spot is tested against the
        // labels. A piece may end up with fewer than three sparkles, or none.
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || label[size_t(y) * kSize + x] != index) continue;
        piece.lights.push_back({x - left, bottom - y});
    }
    return piece;
}

// Averages a rectangle of the source, counting a pixel by the part of it that is covered. At 141
// to 56 one target pixel spans 2.518 source pixels, so the first takes pixels 0 and 1 whole and
// 0.518 of pixel 2.
Rgba AreaAverage(const Canvas& source, float x0, float y0, float x1, float y1) {
    float r = 0, g = 0, b = 0, a = 0, weight = 0;
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y) {
        const float wy = std::min(y1, y + 1.0f) - std::max(y0, float(y));
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            if (x < 0 || y < 0 || x >= source.Width() || y >= source.Height()) continue;
            const float w = wy * (std::min(x1, x + 1.0f) - std::max(x0, float(x)));
            const Rgba p = source.At(x, y);
            // Colours are weighted by their opacity so that clear pixels don't darken the edges.
            // Half solid red and half clear gives pure red at opacity 0.5.
            r += p.r * p.a * w, g += p.g * p.a * w, b += p.b * p.a * w, a += p.a * w, weight += w;
        }
    }
    if (a <= 0 || weight <= 0) return Rgba();
    return Rgba{r / a, g / a, b / a, a / weight};
}

bool Write(const std::string& path, const Canvas& canvas) {
    if (platform::image::WriteRgbaPng(path, canvas.Width(), canvas.Height(), canvas.ToBytes())) return true;
    std::fprintf(stderr, "picturemaker: can't write %s\n", path.c_str());
    return false;
}

// The empty place: the artefact's shape dark and half clear, its edge engraved.
Picture Substrate(const Shape& silhouette) {
    // Takes the silhouette and not the painting, so the empty place shows only the outline and
    // none of the ornaments.
    auto c = std::make_unique<Canvas>(kSize, kSize);
    c->Fill(silhouette, Hex(0x1A1008, 0.55f));
    c->Fill(Outline(Grown(silhouette, -1.5f), 0.9f), Hex(palette::kParchmentLight, 0.45f));
    return c;
}

}  // namespace

std::vector<ArtefactDesign> GameArtefacts() {
    std::vector<ArtefactDesign> list;
    for (int stage = 1; stage <= 7; ++stage) {
        // Stages 1 to 3 hold two match-3 levels on each side of the hidden-object level, the later ones four.
        const int match3 = stage <= 3 ? 2 : 4;
        const int count = 2 * match3 + 4;
        for (int n = 1; n <= count; ++n) {
            ArtefactDesign d;
            d.id = "Artefact_" + std::to_string(stage) + "_" + std::to_string(n);
            d.stage = stage;
            d.n = n;
            // The hidden-object numbers are the four in the middle: 3 to 6 of 8 in the early
            // stages, 5 to 8 of 12 in the later ones. The list's order is also the order of the
            // catalogue.
            d.kind = n <= match3 || n > match3 + 4 ? ArtefactDesign::MATCH3 : ArtefactDesign::HIDDEN_OBJECT;
            // The very first level brings three pieces down; every other artefact has four.
            d.elements = d.id == "Artefact_1_1" ? 3 : 4;
            list.push_back(d);
        }
        ArtefactDesign crystal;
        crystal.id = "Crystal_" + std::to_string(stage);
        crystal.stage = stage;
        crystal.kind = ArtefactDesign::CRYSTAL;
        crystal.elements = 6;
        list.push_back(crystal);
    }
    return list;
}

// Stage, number and kind decide what is painted, while the id only names the folder and the entry.
// The ids must differ from those of GameArtefacts, as both sets are written to the same place.
std::vector<ArtefactDesign> HelpArtefacts() {
    const struct {
        const char* id;
        int stage, n;
        ArtefactDesign::Kind kind;
        int elements;
    } designs[] = {{"Rome4", 1, 5, ArtefactDesign::MATCH3, 3},
                   {"Rome5", 1, 6, ArtefactDesign::HIDDEN_OBJECT, 5},
                   {"Greece1", 3, 2, ArtefactDesign::HIDDEN_OBJECT, 4},
                   {"RomeCrystal", 1, 0, ArtefactDesign::CRYSTAL, 6}};
    // The help screen shows its crystal through a window that starts 18 units into the picture.
    std::vector<ArtefactDesign> list;
    for (const auto& h : designs) {
        ArtefactDesign d;
        d.id = h.id;
        d.stage = h.stage;
        d.n = h.n;
        d.kind = h.kind;
        d.elements = h.elements;
        if (d.kind == ArtefactDesign::CRYSTAL) {
            // At 0.8 and shifted by 10, the gem's left edge moves from about 15 to about 36.
            d.scale = 0.8f;
            d.dx = 10.0f;
        }
        list.push_back(d);
    }
    return list;
}

// Each target pixel averages its own rectangle of the source. Width and height are scaled
// independently, and a size below 1 is raised to 1.
std::unique_ptr<Canvas> Downscaled(const Canvas& source, int width, int height) {
    auto c = std::make_unique<Canvas>(std::max(1, width), std::max(1, height));
    const float sx = float(source.Width()) / c->Width(), sy = float(source.Height()) / c->Height();
    c->Fill(Everywhere(), [&](float px, float py) {
        const float x = std::floor(px), y = std::floor(py);
        return AreaAverage(source, x * sx, y * sy, (x + 1) * sx, (y + 1) * sy);
    });
    return c;
}

// Paints on a scratch canvas, clips the result by the silhouette into the whole picture, then
// derives the empty place and the pieces. The pieces are cut from the clipped picture, so stray
// ornaments can't enlarge them.
PaintedArtefact PaintArtefact(const ArtefactDesign& design) {
    PaintedArtefact painted;
    // Ornaments may reach past the shape: the whole keeps what lies inside it, with a smooth edge.
    Canvas unclipped(kSize, kSize);
    const Shape painted0 = PaintWhole(unclipped, design);
    // The object is made smaller and moved where a screen shows it through a narrow window; the picture keeps
    // its size.
    const float scale = design.scale, dx = design.dx;
    // Leads from a point of the finished picture back to the point painted there, undoing first
    // the shift and then the scale. The scale must not be zero.
    const auto back = [=](float v, float shift) { return (v - kMiddle - shift) / scale + kMiddle; };
    Shape silhouette = painted0;
    if (scale != 1.0f || dx != 0.0f) {
        // The distance is multiplied by the scale to be in finished pixels again, which keeps the
        // edge as soft as that of an unscaled object.
        silhouette.distance = [=](float x, float y) { return painted0.distance(back(x, dx), back(y, 0)) * scale; };
        // The bounds go the other way, from painted to finished, and must agree with the distance
        // function. Only x is shifted.
        silhouette.left = (painted0.left - kMiddle) * scale + kMiddle + dx;
        silhouette.right = (painted0.right - kMiddle) * scale + kMiddle + dx;
        silhouette.top = (painted0.top - kMiddle) * scale + kMiddle;
        silhouette.bottom = (painted0.bottom - kMiddle) * scale + kMiddle;
    }
    painted.whole = std::make_unique<Canvas>(kSize, kSize);
    painted.whole->Fill(silhouette, [&](float x, float y) {
        // A reduced object looks up points beyond the scratch canvas: at 0.8 and 10, x = 0.5 leads
        // back to -29.5. These are held to the border pixels.
        const int ux = std::clamp(int(back(x, dx)), 0, kSize - 1), uy = std::clamp(int(back(y, 0)), 0, kSize - 1);
        return unclipped.At(ux, uy);
    });
    painted.substrate = Substrate(silhouette);
    const std::vector<int> label = CutIntoPieces(*painted.whole, design);
    for (int i = 0; i < design.elements; ++i) painted.pieces.push_back(CutPiece(*painted.whole, label, i));
    return painted;
}

namespace {

// One artefact's pictures below <folder>/artefacts/<id> and its catalogue entry.
bool WriteArtefact(const std::string& folder, const ArtefactDesign& d, std::ostringstream& xml) {
    const std::string dir = folder + "/artefacts/" + d.id;
    std::error_code error;
    // The error code isn't examined; if the folder is missing, the first picture fails to be
    // written and the function returns false.
    std::filesystem::create_directories(dir, error);
    const PaintedArtefact painted = PaintArtefact(d);
    // Only match-3 artefacts get a half-size picture of each piece, and hasSmallElements tells the
    // reader of the catalogue so. The attribute and the files must stay in step.
    const bool small = d.kind == ArtefactDesign::MATCH3;
    if (!Write(dir + "/full.png", *painted.whole) || !Write(dir + "/substr.png", *painted.substrate) ||
        !Write(dir + "/small.png", *Downscaled(*painted.whole, kSmallSize, kSmallSize)) ||
        !Write(dir + "/smallSubstr.png", *Downscaled(*painted.substrate, kSmallSize, kSmallSize)))
        return false;
    xml << "    <Artefact idArtefact=\"" << d.id << "\" path=\"artefacts\\" << d.id << "\\\" hasSmallElements=\""
        << (small ? "true" : "false") << "\" isPrepareLevel=\"false\" cx=\"" << kSize / 2 << "\" cy=\""
        << kSize / 2 << "\">\n";
    // Piece files are numbered from 1 in the order of the elements, so the position of an element
    // in the entry names its picture.
    for (size_t k = 1; k <= painted.pieces.size(); ++k) {
        const ArtefactPiece& piece = painted.pieces[k - 1];
        const Canvas& picture = *piece.picture;
        if (!Write(dir + "/" + std::to_string(k) + ".png", picture)) return false;
        if (small &&
            !Write(dir + "/" + std::to_string(k) + "_small.png",
                   *Downscaled(picture, (picture.Width() + 1) / 2, (picture.Height() + 1) / 2)))
            return false;
        xml << "        <element x=\"" << piece.x << "\" y=\"" << piece.y << "\" width=\"" << picture.Width()
            << "\" height=\"" << picture.Height() << "\" cx=\"" << piece.cx << "\" cy=\"" << piece.cy
            << "\" small_cx=\"" << piece.cx / 2 << "\" small_cy=\"" << piece.cy / 2 << "\">\n            <Points>";
        for (const auto& light : piece.lights) xml << "<Point x=\"" << light.first << "\" y=\"" << light.second << "\"/>";
        xml << "</Points>\n        </element>\n";
    }
    xml << "    </Artefact>\n";
    return true;
}

}  // namespace

// Gathers the entries in memory while the pictures are written. The first failure returns before
// Artefact.xml is opened, so an earlier catalogue stays as it was.
bool WriteGameArtefacts(const std::string& folder) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- Made with the pictures it names by the picture tool; the element counts are those the levels"
           " use. -->\n<Artefacts>\n";
    for (const ArtefactDesign& d : GameArtefacts())
        if (!WriteArtefact(folder, d, xml)) return false;
    // The seven altar stones are brought whole: one element, the small picture for the side panel, no substrate.
    for (int stage = 1; stage <= 7; ++stage) {
        const std::string id = "Altar_" + std::to_string(stage);
        const std::string dir = folder + "/artefacts/" + id;
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::unique_ptr<Canvas> stone = PaintAltarStone(stage);
        if (!Write(dir + "/1.png", *stone) || !Write(dir + "/small.png", *Downscaled(*stone, kSmallSize, kSmallSize)))
            return false;
        // The single element fills the picture, so it lies at 0, 0 with its centre at 70, 70. The
        // small centre is a quarter of 141, cut to 35. The two sparkles, at 54, 90 and 100, 44,
        // are counted from the bottom.
        xml << "    <Artefact idArtefact=\"" << id << "\" path=\"artefacts\\" << id
            << "\\\" hasSmallElements=\"false\" isPrepareLevel=\"true\" cx=\"" << kSize / 2 << "\" cy=\"" << kSize / 2
            << "\">\n        <element x=\"0\" y=\"0\" width=\"" << stone->Width() << "\" height=\"" << stone->Height()
            << "\" cx=\"" << kSize / 2 << "\" cy=\"" << kSize / 2 << "\" small_cx=\"" << kSize / 4 << "\" small_cy=\"" << kSize / 4
            << "\">\n            <Points><Point x=\"" << kSize / 2 - 16 << "\" y=\"" << kSize / 2 + 20
            << "\"/><Point x=\"" << kSize / 2 + 30 << "\" y=\"" << kSize / 2 - 26 << "\"/></Points>\n        </element>\n    </Artefact>\n";
    }
    // The help screen's examples show artefacts of their own, after the game's so that no element's number moves.
    for (const ArtefactDesign& d : HelpArtefacts())
        if (!WriteArtefact(folder, d, xml)) return false;
    xml << "</Artefacts>\n";
    std::ofstream out(folder + "/Artefact.xml", std::ios::binary);
    out << xml.str();
    // Flushing before the test brings out errors of the last write, and a file that couldn't be
    // opened fails here as well.
    if (!out.flush()) {
        std::fprintf(stderr, "picturemaker: can't write %s/Artefact.xml\n", folder.c_str());
        return false;
    }
    return true;
}

// ---- The pictures of the artefact screens.

std::unique_ptr<Canvas> ArtefactLight() {
    auto c = std::make_unique<Canvas>(64, 64);
    c->Fill(Everywhere(), [](float x, float y) {
        // Distances are in units of half the picture, 0 in the middle and 1 at the edges.
        const float dx = std::fabs(x - 32) / 32, dy = std::fabs(y - 32) / 32;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float halo = std::max(0.0f, 1 - d);
        // Two beams, each fading out within 1/9 of the half size, about 3.6 pixels, to its sides
        // and along its length towards the edge.
        const float cross = std::max(0.0f, 1 - dx * 9) * std::max(0.0f, 1 - dy) + std::max(0.0f, 1 - dy * 9) * std::max(0.0f, 1 - dx);
        // Halo and beams add up to more than 1 in the middle, hence the clamp. Sixteen pixels out,
        // opacity is about 0.48 along a beam but only 0.06 on the diagonal.
        return Rgba{1, 1, 1, std::clamp(halo * halo * 0.8f + cross * 0.7f, 0.0f, 1.0f)};
    });
    return c;
}

// A round bronze medallion with a recess in the middle; finished, it is gilded.
std::unique_ptr<Canvas> ArtefactBack(bool complete) {
    auto c = std::make_unique<Canvas>(150, 150);
    const Shape disc = Circle(75, 75, 73);
    if (complete) {
        c->Fill(disc, GoldAround(60, 55, 1.0f));
    } else {
        c->Fill(disc, Lit(Hex(0x6A4A2A), 3, 0.5f));
    }
    // The recess covers the disc except for a rim 11 wide, and the beads at radius 68 sit in that
    // rim.
    c->Fill(Circle(75, 75, 62), Radial(75, 75, 62, Hex(complete ? 0x8A5A1C : 0x2A1C10), Hex(complete ? 0x5A3A12 : 0x1A1008)));
    c->Fill(Outline(Circle(75, 75, 62), 1.2f), Hex(complete ? palette::kGoldLight : 0x9A7A4A));
    Beads(*c, 75, 75, 68, 24, 1.5f, Hex(complete ? palette::kGoldLight : 0xB08A50));
    return c;
}

std::unique_ptr<Canvas> ArtefactTick() {
    auto c = std::make_unique<Canvas>(96, 96);
    const std::vector<float> tick = {18, 50, 40, 74, 80, 22};
    // The strokes go from back to front, each narrower than the one before: a soft shadow, a dark
    // border and the bright face.
    c->Fill(Stroke(tick, 11, 11), Hex(0x1A3A08, 0.6f), 6.0f);
    c->Fill(Stroke(tick, 9, 9), Hex(0x2A5A10));
    c->Fill(Stroke(tick, 6.5f, 6.5f), Vertical(20, 76, Hex(0xB0F060), Hex(0x4A9A20)));
    return c;
}

std::unique_ptr<Canvas> ArtefactCell(bool lit) {
    auto c = std::make_unique<Canvas>(56, 56);
    const Shape cell = RoundRect(0, 0, 56, 56, 8);
    c->Fill(cell, lit ? Hex(0x5A3B22, 0.85f) : Hex(0x1A1008, 0.8f));
    // The inner field leaves 4 pixels of the darker cell as a frame. The fills are partly clear,
    // so the background shines through both.
    c->Fill(Grown(cell, -4), Radial(28, 28, 34, Hex(lit ? 0x8A6A3A : 0x2A1C10, 0.9f), Hex(lit ? 0x4A301A : 0x140C06, 0.9f)));
    // The cell fills the canvas to its edges, so the line is drawn 1 pixel further in to keep it
    // from being cut off.
    c->Fill(Outline(Grown(cell, -1), 1.0f), Hex(lit ? palette::kGoldLight : 0x5A4A3A));
    return c;
}

std::unique_ptr<Canvas> ArtefactTickPlaced() {
    auto c = std::make_unique<Canvas>(40, 40);
    // The small tick has points and widths of its own and isn't a reduction of the large one, so a
    // change to one doesn't reach the other.
    const std::vector<float> tick = {8, 21, 17, 31, 33, 9};
    c->Fill(Stroke(tick, 5, 5), Hex(0x1A3A08));
    c->Fill(Stroke(tick, 3.2f, 3.2f), Vertical(8, 31, Hex(0xC0F070), Hex(0x4A9A20)));
    return c;
}
