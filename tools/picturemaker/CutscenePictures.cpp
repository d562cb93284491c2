#include "CutscenePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "ArtefactPictures.h"
#include "CountryPictures.h"
#include "CountryScenes.h"
#include "MapPictures.h"
#include "Materials.h"
#include "MenuPaint.h"
#include "MoviePictures.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;

const float kPi = 3.14159265f;
const int kStages = 7;
// The scene window, in picture rows from the top: game x 119..691, y 124..496. The frame lies round it at
// game (105, 110), 600 x 400, its border 14 wide; the cut-scene's panel leaves a hole half-way into that border,
// the history screen's panel (drawn without the frame) the window itself.
const float kWinLeft = 119, kWinTop = 104, kWinWidth = 572, kWinHeight = 372;
const float kFrameLeft = 105, kFrameTop = 90, kFrameWidth = 600, kFrameHeight = 400, kBorder = 14;
// The history tiles: the intro and Rome to Troy down the left, Phoenicia to Carthage down the right.
const int kTileWidth = 80, kTileHeight = 106;
// File names of the rolls, in the screen's order (stage order).
const char* const kRollNames[kStages] = {"rome", "greece", "troy", "phoenicia", "babylon", "egypt", "carthage"};

// The part of the picture from (left, top), width x height, averaged down (or up) to w x h.
Picture CutTo(const Canvas& source, int left, int top, int width, int height, int w, int h) {
    Canvas part(width, height);
    part.Fill(Rectangle(0, 0, float(width), float(height)), [&](float x, float y) {
        const int px = std::clamp(left + int(x), 0, source.Width() - 1), py = std::clamp(top + int(y), 0, source.Height() - 1);
        return source.At(px, py);
    }, 0.01f);
    return Downscaled(part, w, h);
}

// A country's screen, painted once however many pictures are cut from it.
const Canvas& View(int stage, bool night) {
    static std::map<std::pair<int, bool>, Picture> views;
    Picture& view = views[{stage, night}];
    if (!view) {
        view = CountryView(stage, night);
        if (!view) view = std::make_unique<Canvas>(800, 600, Hex(0x000000));
    }
    return *view;
}

// A locked land's look of a picture: grey and dim, as if cut in old stone.
Picture Greyed(const Canvas& picture) {
    auto grey = std::make_unique<Canvas>(picture.Width(), picture.Height());
    grey->Fill(Everywhere(), [&](float x, float y) {
        const Rgba p = picture.At(int(x), int(y));
        const float v = 0.3f * (0.3f * p.r + 0.55f * p.g + 0.15f * p.b) + 0.12f;
        return Rgba{v, v * 0.97f, v * 0.92f, p.a};
    }, 0.01f);
    return grey;
}

// Stage n's emblem medallion (0 the altar of the intro), size across.
Picture Medallion(int stage, int size, bool locked) {
    Canvas big(100, 100);
    PaintCountryMedallion(big, stage == 0 ? 7 : stage - 1, 50, 50);
    Picture small = Downscaled(big, size, size);
    return locked ? Greyed(*small) : std::move(small);
}

Picture Still(int stage);

// The gilded moulding round the scene window: raised gold, a dark groove and a thin inner bead.
void PaintFrame(Canvas& c, float left, float top, float width, float height) {
    const Shape outer = RoundRect(left, top, width, height, 6);
    const Shape inner = Rectangle(left + kBorder, top + kBorder, width - 2 * kBorder, height - 2 * kBorder);
    c.Fill(Grown(outer, 3), Hex(0x000000, 0.45f), 6.0f);
    c.Fill(Ring(outer, inner), Gold(top, top + height, 1.0f));
    c.Fill(Outline(RoundRect(left + 5, top + 5, width - 10, height - 10, 4), 1.4f), Hex(0x5A3A10, 0.8f));
    c.Fill(Outline(inner, 1.6f), Hex(0x2A1606));
    // Small studs at the corners and the middles of the long sides.
    for (float fx : {0.0f, 0.5f, 1.0f}) {
        for (float fy : {0.0f, 1.0f}) {
            const float cx = left + kBorder / 2 + fx * (width - kBorder), cy = top + kBorder / 2 + fy * (height - kBorder);
            c.Fill(Circle(cx, cy, 5), Hex(0x3A2208));
            c.Fill(Circle(cx, cy, 4), GoldAround(cx, cy, 1.2f));
        }
    }
}

