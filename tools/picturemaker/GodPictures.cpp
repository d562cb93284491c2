/*
 * Paints each god's bust, and the crystal of the god's country, from shapes and colour functions,
 * layer over layer, so the order of the fills decides what lies in front. A bust's painter lays
 * the glow first, then whatever stands behind the figure, then the shared body through Bust, and
 * last the headgear and ornaments. Names lead to painters through one table, and the file names
 * are built from that table's keys, so listing and painting agree. A crystal is found by its id
 * among the game's artefacts and shrunk to fit. The only lasting state is the constant tables.
 */
#include "GodPictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "ArtefactPictures.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;
// The shapes below are written in plain pixel numbers for this size, so changing it alone would
// leave the figures off centre; kX is half the width.
constexpr int kWidth = 176, kHeight = 144;
constexpr float kX = 88;  // the bust's middle
const Rgba kInk = Hex(0x2A1A10);

// The painters fill this by position, so the order of the fields matters. longBeard only counts
// when beard is set.
struct Look {
    Rgba skin, hair, drape, trim;
    Rgba glow;
    bool longHair = false, beard = false, longBeard = false;
};

// Lit from the upper left, as the shrines are.
Canvas::Paint Lit(Rgba base, float cx, float cy, float reach) {
    // Captured by value, because the paint is used after this function has returned and its
    // arguments are gone.
    return [=](float x, float y) {
        // The light's centre sits up and left of the given middle, and brightness falls from 1.2
        // there to 0.65 at 1.6 times the reach, then stays level. For the face (88, 60, reach 26)
        // the brightest point is about (79, 50) and the darkest tone begins 41.6 pixels from it.
        const float d = std::min(1.0f, std::hypot(x - (cx - reach * 0.35f), y - (cy - reach * 0.4f)) / (reach * 1.6f));
        return Scaled(base, 1.2f - 0.55f * d * d);
    };
}

void Glow(Canvas& c, const Rgba& colour) {
    c.Fill(Everywhere(), [colour](float x, float y) {
        // Distance is measured on an ellipse, 80 pixels sideways and 70 up or down. The cap at 1
        // keeps the opacity from going negative in the corners; halfway out it is 0.55 * 0.75,
        // about 0.41.
        const float d = std::min(1.0f, std::hypot((x - kX) / 80.0f, (y - 70) / 70.0f));
        return WithAlpha(colour, 0.55f * (1 - d * d));
    });
}