// A full-screen panel of dark carved wood under a band of gold, with the scene window cut out of it.
Picture Panel(bool history) {
    auto c = std::make_unique<Canvas>(800, 600);
    const Canvas::Paint wood = Wood(71, true, 0.55f);
    c->Fill(Everywhere(), [&](float x, float y) {
        // Darker towards the edges, as under a lamp over the window.
        const float d = std::hypot((x - 400) / 520.0f, (y - 300) / 420.0f);
        return Scaled(wood(x, y), std::clamp(1.15f - 0.55f * d, 0.45f, 1.1f));
    });
    // Gold bands along the top and the bottom, a dark plate at the top for the country's name.
    for (float y : {28.0f, 566.0f}) c->Fill(Rectangle(0, y, 800, 6), Gold(y, y + 6, 0.9f));
    c->Fill(RoundRect(250, 40, 300, 42, 10), Hex(0x140C06, 0.75f));
    c->Fill(Outline(RoundRect(250, 40, 300, 42, 10), 1.5f), Gold(40, 82, 0.9f));
    if (history) {
        // Niches for the tiles down both sides.
        for (float x : {8.0f, 700.0f}) {
            c->Fill(RoundRect(x, 86, 92, 456, 10), Hex(0x0E0804, 0.55f), 3.0f);
            c->Fill(Outline(RoundRect(x, 86, 92, 456, 10), 1.2f), Gold(86, 542, 0.7f));
        }
        PaintFrame(*c, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    } else {
        // A parchment cartouche under the "click to skip" line, a sprig of laurel at each end.
        c->Fill(RoundRect(282, 505, 236, 30, 8), Hex(0x000000, 0.4f), 4.0f);
        c->Fill(RoundRect(284, 503, 232, 28, 8), Parchment(77, 0.1f));
        c->Fill(Outline(RoundRect(284, 503, 232, 28, 8), 1.2f), Hex(0x8A5A1C));
        for (float side : {-1.0f, 1.0f}) {
            const float x0 = 400 + side * 104, y0 = 517;
            c->Fill(Stroke({x0, y0, x0 - side * 22, y0}, 0.9f, 0.5f), Hex(0x6A4418, 0.8f));
            for (int k = 0; k < 3; ++k) {
                const float lx = x0 - side * (5 + 7 * k);
                c->Fill(Ellipse(lx, y0 - 3.5f, 3.2f, 1.6f), Hex(0x6A7A30, 0.85f));
                c->Fill(Ellipse(lx, y0 + 3.5f, 3.2f, 1.6f), Hex(0x6A7A30, 0.85f));
            }
        }
    }
    // The window: the frame's own inside on the history screen, half-way into the frame's border otherwise.
    const float inset = history ? 0.0f : kBorder / 2;
    const float l = history ? kWinLeft : kFrameLeft + inset, t = history ? kWinTop : kFrameTop + inset;
    const float w = history ? kWinWidth : kFrameWidth - 2 * inset, h = history ? kWinHeight : kFrameHeight - 2 * inset;
    // Painting blends over what lies there: the window's pixels are cleared outright.
    auto cut = std::make_unique<Canvas>(800, 600);
    cut->Fill(Everywhere(), [&](float x, float y) {
        if (x >= l && x < l + w && y >= t && y < t + h) return Rgba{0, 0, 0, 0};
        return c->At(int(x), int(y));
    }, 0.01f);
    return cut;
}

Picture Frame() {
    auto c = std::make_unique<Canvas>(int(kFrameWidth), int(kFrameHeight));
    PaintFrame(*c, 0, 0, kFrameWidth, kFrameHeight);
    return c;
}

// A history tile: an arched plaque with the medallion above a band for the name the screen writes.
Picture Tile(int stage, bool open) {
    auto c = std::make_unique<Canvas>(kTileWidth, kTileHeight);
    const float w = kTileWidth, h = kTileHeight;
    const Shape plaque = Union(RoundRect(3, 30, w - 6, h - 33, 6), Circle(w / 2, 38, w / 2 - 3));
    c->Fill(Grown(plaque, 1), Hex(0x000000, 0.5f), 3.0f);
    if (open) {
        c->Fill(plaque, Gold(0, h, 1.0f));
        c->Fill(Grown(plaque, -3), Wood(90 + stage, false, 0.8f));
    } else {
        c->Fill(plaque, Vertical(0, h, Hex(0x8A8478), Hex(0x3A3630)));
        c->Fill(Grown(plaque, -3), Vertical(0, h, Hex(0x2E2A26), Hex(0x1A1816)));
    }
    Picture medallion = Medallion(stage, 48, !open);
    menupaint::Lay(*c, *medallion, (w - 48) / 2, 3);
    // The name band: the screen writes the name standing on the line 32 above the tile's foot.
    const float band = h - 45;
    const Rgba line = open ? Hex(0xD9A441) : Hex(0x6A665E);
    c->Fill(Rectangle(5, band - 11, w - 10, 22), Hex(0x0C0804, open ? 0.6f : 0.75f));
    for (float y : {band - 12, band + 11}) c->Fill(Rectangle(5, y, w - 10, 1.2f), line);
    // Under it, a glimpse of the land (the intro's sea), grey while the land is locked.
    Picture still = Still(stage);
    Picture view = CutTo(*still, 0, 90, 590, 221, 64, 24);
    if (!open) view = Greyed(*view);
    menupaint::Lay(*c, *view, 8, 76);
    c->Fill(Outline(Rectangle(8, 76, 64, 24), 0.8f), line);
    return c;
}

// The clasp laid over the chosen tile's top: a gold bar with a red stone.
Picture Marker() {
    auto c = std::make_unique<Canvas>(50, 28);
    c->Fill(RoundRect(2, 8, 46, 12, 6), Hex(0x000000, 0.4f), 3.0f);
    c->Fill(RoundRect(2, 7, 46, 12, 6), Gold(7, 19, 1.1f));
    c->Fill(Circle(25, 13, 10), Hex(0x3A2208));
    c->Fill(Circle(25, 13, 9), GoldAround(25, 13, 1.2f));
    c->Fill(Circle(25, 13, 6), Radial(23, 11, 8, Hex(0xFF6A5A), Hex(0x7A0A10)));
    c->Fill(Circle(23, 11, 2), Hex(0xFFFFFF, 0.7f));
    return c;
}

// The warm light behind a lit tile.
Picture TileShade() {
    auto c = std::make_unique<Canvas>(108, 120);
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot((x - 54) / 54.0f, (y - 60) / 60.0f);
        return Hex(0xFFD27A, std::clamp(0.8f * (1 - d) * (1 - d) * 1.6f, 0.0f, 0.85f));
    });
    return c;
}