// Shoulders and drape, neck, face and features; what the god wears comes after.
void Bust(Canvas& c, const Look& k) {
    const Shape shoulders = Polygon({22, 144, 30, 124, 52, 110, 76, 104, 100, 104, 124, 110, 146, 124, 154, 144});
    // Long hair goes down before shoulders, neck and face, so that they cover its middle and it
    // seems to fall behind them.
    if (k.longHair) {
        c.Fill(Polygon({58, 52, 118, 52, 126, 92, 122, 124, 100, 118, 76, 118, 54, 124, 50, 92}), Lit(k.hair, kX, 70, 50));
    }
    // A slightly grown copy in ink under the real shape leaves a thin dark rim. The same pair of
    // fills outlines most solid parts here, and the ink must come first.
    c.Fill(Grown(shoulders, 1.2f), kInk);
    c.Fill(shoulders, Lit(k.drape, kX, 120, 60));
    c.Fill(Stroke({40, 134, 70, 112, 88, 126, 106, 112, 136, 134}, 2.2f, 2.2f), k.trim);
    const Shape neck = RoundRect(78, 86, 20, 30, 6);
    // Darker than the face, as if in the chin's shadow. The face, filled later, hides the top of
    // the neck.
    c.Fill(neck, Lit(Scaled(k.skin, 0.85f), kX, 96, 20));
    const Shape face = Ellipse(kX, 66, 21, 27);
    c.Fill(Grown(face, 1.0f), kInk);
    c.Fill(face, Lit(k.skin, kX, 60, 26));
    c.Fill(Ellipse(74, 78, 5, 3), WithAlpha(Hex(0xE07060), 0.25f), 4);
    c.Fill(Ellipse(102, 78, 5, 3), WithAlpha(Hex(0xE07060), 0.25f), 4);
    // Brows, eyes, nose and mouth.
    c.Fill(Stroke({73, 58, 79, 56, 84, 58}, 1.0f, 0.8f), Scaled(k.hair, 0.7f));
    // The two end widths are swapped against the other brow, which keeps the pair mirrored.
    c.Fill(Stroke({92, 58, 97, 56, 103, 58}, 0.8f, 1.0f), Scaled(k.hair, 0.7f));
    for (float ex : {79.0f, 97.0f}) {
        c.Fill(Ellipse(ex, 63, 4.2f, 2.2f), Hex(0xF4EEE4));
        c.Fill(Circle(ex + 0.5f, 63, 1.8f), Hex(0x2A1A10));
    }
    c.Fill(Stroke({88, 62, 86, 75, 89, 77}, 1.0f, 1.2f), WithAlpha(Scaled(k.skin, 0.6f), 0.8f));
    c.Fill(Stroke({82, 84, 88, 86, 94, 84}, 1.3f, 1.3f), Mix(k.skin, Hex(0xA03028), 0.55f));
    if (k.beard) {
        // Both outlines dip in the middle to pass just below the mouth; the short one ends at row
        // 103, the long one at 132.
        const Shape beard = k.longBeard ? Polygon({68, 72, 74, 84, 88, 90, 102, 84, 108, 72, 110, 96, 100, 124, 88, 132, 76, 124, 66, 96})
                                        : Polygon({67, 70, 74, 84, 88, 89, 102, 84, 109, 70, 108, 88, 98, 100, 88, 103, 78, 100, 68, 88});
        c.Fill(Grown(beard, 0.8f), kInk);
        c.Fill(beard, [&](float x, float y) {
            // Brightness swings between 0.6 and 1.1 across x, making strands; the inner sine
            // shifts them by up to 2 radians as y changes, so they wave instead of running
            // straight.
            const float curl = 0.85f + 0.25f * std::sin(x * 0.9f + std::sin(y * 0.5f) * 2.0f);
            return Scaled(k.hair, curl);
        });
        // The mouth is drawn again because the beard and its rim come close enough to cover part
        // of it.
        c.Fill(Stroke({82, 85, 88, 86, 94, 85}, 1.2f, 1.2f), Mix(k.skin, Hex(0xA03028), 0.5f));
    }
}

// Hair over the top of the head: a cap of curls.
void Curls(Canvas& c, const Rgba& hair, float top) {
    for (int i = 0; i < 9; ++i) {
        // The angle runs from just above the left temple over the crown to the right one. With top
        // 34 the first curl lies near (65, 56) and the fifth, at a quarter turn, at (88, 36).
        const float a = 3.14159f * (0.05f + 0.9f * i / 8.0f);
        const float x = kX - 23 * std::cos(a), y = top + 26 - 24 * std::sin(a);
        c.Fill(Circle(x, y, 7.5f), Lit(hair, x, y, 8));
        // Each curl gets its rim before the next is filled, so later curls overlap earlier ones,
        // rim included.
        c.Fill(Outline(Circle(x, y, 7.5f), 0.6f), WithAlpha(kInk, 0.6f));
    }
}

Picture Mars() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xF0A060));
    // The spear behind the right shoulder.
    c->Fill(Stroke({150, 144, 160, 22}, 2.2f, 2.0f), Wood(17, false, 1.0f));
    // The first two numbers given to Gold are the shape's top and bottom rows, here 2 and 28, as
    // elsewhere in these painters; move them along with the shape.
    c->Fill(Polygon({160, 2, 166, 22, 160, 28, 154, 22}), Gold(2, 28, 0.8f));
    Bust(*c, {Hex(0xD8A07A), Hex(0x3A2416), Hex(0xA82A20), Hex(0xD9A441), Hex(0xF0A060), false, true, false});
    // A breastplate over the cloak, and the helmet with its crest.
    c->Fill(Polygon({60, 144, 64, 116, 88, 110, 112, 116, 116, 144}), Gold(110, 144, 0.75f));
    c->Fill(Stroke({70, 126, 88, 120, 106, 126}, 1.0f, 1.0f), WithAlpha(kInk, 0.5f));
    const Shape crest = Union(Ellipse(kX, 24, 30, 11), Rectangle(kX - 30, 24, 60, 8));
    c->Fill(Grown(crest, 1), kInk);
    // The absolute sine gives upright stripes about 4.5 pixels wide, between 0.85 and 1.15 of the
    // red.
    c->Fill(crest, [](float x, float) { return Scaled(Hex(0xC02A1E), 0.85f + 0.3f * std::fabs(std::sin(x * 0.7f))); });
    const Shape dome = Intersection(Circle(kX, 58, 27), Rectangle(0, 0, kWidth, 58));
    const Shape guards = Union(Polygon({61, 52, 71, 52, 73, 84, 64, 90}), Polygon({115, 52, 105, 52, 103, 84, 112, 90}));
    // Dome, cheek guards and brow band are joined before inking, so one outline runs round the
    // whole helmet and none between its parts. The guards leave the face open between them.
    const Shape helmet = Union(Union(dome, guards), Rectangle(60, 50, 56, 8));
    c->Fill(Grown(helmet, 1.2f), kInk);
    c->Fill(helmet, GoldAround(kX - 10, 40, 0.9f));
    c->Fill(Rectangle(86, 52, 4, 16), GoldAround(kX, 58, 0.7f));  // the nose guard
    return c;
}

Picture Apollo() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xFFE08A));
    for (int i = 0; i < 12; ++i) {  // the rays of the sun behind him
        // From 1.05 to 1.95 half turns the sine is negative, and y grows downwards, so the rays
        // fan out over the head. They come before Bust, which covers what falls behind the figure.
        const float a = 3.14159f * (1.05f + 0.9f * i / 11.0f);
        c->Fill(Stroke({kX + 40 * std::cos(a), 62 + 40 * std::sin(a), kX + 66 * std::cos(a), 62 + 66 * std::sin(a)}, 2.5f, 0.5f),
                WithAlpha(Hex(0xF3C04A), 0.8f));
    }
    Bust(*c, {Hex(0xEAD2B8), Hex(0xC8902A), Hex(0xF2EEE6), Hex(0xD9A441), Hex(0xFFE08A), false, false, false});
    Curls(*c, Hex(0xC8902A), 34);
    for (int i = 0; i < 11; ++i) {  // the laurel wreath
        // Eleven leaves on a half ellipse from (63, 56) over (88, 36) to (113, 56), painted after
        // the curls so that they lie on the hair.
        const float a = 3.14159f * (0.0f + 1.0f * i / 10.0f);
        const float x = kX - 25 * std::cos(a), y = 56 - 20 * std::sin(a);
        c->Fill(Ellipse(x, y, 5, 2.5f), Hex(0x3A7A2A));
        c->Fill(Outline(Ellipse(x, y, 5, 2.5f), 0.5f), WithAlpha(kInk, 0.5f));
    }
    // The lyre at his shoulder.
    const Shape arms = Union(Stroke({126, 140, 122, 112, 130, 98}, 2.6f, 2.0f), Stroke({150, 140, 154, 112, 146, 98}, 2.6f, 2.0f));
    c->Fill(Grown(arms, 1), kInk);
    c->Fill(arms, Gold(98, 140, 1.0f));
    c->Fill(Rectangle(124, 104, 28, 3), Gold(104, 107, 0.8f));
    c->Fill(RoundRect(124, 134, 28, 8, 3), Gold(134, 142, 0.8f));
    // The strings start at the crossbar's lower edge, row 107, and run 27 rows to the top of the
    // sound box at 134.
    for (float x : {131.0f, 138.0f, 145.0f}) c->Fill(Rectangle(x, 107, 0.8f, 27), Hex(0xF8F0D8));
    return c;
}