// The light disc behind the crystal.
Picture TitleMask() {
    auto c = std::make_unique<Canvas>(256, 256);
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot(x - 128, y - 128) / 128.0f;
        const float a = std::atan2(y - 128, x - 128);
        const float rays = 0.15f * std::pow(std::max(0.0f, std::cos(a * 6)), 8.0f) * (1 - d);
        return Hex(0xFFF0C0, std::clamp(0.75f * (1 - d) * (1 - d) + rays, 0.0f, 1.0f));
    });
    return c;
}

// The round button: a gold rim round a dark field with a sign in it.
Picture RoundButton(bool skip, int look) {
    auto c = std::make_unique<Canvas>(64, 64);
    const float bright = look == 1 ? 1.25f : look == 2 ? 0.8f : 1.0f;
    const float dy = look == 2 ? 1.5f : 0.0f;
    c->Fill(Circle(32, 33, 30), Hex(0x000000, 0.5f), 4.0f);
    c->Fill(Circle(32, 32 + dy, 29), GoldAround(32, 32 + dy, bright));
    c->Fill(Circle(32, 32 + dy, 23), Radial(28, 26 + dy, 28, Scaled(Hex(0x3A2A5A), bright), Hex(0x120C1E)));
    const Rgba sign = look == 1 ? Hex(0xFFF4C8) : Hex(0xF0D27A);
    if (skip) {
        for (float x : {20.0f, 32.0f})
            c->Fill(Polygon({x, 21 + dy, x + 13, 32 + dy, x, 43 + dy}), sign);
    } else {
        c->Fill(Polygon({17, 32 + dy, 31, 19 + dy, 31, 27 + dy, 46, 27 + dy, 46, 37 + dy, 31, 37 + dy, 31, 45 + dy}), sign);
    }
    if (look == 1) c->Fill(Outline(Circle(32, 32, 29), 1.5f), Hex(0xFFFFE0, 0.6f), 2.0f);
    return c;
}