Picture Aphrodite() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xF8B8C0));
    Bust(*c, {Hex(0xF0D4C0), Hex(0x9A4A22), Hex(0xE89AA8), Hex(0xF4E6D0), Hex(0xF8B8C0), true, false, false});
    // Her hair parted over the brow, a string of pearls across it, a rose at her shoulder.
    c->Fill(Polygon({64, 60, 66, 44, 80, 36, 88, 40, 96, 36, 110, 44, 112, 60, 104, 46, 88, 46, 72, 46}), Lit(Hex(0x9A4A22), kX, 40, 30));
    for (int i = 0; i < 9; ++i) {
        // The string spans x 70 to 106 and arches upwards: row 46 at both ends, 42 at the middle
        // pearl.
        const float x = 70 + i * 4.5f, y = 46 - 4 * std::sin(3.14159f * i / 8.0f);
        c->Fill(Circle(x, y, 1.8f), Hex(0xFFFDF4));
    }
    for (int i = 0; i < 5; ++i) {
        // A step of 1.2566 is a fifth of a turn. The petals are all lit around the rose's own
        // centre, so they shade as one round flower.
        const float a = i * 1.2566f;
        c->Fill(Circle(128 + 4 * std::cos(a), 118 + 4 * std::sin(a), 4.5f), Lit(Hex(0xD02848), 128, 118, 8));
    }
    c->Fill(Circle(128, 118, 2.5f), Hex(0x8A1028));
    c->Fill(Ellipse(118, 126, 6, 2.5f), Hex(0x3A7A2A));
    return c;
}

Picture El() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xD8C8F0));
    Bust(*c, {Hex(0xC89070), Hex(0xECE8E0), Hex(0x5A2A6A), Hex(0xD9A441), Hex(0xD8C8F0), true, true, true});
    // The tall crown, with the horns of his might at its foot.
    const Shape crown = Polygon({68, 50, 108, 50, 96, 6, 80, 6});
    c->Fill(Grown(crown, 1.2f), kInk);
    c->Fill(crown, Lit(Hex(0xF0ECE0), kX, 28, 24));
    c->Fill(Circle(kX, 6, 5), Gold(1, 11, 1.0f));
    const Shape horns = Union(Stroke({70, 48, 58, 40, 60, 28}, 3.2f, 1.0f), Stroke({106, 48, 118, 40, 116, 28}, 3.2f, 1.0f));
    c->Fill(Grown(horns, 0.8f), kInk);
    c->Fill(horns, Gold(28, 48, 0.9f));
    // The band comes after crown and horns because it hides the horns' roots at row 48.
    c->Fill(Rectangle(66, 46, 44, 6), Gold(46, 52, 0.9f));
    return c;
}

Picture Semiramis() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xA8C8F0));
    Bust(*c, {Hex(0xD8A880), Hex(0x1E1410), Hex(0x2A4A9A), Hex(0xD9A441), Hex(0xA8C8F0), true, false, false});
    // The crown of towers, like the walls of her city, and a gold collar.
    Shape crown = Rectangle(64, 34, 48, 12);
    // The fifth tower starts at 64 + 42 = 106 and ends at 112, flush with the crown's right edge.
    // The towers reach down to row 36, two rows into the base, so the union has no gap.
    for (int i = 0; i < 5; ++i) crown = Union(crown, Rectangle(64 + i * 10.5f, 26, 6, 10));
    c->Fill(Grown(crown, 1.2f), kInk);
    c->Fill(crown, Gold(26, 46, 1.0f));
    for (float x : {72.0f, 88.0f, 104.0f}) c->Fill(Circle(x, 40, 2.2f), Hex(0x2A6AC8));
    c->Fill(Stroke({58, 116, 88, 124, 118, 116}, 4.0f, 4.0f), Gold(112, 128, 0.9f));
    for (float x : {66.0f, 110.0f}) c->Fill(Circle(x, 82, 3), Gold(79, 85, 1.0f));
    // A dove on her shoulder.
    const Shape dove = Union(Ellipse(134, 106, 12, 7), Union(Circle(145, 100, 5), Polygon({122, 104, 112, 98, 118, 110})));
    c->Fill(Grown(dove, 1), kInk);
    c->Fill(dove, Lit(Hex(0xF6F4F0), 134, 104, 12));
    c->Fill(Polygon({150, 100, 155, 101, 150, 103}), Hex(0xE0A040));
    c->Fill(Circle(146, 99, 1), kInk);
    c->Fill(Stroke({126, 104, 136, 100, 142, 106}, 1.0f, 0.6f), WithAlpha(kInk, 0.4f));
    return c;
}