// The rolled end of the parchment: a wooden rod with gold finials and the paper wound on it.
Picture Rod() {
    auto c = std::make_unique<Canvas>(64, 312);
    c->Fill(RoundRect(14, 22, 36, 268, 16), Hex(0x000000, 0.45f), 5.0f);
    // The wound paper.
    c->Fill(RoundRect(12, 26, 40, 260, 18), [](float x, float y) {
        const float across = (x - 32) / 20.0f;
        const float shade = 0.55f + 0.5f * std::sqrt(std::max(0.0f, 1 - across * across)) - 0.15f * across;
        return Scaled(Parchment(13)(x, y), shade);
    });
    for (float x : {20.0f, 44.0f}) c->Fill(Rectangle(x, 30, 1.2f, 252), Hex(0x8A6A3A, 0.5f));
    // The rod's ends and the finials.
    for (float y : {4.0f, 282.0f}) {
        c->Fill(RoundRect(22, y + 6, 20, 20, 4), Wood(7, false, 0.9f));
        c->Fill(Circle(32, y + (y < 100 ? 8.0f : 20.0f), 10), GoldAround(30, y + (y < 100 ? 6.0f : 18.0f), 1.1f));
    }
    return c;
}

// A country's roll: aged parchment with ragged ends, a bordered picture of the land on its left and the ring in
// which the crystal comes to rest beside it. The screen shows it 1.5 times larger from its left edge.
Picture Roll(int stage) {
    const int w = 575, h = 256;
    auto c = std::make_unique<Canvas>(w, h);
    const Shape paper = Polygon({0, 10, float(w), 6, float(w), float(h - 8), 0, float(h - 12)});
    c->Fill(paper, [&](float x, float y) {
        // Ragged top and bottom edges: the paper fades where it frays.
        const float fray = 4 * Fractal(x / 9.0f, float(stage), 40 + stage, 3);
        Rgba p = Parchment(20 + stage, 0.1f)(x, y);
        const float edge = std::min(y - 10 - fray, float(h) - 12 - fray - y);
        p.a = std::clamp(edge / 3.0f, 0.0f, 1.0f);
        // Browned towards the ends.
        return Scaled(p, 1.0f - 0.25f * std::pow(std::fabs(x - w / 2.0f) / (w / 2.0f), 3.0f));
    });
    for (float y : {24.0f, float(h) - 26}) c->Fill(Rectangle(16, y, float(w) - 32, 1.6f), Hex(0x8A5A1C, 0.8f));
    // The land, in an oval, toned like an old painting.
    const float ox = 128, oy = 128, rx = 90, ry = 84;
    Picture land = CutTo(View(stage, false), 80, 60, 640, 560, int(2 * rx), int(2 * ry));
    c->Fill(Ellipse(ox, oy, rx, ry), [&](float x, float y) {
        const Rgba p = land->At(std::clamp(int(x - (ox - rx)), 0, land->Width() - 1),
                                std::clamp(int(y - (oy - ry)), 0, land->Height() - 1));
        const Rgba sepia = Hex(0xC9A66B);
        return Mix(p, Rgba{p.r * sepia.r * 1.2f, p.g * sepia.g * 1.2f, p.b * sepia.b * 1.2f, 1}, 0.35f);
    });
    c->Fill(Ring(Ellipse(ox, oy, rx + 6, ry + 6), Ellipse(ox, oy, rx, ry)), GoldAround(ox, oy, 1.0f));
    // The seat of the crystal: a ring of the country's colour in gold, rays drawn in ink round it.
    const float sx = 304, sy = 128;
    for (int k = 0; k < 16; ++k) {
        const float a = k * kPi / 8;
        c->Fill(Stroke({sx + 62 * std::cos(a), sy + 62 * std::sin(a), sx + 82 * std::cos(a), sy + 82 * std::sin(a)},
                       1.6f, 0.4f),
                Hex(0x6A4418, 0.7f));
    }
    c->Fill(Ring(Circle(sx, sy, 56), Circle(sx, sy, 50)), GoldAround(sx, sy, 1.0f));
    c->Fill(Circle(sx, sy, 50), Hex(0x5A3A10, 0.12f));
    // The country's medallion on the right, and small ornaments along the paper.
    Picture medallion = Medallion(stage, 88, false);
    menupaint::Lay(*c, *medallion, 412, 84);
    for (float x = 40; x < w - 30; x += 46) c->Fill(Circle(x, 17, 2.2f), Hex(0x8A5A1C, 0.7f));
    return c;
}

// The dusk laid under the captions at the foot of a scene: clear at its top, dark below.
Picture CaptionShade() {
    auto c = std::make_unique<Canvas>(576, 128);
    c->Fill(Everywhere(), [](float, float y) {
        const float t = std::clamp(y / 128.0f, 0.0f, 1.0f);
        return Hex(0x0A0604, 0.78f * t * t * (3 - 2 * t));
    });
    return c;
}

// ---- The prologue's movie of the sea lord: his trident, the storm sea and the breakers before it.

// A golden trident standing on its foot: a long shaft, a crossbar and three barbed prongs.
Picture Trident() {
    auto c = std::make_unique<Canvas>(100, 260);
    const float cx = 50;
    std::vector<Shape> parts;
    parts.push_back(RoundRect(cx - 4, 70, 8, 188, 3));                                // the shaft
    parts.push_back(RoundRect(cx - 34, 74, 68, 9, 4));                                // the crossbar
    parts.push_back(Polygon({cx - 7, 84, cx + 7, 84, cx + 4, 96, cx - 4, 96}));       // the collar
    for (float side : {-1.0f, 1.0f}) {
        const float x = cx + side * 30;
        parts.push_back(RoundRect(x - 3.5f, 26, 7, 54, 3));                           // an outer prong
        parts.push_back(Polygon({x - 5, 30, x, 4, x + 5, 30}));                       // its point
        parts.push_back(Polygon({x - side * 3, 36, x - side * 14, 30, x - side * 3, 46}));  // its barb
    }
    parts.push_back(RoundRect(cx - 4, 12, 8, 66, 3));
    parts.push_back(Polygon({cx - 6, 18, cx, 0, cx + 6, 18}));
    for (const Shape& part : parts) c->Fill(Grown(part, 1.5f), Hex(0x2A1606, 0.8f));
    for (const Shape& part : parts) c->Fill(part, GoldAround(cx - 8, 60, 1.15f));
    c->Fill(RoundRect(cx - 1.5f, 100, 2, 150, 1), Hex(0xFFF4C0, 0.5f));
    return c;
}

// The storm sea from the horizon down: dark swell under low light, white crests breaking in rows.
Picture StormSea() {
    auto c = std::make_unique<Canvas>(640, 220);
    c->Fill(Everywhere(), [](float x, float y) {
        const float depth = y / 220.0f;
        const float swell = Fractal(x / 60.0f, y / 14.0f, 501, 4);
        Rgba sea = Mix(Hex(0x3A4A58), Hex(0x0E1A24), std::pow(depth, 0.6f));
        sea = Mix(sea, Hex(0x6A7E8A), 0.35f * swell * (1 - depth));
        // Crests: thin bright lines where the swell peaks, more of them further off.
        const float crest = std::sin(x / (30 + 60 * depth) + Fractal(x / 90.0f, y / 9.0f, 503, 3) * 9 + y * 0.22f);
        const float breaking = std::clamp((swell - 0.5f) * 4.0f, 0.0f, 1.0f);
        if (crest > 0.96f) sea = Mix(sea, Hex(0xD8E4E8), (crest - 0.96f) / 0.04f * 0.8f * breaking);
        return sea;
    });
    return c;
}

// The night behind the storm clouds: low grey light at the horizon under a starless dark.
Picture StormNight() {
    auto c = std::make_unique<Canvas>(640, 300);
    c->Fill(Everywhere(), [](float x, float y) {
        const float low = std::pow(y / 300.0f, 2.0f);
        const Rgba sky = Mix(Hex(0x12161E), Hex(0x4A525C), low);
        return Mix(sky, Hex(0x2A303A), 0.5f * Fractal(x / 80.0f, y / 40.0f, 511, 4) * (1 - low));
    });
    return c;
}