Picture Amun() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xF0D890));
    Bust(*c, {Hex(0xB07A50), Hex(0x1A1410), Hex(0xF2EEE2), Hex(0x2A8A8A), Hex(0xF0D890), false, false, false});
    // The broad collar of rows of beads.
    for (int row = 0; row < 3; ++row) {
        const Rgba colour = Hex(row == 0 ? 0x2A8A8A : row == 1 ? 0xC83A2A : 0xD9A441);
        c->Fill(Stroke({56, 116 + row * 6.0f, 88, 124 + row * 6.0f, 120, 116 + row * 6.0f}, 3.0f, 3.0f), colour);
    }
    // The narrow beard, the cap and the two tall plumes.
    c->Fill(RoundRect(84, 90, 8, 18, 3), Hex(0x1A1410));
    const Shape cap = Intersection(Ellipse(kX, 50, 24, 16), Rectangle(0, 0, kWidth, 54));
    c->Fill(Grown(cap, 1), kInk);
    c->Fill(cap, Gold(34, 54, 0.9f));
    for (float x : {80.0f, 96.0f}) {
        const Shape plume = Polygon({x - 6, 36, x + 6, 36, x + 4, 0, x - 4, 0});
        c->Fill(Grown(plume, 1), kInk);
        c->Fill(plume, [x](float px, float py) {
            // Bands are six rows high and alternate from red at the top: rows 0 to 5 red, 6 to 11
            // gold. Each plume darkens from its middle line to 0.7 at six pixels aside.
            const int band = int(py / 6);
            return Scaled(band % 2 ? Hex(0xD9A441) : Hex(0xC83A2A), 1.0f - 0.3f * std::fabs(px - x) / 6.0f);
        });
    }
    return c;
}

Picture Elissa() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    Glow(*c, Hex(0xC8E0B0));
    // The palm branch she brought to the new city.
    c->Fill(Stroke({30, 144, 36, 60, 48, 16}, 1.8f, 1.0f), Hex(0x4A6A2A));
    for (int i = 0; i < 12; ++i) {
        // The leaf roots climb from (34, 120) to (46, 20) beside the stem, and the leaves shorten
        // towards the tip: the left ones reach 16 pixels at the foot and 8 at the top.
        const float t = i / 11.0f, x = 34 + 12 * t * t, y = 120 - 100 * t;
        c->Fill(Stroke({x, y, x - 16 + 8 * t, y + 10}, 2.0f, 0.5f), Hex(0x5A8A30));
        c->Fill(Stroke({x, y, x + 14 - 6 * t, y + 8}, 2.0f, 0.5f), Hex(0x4A7A28));
    }
    Bust(*c, {Hex(0xE0B494), Hex(0x3A2418), Hex(0x6A2A7A), Hex(0xD9A441), Hex(0xC8E0B0), true, false, false});
    // The veil over her hair, held by a gold diadem.
    const Shape veil = Polygon({62, 58, 64, 40, 76, 32, 100, 32, 112, 40, 114, 58, 122, 96, 126, 126, 112, 118, 108, 70, 68, 70, 64, 118,
                                50, 126, 54, 96});
    // Must match the face ellipse in Bust, as the veil's opening is cut from it; otherwise the
    // veil would tint the face or leave a gap round it.
    const Shape face = Ellipse(kX, 66, 21, 27);
    c->Fill(Ring(veil, Grown(face, 1)), WithAlpha(Hex(0xB878C8), 0.8f));
    c->Fill(Outline(Ring(veil, Grown(face, 1)), 0.6f), WithAlpha(kInk, 0.5f));
    c->Fill(Stroke({66, 46, 88, 40, 110, 46}, 2.2f, 2.2f), Gold(38, 48, 1.0f));
    c->Fill(Circle(kX, 41, 3), Hex(0x2A9A6A));
    return c;
}

const std::map<std::string, std::function<Picture()>>& Gods() {
    // Built once, on the first call, and holding functions, so nothing is painted until an entry
    // is called. The map sorts its keys, so the names come out alphabetically, from "amun" to
    // "semiramis".
    static const std::map<std::string, std::function<Picture()>> gods = {
        {"mars", Mars}, {"apollo", Apollo}, {"aphrodite", Aphrodite}, {"el", El},
        {"semiramis", Semiramis}, {"amun", Amun}, {"elissa", Elissa},
    };
    // Returned by reference: GodPicture compares an iterator from one call with the end from
    // another, which is valid only because both belong to the same map.
    return gods;
}

// The crystal of each god's country, as the catalogue names it.
std::string CrystalOf(const std::string& god) {
    // The keys must match those in Gods, and the values the ids of the artefact designs; a new god
    // needs an entry in both tables.
    static const std::map<std::string, std::string> crystals = {
        {"mars", "Crystal_1"}, {"apollo", "Crystal_2"},    {"aphrodite", "Crystal_3"}, {"el", "Crystal_4"},
        {"semiramis", "Crystal_5"}, {"amun", "Crystal_6"}, {"elissa", "Crystal_7"},
    };
    auto it = crystals.find(god);
    return it == crystals.end() ? "" : it->second;
}

}  // namespace

std::vector<std::string> GodNames() {
    std::vector<std::string> names;
    for (const auto& god : Gods()) names.push_back(god.first);
    return names;
}

std::unique_ptr<Canvas> GodPicture(const std::string& god) {
    auto it = Gods().find(god);
    // The painter runs on each call, so the caller gets a fresh canvas of its own.
    return it == Gods().end() ? nullptr : it->second();
}

std::unique_ptr<Canvas> GodCrystalPicture(const std::string& god) {
    const std::string id = CrystalOf(god);
    for (const ArtefactDesign& d : GameArtefacts()) {
        // The first design with the id is used; if none has it, the loop runs out and the result
        // is null.
        if (d.id != id) continue;
        const PaintedArtefact painted = PaintArtefact(d);
        auto c = std::make_unique<Canvas>(kWidth, kHeight);
        c->Fill(Everywhere(), [](float x, float y) {
            const float r = std::min(1.0f, std::hypot((x - kX) / 72.0f, (y - 72) / 66.0f));
            return WithAlpha(Hex(0xFFF6D8), 0.8f * (1 - r * r));
        });
        // A square of 132 in a height of 144 leaves six rows above and below: left comes to 22 and
        // top to 6.
        const int size = 132;
        const Picture small = Downscaled(*painted.whole, size, size);
        const float left = kX - size / 2.0f, top = 72 - size / 2.0f;
        c->Fill(Rectangle(left, top, float(size), float(size)), [&](float x, float y) {
            // Canvas positions become pixels of the small picture: x 22.5 gives column 0 and 153.5
            // gives 131. Positions at or past 154 would give 132, outside the picture, so the
            // check answers them without reading it.
            const int sx = int(x - left), sy = int(y - top);
            if (sx < 0 || sy < 0 || sx >= size || sy >= size) return Rgba();
            return small->At(sx, sy);
        }, 0.001f);
        return c;
    }
    return nullptr;
}

std::vector<std::string> GodPictureNames() {
    std::vector<std::string> names;
    // Two names for each god, bust then crystal, spelled exactly as PaintGodPicture compares them;
    // change both together.
    for (const std::string& god : GodNames()) {
        names.push_back("god_" + god + ".png");
        names.push_back("god_" + god + "_crystal.png");
    }
    return names;
}

std::unique_ptr<Canvas> PaintGodPicture(const std::string& fileName) {
    for (const std::string& god : GodNames()) {
        // The whole name is compared, so "god_el.png" cannot be taken for "god_elissa.png", though
        // one god's name begins the other's.
        if (fileName == "god_" + god + ".png") return GodPicture(god);
        if (fileName == "god_" + god + "_crystal.png") return GodCrystalPicture(god);
    }
    return nullptr;
}