// Breakers across the foot of the picture: foam on dark water, ragged along their tops, clear above.
Picture Breakers() {
    auto c = std::make_unique<Canvas>(700, 140);
    c->Fill(Everywhere(), [](float x, float y) {
        const float top = 40 + 26 * std::sin(x / 70.0f) + 14 * std::sin(x / 23.0f + 1.3f) + 10 * Fractal(x / 30.0f, 0.5f, 507, 3);
        if (y < top - 3) return Rgba{0, 0, 0, 0};
        const float below = y - top;
        const float foam = std::clamp(1.0f - below / 16.0f, 0.0f, 1.0f) * (0.6f + 0.4f * Fractal(x / 8.0f, y / 5.0f, 509, 3));
        Rgba water = Mix(Hex(0x1E2E3A), Hex(0x0A141C), std::clamp(below / 80.0f, 0.0f, 1.0f));
        water = Mix(water, Hex(0xE8F0F2), foam);
        water.a = std::clamp((y - top + 3) / 3.0f, 0.0f, 1.0f);
        return water;
    });
    return c;
}

// What the frame shows while nothing plays: the land by day (the intro's the sea at dusk, the map's the chart).
Picture Still(int stage) {
    if (stage == 0) {
        // The sea at dusk with the sun on the horizon, as the prologue opens.
        Picture sky = MovieSky();
        Picture sun = MovieSun();
        menupaint::Lay(*sky, *sun, 300, 236, 0.9f);
        return CutTo(*sky, 0, 20, 600, 400, 590, 380);
    }
    return CutTo(View(stage, false), 0, 40, 800, 515, 590, 380);
}

Picture MapStill() {
    Picture chart = MapPreview(3, 1);
    // The chart alone, without the journey panel beside it.
    return CutTo(*chart, 0, 50, 556, 358, 590, 380);
}

const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = [] {
        std::map<std::string, std::function<Picture()>> t;
        t["Mult/history_back.png"] = [] { return Panel(true); };
        t["Mult/cutscene_back.png"] = [] { return Panel(false); };
        t["Mult/frame.png"] = Frame;
        t["Mult/marker.png"] = Marker;
        t["Mult/tile_shade.png"] = TileShade;
        t["Mult/crystal_light.png"] = TitleMask;
        t["Mult/rod.png"] = Rod;
        t["Mult/still_map.jpg"] = MapStill;
        t["Mult/caption_shade.png"] = CaptionShade;
        t["Mult/trident.png"] = Trident;
        t["Mult/storm_sea.jpg"] = StormSea;
        t["Mult/storm_night.jpg"] = StormNight;
        t["Mult/breakers.png"] = Breakers;
        for (int look = 0; look < 3; ++look) {
            static const char* const kLooks[] = {"normal", "active", "pressed"};
            t[std::string("Mult/back_") + kLooks[look] + ".png"] = [look] { return RoundButton(false, look); };
            t[std::string("Mult/skip_") + kLooks[look] + ".png"] = [look] { return RoundButton(true, look); };
        }
        for (int n = 0; n <= kStages; ++n) {
            t["Mult/tile_" + std::to_string(n) + ".png"] = [n] { return Tile(n, true); };
            t["Mult/tile_closed_" + std::to_string(n) + ".png"] = [n] { return Tile(n, false); };
            t["Mult/still_" + std::to_string(n) + ".jpg"] = [n] { return Still(n); };
        }
        for (int n = 1; n <= kStages; ++n) {
            t[std::string("Mult/roll_") + kRollNames[n - 1] + ".png"] = [n] { return Roll(n); };
            // The scene movies pan over the whole land, by day and by night.
            t["Mult/day_" + std::to_string(n) + ".jpg"] = [n] { return std::make_unique<Canvas>(View(n, false)); };
            t["Mult/night_" + std::to_string(n) + ".jpg"] = [n] { return std::make_unique<Canvas>(View(n, true)); };
        }
        return t;
    }();
    return painters;
}

}  // namespace

std::vector<std::string> CutscenePictureNames() { return NamesOf(Painters()); }

std::unique_ptr<Canvas> PaintCutscenePicture(const std::string& name) {
    auto it = Painters().find(name);
    return it == Painters().end() ? nullptr : it->second();
}
