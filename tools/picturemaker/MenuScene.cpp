#include "MenuScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "../OutputList.h"
#include "../fontmaker/FontStyle.h"
#include "../fontmaker/GlyphRaster.h"
#include "Materials.h"
#include "MenuPaint.h"
#include "PantheonPictures.h"
#include "SceneKit.h"
#include "Shapes.h"
#include "platform/image/PictureWriter.h"

namespace {

using namespace menupaint;
using scenekit::Dice;
using scenekit::kPi;

// ---------------------------------------------------------------------------------------------------------------
// Lettering with the game's faces.

class Letterer {
public:
    explicit Letterer(std::string faces) : _faces(std::move(faces)) {}

    // The words in one line, tight round their ink with a small margin; null when the face cannot be opened.
    Picture Letter(const std::string& words, const std::string& face, int size, std::uint32_t top,
                   std::uint32_t bottom, std::uint32_t outline, int outlineWidth, int shadow) {
        FontStyle style;
        style.name = "MenuLetter";
        style.face = face;
        style.pixelSize = size;
        style.fillTop = top;
        style.fillBottom = bottom;
        style.outline = outline;
        style.outlineWidth = outlineWidth;
        style.shadow = shadow;
        GlyphRaster raster;
        std::string error;
        if (!raster.Open((std::filesystem::path(_faces) / face).string(), style, error)) {
            std::fprintf(stderr, "picturemaker: %s\n", error.c_str());
            _failed = true;
            return nullptr;
        }
        const int margin = 3, ascent = raster.Ascent();
        std::vector<GlyphImage> glyphs;
        std::vector<int> pens;
        int pen = margin, right = margin;
        for (char ch : words) {
            GlyphImage g;
            if (raster.Draw(char32_t(static_cast<unsigned char>(ch)), 0, g)) {
                glyphs.push_back(g);
                pens.push_back(pen);
                right = std::max(right, pen + g.left + g.width);
                pen += g.advance;
            } else {
                pen += ascent / 3;
            }
        }
        auto c = std::make_unique<Canvas>(right + margin, ascent + raster.Descent() + 2 * margin);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const GlyphImage& g = glyphs[i];
            const int left = pens[i] + g.left, topRow = margin + ascent - g.top;
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const std::uint8_t* p = &g.rgba[(size_t(y) * g.width + x) * 4];
                    if (p[3] == 0) continue;
                    const Rgba ink{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
                    c->Fill(Rectangle(float(left + x), float(topRow + y), 1, 1), ink, 0.001f);
                }
        }
        return c;
    }
    bool Failed() const { return _failed; }

private:
    std::string _faces;
    bool _failed = false;
};

// Lays the lettering centred on (cx, cy) of the picture (rows down); nothing when it could not be made.
void Centre(Canvas& c, const Picture& words, float cx, float cy, float alpha = 1.0f) {
    if (words) Lay(c, *words, std::round(cx - words->Width() / 2.0f), std::round(cy - words->Height() / 2.0f), alpha);
}

// ---------------------------------------------------------------------------------------------------------------
// The menu: frames, logo and buttons.

// Dark polished wood edged with a gold moulding: the stuff of the menu's frames.
void Framed(Canvas& c, const Shape& outer, float rim, int seed) {
    c.Fill(Grown(outer, 2), Hex(0x000000, 0.45f), 5.0f);
    c.Fill(outer, Gold(outer.top, outer.bottom, 0.95f));
    c.Fill(Grown(outer, -rim), Hex(0x2A1808));
    c.Fill(Grown(outer, -rim - 1.5f), Wood(seed, true, 1.05f));
    // A fine inner line of gold and a soft shadow inside the moulding.
    c.Fill(Outline(Grown(outer, -rim - 4), 0.7f), Hex(palette::kGoldDark, 0.55f));
}

Picture MenuShade() {
    auto c = std::make_unique<Canvas>(800, 600);
    // The corners sink into shadow, and the right side darkens behind the buttons so their gold reads.
    c->Fill(Everywhere(), [](float x, float y) {
        const float dx = (x - 330) / 520, dy = (y - 300) / 400;
        const float vignette = Smooth01(0.75f, 1.35f, std::sqrt(dx * dx + dy * dy)) * 0.5f;
        const float right = Smooth01(470, 620, x) * 0.3f;
        return Hex(0x0A0604, std::max(vignette, right));
    });
    return c;
}

Picture MenuTop() {
    auto c = std::make_unique<Canvas>(800, 16);
    c->Fill(Rectangle(0, 0, 800, 16), Gold(0, 16, 0.9f));
    c->Fill(Rectangle(0, 3, 800, 8), Wood(41, true, 1.0f));
    for (int i = 0; i < 40; ++i) c->Fill(Circle(10 + i * 20.0f, 7, 2.2f), GoldAround(10 + i * 20.0f, 7, 1.0f));
    c->Fill(Rectangle(0, 13, 800, 3), Hex(0x000000, 0.35f), 2.0f);
    return c;
}

Picture MenuLeft() {
    auto c = std::make_unique<Canvas>(24, 566);
    c->Fill(Rectangle(0, 0, 24, 566), [](float x, float y) {
        const float flute = 0.5f + 0.5f * std::cos((x - 3) / 16.0f * 2 * kPi * 2);
        return Mix(Hex(0x3A2412), Hex(0x8A6234), 0.3f + 0.45f * flute + 0.1f * (Noise(x / 2, y / 30, 3) - 0.5f));
    });
    c->Fill(Rectangle(18, 0, 3, 566), Gold(0, 3, 1.0f));
    c->Fill(Rectangle(21, 0, 3, 566), Hex(0x000000, 0.35f), 2.0f);
    return c;
}

// The tablet the menu's buttons stand on, right of the scene. Transparent round it.
Picture MenuRight() {
    auto c = std::make_unique<Canvas>(286, 566);
    const float left = 40, right = 282, top = 30, bottom = 556;  // rows: game y 536 .. 10
    // The tablet's top is a round arch with a small gold sun in its keystone.
    const Shape arch = Union(RoundRect(left, top + 60, right - left, bottom - top - 60, 10),
                             Ellipse((left + right) / 2, top + 70, (right - left) / 2, 70));
    Framed(*c, arch, 6, 73);
    const float cx = (left + right) / 2;
    c->Fill(Circle(cx, top + 40, 20), Hex(0x000000, 0.4f), 4.0f);
    c->Fill(Circle(cx, top + 38, 18), GoldAround(cx, top + 38, 1.05f));
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        c->Fill(Stroke({cx + std::cos(a) * 20, top + 38 + std::sin(a) * 20, cx + std::cos(a) * 27,
                        top + 38 + std::sin(a) * 27}, 2.2f, 0.6f),
                Hex(palette::kGoldLight));
    }
    c->Fill(Circle(cx, top + 38, 9), Radial(cx - 3, top + 35, 12, Hex(0xFFF4C0), Hex(0xC8802A)));
    // Carved grooves where the buttons sit, so that they look set into the wood.
    for (int i = 0; i < 7; ++i) {
        const float rowCentre = 566 - (469 - 18 - i * 62.0f);
        c->Fill(RoundRect(cx - 110, rowCentre - 30, 220, 60, 14), Hex(0x0C0604, 0.55f), 6.0f);
    }
    return c;
}

// The bar along the bottom, the welcome plaque on its left and the altar button's socket.
Picture MenuBottom() {
    auto c = std::make_unique<Canvas>(800, 100);
    Framed(*c, RoundRect(-10, 78, 820, 40, 4), 4, 12);
    // The plaque for the player's name (the game letters it centred at (122, 67) and 16 lower).
    Framed(*c, RoundRect(6, 14, 232, 96, 18), 5, 19);
    // A dark inset holds the two gold lines of the welcome (game y 38 .. 82); the player button sits below it.
    const Shape inset = RoundRect(24, 18, 196, 44, 10);
    c->Fill(inset, Wood(23, true, 0.55f));
    c->Fill(inset, Vertical(18, 62, Hex(0x000000, 0.35f), Hex(0x000000, 0.05f)));
    c->Fill(Outline(inset, 1.0f), Hex(palette::kGoldDeep));
    // The altar button's socket and the screen-saver button's ledge.
    c->Fill(Ellipse(290, 68, 56, 34), Hex(0x000000, 0.45f), 6.0f);
    Framed(*c, RoundRect(626, 52, 124, 52, 10), 4, 31);
    return c;
}

Picture PromoSub() {
    auto c = std::make_unique<Canvas>(120, 56);
    Framed(*c, RoundRect(2, 2, 114, 52, 12), 4, 51);
    return c;
}

// A button plate with its caption; look: 0 normal, 1 hovered, 2 pressed, 3 not yet open.
Picture ButtonPlate(Letterer& letters, const std::string& caption, int w, int h, int look, int size) {
    auto c = std::make_unique<Canvas>(w, h);
    const float r = h * 0.36f, down = look == 2 ? 1.5f : 0.0f;
    const Shape plate = RoundRect(2, 2 + down, w - 4.0f, h - 5.0f, r);
    if (look != 2) c->Fill(Grown(RoundRect(3, 4, w - 5.0f, h - 5.0f, r), 1), Hex(0x000000, 0.5f), 3.0f);
    const float bright = look == 1 ? 1.12f : look == 2 ? 0.8f : 1.0f;
    if (look == 3) {
        c->Fill(plate, Vertical(2, h - 3.0f, Hex(0xB8B0A0), Hex(0x5A544A)));
        c->Fill(Grown(plate, -3), Vertical(5, h - 6.0f, Hex(0x4A4640), Hex(0x2A2824)));
    } else {
        c->Fill(plate, Gold(2 + down, h - 3.0f + down, bright));
        const Rgba top = look == 1 ? Hex(0x7A3E16) : look == 2 ? Hex(0x3A1A08) : Hex(0x5A2C10);
        const Rgba bottom = look == 1 ? Hex(0x3A1A08) : look == 2 ? Hex(0x2A1206) : Hex(0x2A1206);
        c->Fill(Grown(plate, -3), Vertical(5 + down, h - 6.0f + down, top, bottom));
        c->Fill(Grown(plate, -3), Wood(w + h, true, 0.35f), 1.0f);
        if (look == 1) c->Fill(Grown(plate, -3), Radial(w / 2.0f, h * 0.3f, w * 0.45f, Hex(0xFFC860, 0.35f), Hex(0xFFC860, 0)));
        // The sheen along the upper edge.
        c->Fill(Ring(Grown(plate, -4.5f), Grown(plate, -6)), Hex(0xFFF0C0, look == 2 ? 0.15f : 0.35f));
    }
    const std::uint32_t inkTop = look == 3 ? 0xD0CCC4 : look == 1 ? 0xFFFFF0 : 0xFFF0B8;
    const std::uint32_t inkBottom = look == 3 ? 0x8C8880 : look == 1 ? 0xFFD060 : look == 2 ? 0xC89030 : 0xE8B040;
    Picture words = letters.Letter(caption, "DejaVuSerif-Bold.ttf", size, inkTop, inkBottom, 0x1E0E04, 1, look == 2 ? 0 : 1);
    Centre(*c, words, w / 2.0f, h / 2.0f + down - 1);
    return c;
}

Picture Logo(Letterer& letters) {
    auto c = std::make_unique<Canvas>(360, 150);
    // A soft dark cloud behind the letters so that they read over a bright sky.
    c->Fill(Ellipse(190, 66, 130, 34), Hex(0x1A0E06, 0.3f), 36.0f);
    Picture title = letters.Letter("Orvandel", "DejaVuSerif-Bold.ttf", 54, 0xFFF8D0, 0xE09428, 0x2A1404, 3, 3);
    Picture quest = letters.Letter("Q U E S T", "DejaVuSerif-Bold.ttf", 24, 0xFFF0C0, 0xD89030, 0x2A1404, 2, 2);
    Centre(*c, title, 190, 48);
    Centre(*c, quest, 190, 100);
    // Laurel sprigs either side of the smaller word.
    for (int side : {-1, 1}) {
        const float x0 = 190 + side * 70.0f, y0 = 102;
        c->Fill(Stroke({x0, y0, x0 + side * 30, y0 - 4, x0 + side * 58, y0 - 14}, 1.6f, 0.8f), Hex(0x6A4A14));
        for (int k = 0; k < 6; ++k) {
            const float t = k / 6.0f, x = x0 + side * 58 * t, y = y0 - 14 * t * t - 2;
            for (int up : {-1, 1}) {
                const float lx = x + side * 5, ly = y + up * 5;
                c->Fill(Polygon(Turned({x, y, lx - side * 2, ly, x + side * 9, y + up * 2}, x, y, 0)),
                        Gold(ly - 4, ly + 4, 1.0f));
            }
        }
    }
    return c;
}

// ---------------------------------------------------------------------------------------------------------------
// The sea world (game space 800 x 600; the sea and the sky pictures sit at (0, 0) and (0, 241)).

const float kHorizon = 246;  // game y of the sea's far edge

Rgba SkyAt(float gameY) {
    // From the warm haze on the horizon up through clear blue to the deep blue the view climbs into.
    const Rgba haze = Hex(0xF4E2C4), low = Hex(0xA8CCE6), mid = Hex(0x6EA2D6), high = Hex(0x3A6CB4),
               deep = Hex(0x24488E);
    if (gameY < 300) return Mix(haze, low, (gameY - 241) / 59);
    if (gameY < 600) return Mix(low, mid, (gameY - 300) / 300);
    if (gameY < 1400) return Mix(mid, high, (gameY - 600) / 800);
    return Mix(high, deep, (gameY - 1400) / 900);
}

// The sky at the world's height g (game y of the sea world, up to the Pantheon at 3000): one function for the
// sea world's sky and the panels above it, so that they meet without a seam as the view climbs.
Rgba SkyColour(float x, float g) {
    Rgba s = SkyAt(std::min(g, 2300.0f));
    // Thin high cirrus streaks over the sea, drawn out along the wind, thinning out higher up.
    const float streak = Fractal(x / 140, g / 9, 17, 4);
    s = Mix(s, Hex(0xFFFFFF), Clamp01((streak - 0.58f) * 2.2f) * 0.35f * Smooth01(300, 520, g) * (1 - Smooth01(700, 1100, g)));
    // The sun stands high above the sea world: its light falls from the upper middle.
    const float glow = std::exp(-((x - 330) * (x - 330) / 90000.0f + (g - 640) * (g - 640) / 40000.0f));
    s = Mix(s, Hex(0xFFF6DC), glow * 0.45f);
    // Near the Pantheon the deep blue pales into a bright heaven and then turns golden: its light.
    s = Mix(s, Hex(0xD4E2F4), Smooth01(1800, 2500, g));
    s = Mix(s, Hex(0xF8DCA0), Smooth01(2450, 3000, g) * 0.9f);
    // Haze higher up.
    const float haze = Fractal(x / 260, g / 120, 181, 4);
    return Mix(s, Hex(0xFFFFFF), Clamp01((haze - 0.55f) * 1.5f) * 0.25f * Smooth01(650, 1000, g));
}

// The sea world's sky from the horizon up past the screen's top (game y 241 .. 753): a picture whose height is a
// power of two, so that no padding of its texture darkens its edge where the view climbs past it.
Picture Sky() {
    auto c = std::make_unique<Canvas>(800, 512);
    c->Fill(Everywhere(), [](float x, float y) { return SkyColour(x, 753 - y); });
    return c;
}

// A coast of hills far off, blue with distance, as the sea picture's top.
void FarCoast(Canvas& c, float H) {
    auto ridge = [](float x, int seed, float base, float height) {
        return base + height * (0.35f + 0.65f * Fractal(x / 90, 0.5f, seed, 4)) * Smooth01(0, 1, std::sin(x / 800 * kPi));
    };
    c.Fill(Rectangle(0, H - 300, 800, 60), [=](float x, float y) {
        const float g = H - y;
        const float far = ridge(x * 1.2f + 300, 61, kHorizon, 34);
        const float nearer = x > 360 ? ridge(x - 360, 67, kHorizon, 26) : 0.0f;
        if (g < nearer) return Mix(Hex(0x7E95A6), Hex(0x9AB0BE), (g - kHorizon) / 26);
        if (g < far) return Mix(Hex(0xA6BCCA), Hex(0xC4D4DC), (g - kHorizon) / 34);
        return Rgba();
    }, 0.001f);
}

Picture Sea() {
    const float H = 300;
    auto c = std::make_unique<Canvas>(800, int(H));
    FarCoast(*c, H);
    c->Fill(Rectangle(0, H - kHorizon, 800, kHorizon), [=](float x, float y) {
        const float g = H - y, depth = 1 - g / kHorizon;  // 0 on the horizon, 1 at the front
        Rgba water = Mix(Hex(0x9CC2D2), Hex(0x2E6A8E), std::pow(depth, 0.6f));
        water = Mix(water, Hex(0x143E5E), Smooth01(0.6f, 1.0f, depth) * 0.6f);
        // Swell: long horizontal streaks, finer near the horizon.
        const float scale = 4 + 30 * depth;
        const float swell = Fractal(x / (scale * 6), g / scale * 1.6f, 29, 4);
        water = Mix(water, Scaled(water, 1.25f), Clamp01((swell - 0.5f) * 2.5f) * 0.5f);
        water = Mix(water, Scaled(water, 0.78f), Clamp01((0.45f - swell) * 2.5f) * 0.5f);
        // The sun's path: glitter below the sun, thinning out towards the front.
        const float path = std::exp(-(x - 330) * (x - 330) / (2000.0f + 26000.0f * depth));
        const float glint = Clamp01((Noise(x / 3.0f, g / (1 + depth * 2), 31) - 0.72f) * 5.0f);
        water = Mix(water, Hex(0xFFF6DA), path * (0.35f * (1 - depth) + glint * 0.8f));
        // A thin bright line where the sea meets the sky.
        water = Mix(water, Hex(0xE8F0F0), Smooth01(kHorizon - 3, kHorizon, g) * 0.6f);
        return water;
    }, 0.001f);
    // The quay's pavement along the front, where people walk: flagstones in courses that widen towards the eye.
    c->Fill(Rectangle(0, H - 100, 800, 100), [=](float x, float y) {
        const float t = Clamp01((y - (H - 100)) / 100);  // 0 at the water's edge, 1 at the front
        const float u = std::pow(t, 0.7f) * 8, course = std::floor(u), across = u - course;
        const float width = 34 + 7.5f * course, shifted = x + course * width * 0.5f;
        const float along = shifted / width - std::floor(shifted / width);
        const float joint = std::min({across * (8 + 10 * t), (1 - across) * (8 + 10 * t), along * width, (1 - along) * width});
        const float shade = 0.4f + 0.3f * Noise(std::floor(shifted / width) * 3.1f, course * 5.3f, 83);
        Rgba stone = Mix(Hex(0xB09670), Hex(0xE2CCA4), shade + 0.25f * (Fractal(x / 6, y / 6, 85, 3) - 0.5f) + 0.15f * t);
        return Mix(Hex(0x6A5840), stone, Clamp01(joint / 1.5f));
    });
    // The kerb at the water's edge: a light top and its face in shadow.
    c->Fill(Rectangle(0, H - 104, 800, 4), Vertical(H - 104, H - 100, Hex(0xEADCC0), Hex(0xC8B490)));
    c->Fill(Rectangle(0, H - 100, 800, 3), Hex(0x4A3C2C, 0.7f), 2.0f);
    // A white town on the far shore, under the hills on the right.
    Dice town(87);
    for (int i = 0; i < 16; ++i) {
        const float x = town.Between(410, 500), w = town.Between(4, 9), h = town.Between(3, 7);
        const float foot = H - kHorizon + 0.5f;
        c->Fill(Rectangle(x, foot - h, w, h), Mix(Hex(0xE8ECEC), Hex(0xB8C4CC), town.Next()));
        c->Fill(Rectangle(x, foot - h, w * 0.4f, h), Hex(0x8A9AA8, 0.5f));
    }
    return c;
}

// Heavy storm cloud over the sky, and its darkness over the sea.
Picture StormSky() {
    auto c = std::make_unique<Canvas>(800, 512);
    c->Fill(Everywhere(), [](float x, float y) {
        const float g = 753 - y;
        const float d = Fractal(x / 110, g / 60, 91, 5);
        const Rgba base = Mix(Hex(0x3A3A44), Hex(0x1C1C24), Clamp01((d - 0.3f) * 1.6f));
        return WithAlpha(Mix(base, Hex(0x6A6A74), Clamp01((0.45f - d) * 3) * 0.5f), 0.6f + 0.35f * Smooth01(250, 420, g));
    });
    return c;
}

Picture StormSea() {
    auto c = std::make_unique<Canvas>(800, 300);
    c->Fill(Rectangle(0, 300 - kHorizon, 800, kHorizon - 100), [](float x, float y) {
        const float g = 300 - y;
        const float foam = Clamp01((Fractal(x / 14, g / 3.0f, 97, 3) - 0.68f) * 4.0f) * (1 - g / kHorizon);
        return Mix(Hex(0x10202C, 0.55f), Hex(0xD8E0E4, 0.8f), foam);
    }, 0.001f);
    return c;
}

// A cloud band of the width the game scrolls (it repeats sideways).
Picture CloudBandPicture(int h, float crest, float base, float scale, int seed, CloudLook look) {
    auto c = std::make_unique<Canvas>(1024, h);
    CloudBank(*c, crest, base, scale, seed, look, 1024);
    return c;
}

// The stone lion lying on its plinth that guards the quay, head to the left (the front picture holds it at
// (27, 145)); its parts in picture pixels of a 110 x 90 box moved by (ox, oy).
struct LionParts {
    Shape body, haunch, chest, paws, tail, mane, head, muzzle, ear;
};
LionParts LionAt(float ox, float oy) {
    LionParts p{RoundRect(ox + 34, oy + 42, 60, 36, 16),
                Ellipse(ox + 86, oy + 60, 19, 21),
                Ellipse(ox + 34, oy + 58, 15, 21),
                Union(RoundRect(ox + 2, oy + 72, 42, 12, 6), RoundRect(ox + 8, oy + 78, 38, 9, 4)),
                Stroke({ox + 100, oy + 76, ox + 108, oy + 84, ox + 96, oy + 86, ox + 84, oy + 85}, 3.2f, 2.2f),
                {[=](float x, float y) {
                     const float wobble = 3.0f * std::sin(std::atan2(y - (oy + 36), x - (ox + 28)) * 9.0f);
                     return std::hypot((x - (ox + 28)) / 1.0f, (y - (oy + 36)) / 1.15f) - 24.0f - wobble;
                 },
                 ox, oy + 4, ox + 58, oy + 70},
                Circle(ox + 22, oy + 30, 12),
                Ellipse(ox + 12, oy + 38, 10, 8),
                Ellipse(ox + 30, oy + 16, 4, 5)};
    return p;
}
Shape LionShape(float ox, float oy) {
    const LionParts p = LionAt(ox, oy);
    return Union(Union(Union(p.body, p.haunch), Union(p.chest, p.paws)),
                 Union(Union(p.tail, p.mane), Union(Union(p.head, p.muzzle), p.ear)));
}
// Marble lit from the upper left; the mane in carved locks.
void PaintLion(Canvas& c, float ox, float oy) {
    const LionParts p = LionAt(ox, oy);
    auto marble = [=](float shade) {
        return [=](float x, float y) {
            const float lit = Clamp01(1.05f - (y - oy) / 100 - (x - ox) / 260) * shade;
            return Mix(Hex(0x7A6A52), Hex(0xF2E8D2), lit * (0.85f + 0.15f * Fractal(x / 4, y / 4, 5, 2)));
        };
    };
    c.Fill(p.tail, marble(0.8f));
    c.Fill(p.body, marble(1.0f));
    c.Fill(p.haunch, marble(0.95f));
    c.Fill(Outline(p.haunch, 0.8f), Hex(0x5A4C3A, 0.6f));
    c.Fill(p.paws, marble(1.05f));
    for (float t : {10.0f, 16.0f, 22.0f}) c.Fill(Stroke({ox + t, oy + 80, ox + t, oy + 84}, 0.6f, 0.6f), Hex(0x5A4C3A, 0.7f));
    c.Fill(p.chest, marble(1.1f));
    c.Fill(p.mane, [=](float x, float y) {
        const float a = std::atan2(y - (oy + 36), x - (ox + 28)), r = std::hypot(x - (ox + 28), y - (oy + 36));
        const float lock = 0.5f + 0.5f * std::sin(a * 14 + r * 0.35f);
        return Mix(marble(0.7f)(x, y), marble(1.1f)(x, y), lock * 0.7f);
    });
    c.Fill(p.ear, marble(0.9f));
    c.Fill(p.head, marble(1.15f));
    c.Fill(p.muzzle, marble(1.2f));
    c.Fill(Circle(ox + 18, oy + 27, 1.8f), Hex(0x3A2E20));
    c.Fill(Stroke({ox + 15, oy + 24, ox + 21, oy + 23}, 0.8f, 0.8f), Hex(0x5A4C3A, 0.8f));
    c.Fill(Ellipse(ox + 4, oy + 35, 2.5f, 2), Hex(0x4A3C2C));
    c.Fill(Stroke({ox + 4, oy + 42, ox + 12, oy + 44, ox + 18, oy + 42}, 0.7f, 0.7f), Hex(0x5A4C3A, 0.8f));
}

// The shine that sweeps over the lion now and then: its shape in a light that only brightens the marble.
Picture Lion() {
    auto c = std::make_unique<Canvas>(110, 90);
    c->Fill(LionShape(0, 0), Hex(0xFFF6E0, 0.35f));
    return c;
}

// The headland on the left with its pines and the lion on its plinth.
Picture FrontTrees() {
    const float H = 460;
    auto c = std::make_unique<Canvas>(300, int(H));
    auto row = [=](float g) { return H - g; };
    // The headland's rocks.
    c->Fill(Polygon({0, row(0), 0, row(250), 40, row(262), 90, row(236), 150, row(214), 200, row(160), 232, row(100),
                     250, row(0)}),
            [=](float x, float y) {
                const float v = Fractal(x / 18, y / 12, 111, 4);
                const Rgba rock = Mix(Hex(0x8A7A64), Hex(0x4A3E30), Clamp01(v * 1.3f - 0.2f + (y - row(240)) / 400));
                return Mix(rock, Hex(0xC8B89A), Clamp01((0.35f - v) * 3) * 0.5f);
            });
    // Grass and bushes on the top of the headland.
    Dice dice(7);
    for (int i = 0; i < 18; ++i) {
        const float x = dice.Between(0, 200), g = 236 - x * 0.35f + dice.Between(-6, 10);
        const float r = dice.Between(10, 20);
        c->Fill(Ellipse(x, row(g), r, r * 0.6f), [=](float px, float py) {
            return Mix(Hex(0x5E7A34), Hex(0x2A4018), Clamp01((py - (row(g) - r * 0.6f)) / (r * 1.2f) + 0.3f * (Fractal(px / 3, py / 3, i, 2) - 0.5f)));
        });
    }
    // The lion's plinth and the lion, marble warmed by the sun.
    c->Fill(Rectangle(30, row(145), 104, 50), Mix(Hex(0xD8C8A8), Hex(0x9A8868), 0.3f));
    c->Fill(Rectangle(30, row(145), 104, 50), Vertical(row(145), row(95), Hex(0xE0D0B0), Hex(0x8A785C)));
    c->Fill(Rectangle(24, row(148), 116, 7), Hex(0xEADCC0));
    PaintLion(*c, 27, row(235));
    // Two stone pines on the headland: tall leaning trunks under wide flat crowns, dark against the sky.
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? 18.0f : 70.0f, foot = k == 0 ? 250.0f : 256.0f, top = k == 0 ? 440.0f : 385.0f;
        const float lean = k == 0 ? 10.0f : 22.0f;
        c->Fill(Stroke({x, row(foot), x + lean * 0.4f, row((foot + top) / 2), x + lean, row(top - 18)}, 4.5f, 2.5f),
                Vertical(row(top), row(foot), Hex(0x6A4A30), Hex(0x3A2818)));
        c->Fill(Stroke({x + lean * 0.7f, row(top - 40), x + lean + 26, row(top - 16)}, 2, 1.2f), Hex(0x4A3020));
        c->Fill(Stroke({x + lean * 0.6f, row(top - 50), x + lean - 24, row(top - 22)}, 2, 1.2f), Hex(0x4A3020));
        Dice clumps(131 + k);
        for (int i = 0; i < 9; ++i) {
            const float cx = x + lean + clumps.Between(-48, 48), cy = row(top) + clumps.Between(-8, 12) + std::fabs(cx - x - lean) * 0.12f;
            const float rx = clumps.Between(18, 30), ry = rx * 0.45f;
            const int seed = 137 + 11 * i + k;
            const Shape crown{[=](float px, float py) {
                                  return std::hypot((px - cx) / rx, (py - cy) / ry) * ry - ry -
                                         3.0f * (Fractal(px / 3.5f, py / 3.5f, seed, 3) - 0.5f) * 2;
                              },
                              cx - rx - 4, cy - ry - 4, cx + rx + 4, cy + ry + 4};
            c->Fill(crown, [=](float px, float py) {
                const float v = Fractal(px / 2.5f, py / 2.5f, seed + 1, 3);
                const float lit = Clamp01((cy + ry - py) / (2 * ry) - (px - cx) / (4 * rx) + 0.6f * (v - 0.5f));
                return Mix(Hex(0x12220E), Hex(0x5A7A36), lit);
            });
        }
    }
    return c;
}

// The front picture: the headland, and the parapet along the quay in front of the walkers with its two flag poles.
Picture Front() {
    auto c = std::make_unique<Canvas>(800, 460);
    const float H = 460;
    Picture trees = FrontTrees();
    Lay(*c, *trees, 0, 0);
    c->Fill(Rectangle(200, H - 58, 600, 58), Masonry(141, 40, 14));
    c->Fill(Rectangle(200, H - 58, 600, 58), Hex(0xB89C74, 0.55f));
    c->Fill(Rectangle(196, H - 62, 604, 8), Vertical(H - 62, H - 54, Hex(0xF0DEBA), Hex(0xA08660)));
    for (float x : {250.0f, 445.0f}) {
        c->Fill(Rectangle(x - 2.5f, H - 205, 5, 150), Vertical(0, 1, Hex(0x6A4A2A), Hex(0x6A4A2A)));
        c->Fill(Rectangle(x - 1, H - 205, 1.5f, 150), Hex(0xB08858, 0.8f));
        c->Fill(Circle(x, H - 207, 4), GoldAround(x, H - 207, 1.0f));
        c->Fill(RoundRect(x - 9, H - 62, 18, 8, 2), Hex(0x5A4A3A));
    }
    return c;
}

// The menu scene's boats: a long ship with a striped sail and a little fishing boat.
Picture LongShip() {
    auto c = std::make_unique<Canvas>(160, 110);
    // Mast, yard and a striped square sail bellied by the wind.
    c->Fill(Rectangle(78, 12, 4, 66), Hex(0x5A3A1E));
    c->Fill(Stroke({40, 18, 80, 14, 120, 18}, 2, 2), Hex(0x4A2E16));
    c->Fill(Polygon({42, 20, 80, 16, 118, 20, 122, 44, 116, 64, 80, 60, 44, 64, 38, 44}), [](float x, float y) {
        const bool stripe = int((x - 38) / 12) % 2 == 0;
        const Rgba cloth = stripe ? Hex(0xF2E6CC) : Hex(0xB83A2A);
        const float belly = std::sin((x - 38) / 84 * kPi);
        return Scaled(cloth, 0.78f + 0.3f * belly - 0.12f * (y - 20) / 44 - 0.06f * Noise(x / 6, y / 6, 3));
    });
    c->Fill(Stroke({44, 64, 30, 76}, 0.6f, 0.6f), Hex(0x3A2A1A));
    c->Fill(Stroke({116, 64, 134, 74}, 0.6f, 0.6f), Hex(0x3A2A1A));
    // A row of oars in the water, then the hull: the stern curls up behind, the ram points ahead.
    for (int i = 0; i < 9; ++i) {
        const float x = 34 + i * 12.0f;
        c->Fill(Stroke({x, 82, x - 7, 96}, 1.1f, 0.9f), Hex(0x6A4A2A));
    }
    c->Fill(Polygon({18, 74, 140, 74, 150, 64, 154, 68, 148, 80, 158, 88, 140, 92, 32, 92, 14, 86, 6, 72, 6, 58, 12, 56,
                     14, 66}),
            [](float x, float y) { return Scaled(Wood(5, true, 1.25f)(x, y), 1.0f - 0.35f * Clamp01((y - 74) / 18)); });
    c->Fill(Stroke({16, 77, 146, 77}, 1.6f, 1.6f), Gold(75, 79, 0.9f));
    c->Fill(Stroke({20, 86, 150, 87}, 0.8f, 0.8f), Hex(0x1E120A, 0.7f));
    c->Fill(Circle(142, 81, 2.6f), Hex(0xFFFFFF));
    c->Fill(Circle(142.6f, 81, 1.4f), Hex(0x101820));
    return c;
}

Picture FishingBoat() {
    auto c = std::make_unique<Canvas>(70, 64);
    c->Fill(Rectangle(33, 6, 2.5f, 46), Hex(0x5A3A1E));
    c->Fill(Polygon({35, 8, 35, 48, 60, 48}), Vertical(8, 48, Hex(0xF4EAD6), Hex(0xC8B898)));
    c->Fill(Polygon({32, 12, 32, 46, 14, 46}), Vertical(12, 46, Hex(0xE8DCC4), Hex(0xB0A080)));
    c->Fill(Polygon({4, 50, 66, 50, 58, 60, 12, 60}), Wood(9, true, 1.15f));
    c->Fill(Rectangle(8, 51, 54, 2.5f), Hex(0x2A5A8A));
    return c;
}

// A reflection: the boat flipped at its waterline (`waterRow`), bluer, broken by ripples and fading downwards.
// The same size as the boat, so that the game's offset places it below the hull.
Picture Reflection(const Canvas& boat, float waterRow) {
    auto c = std::make_unique<Canvas>(boat.Width(), boat.Height());
    const float W = float(boat.Width()), H = float(boat.Height());
    const float reach = H - waterRow;  // rows of the picture that the flipped boat may fill below its top
    c->Fill(Rectangle(0, 0, W, H), [&](float x, float y) {
        const float below = y;                 // rows below the picture's top = below the waterline
        const float wobble = 1.6f * std::sin(below * 0.45f) * Clamp01(below / 24);
        const int sx = int(std::floor(x + wobble)), sy = int(std::floor(waterRow - below));
        if (sx < 0 || sy < 0 || sx >= boat.Width() || sy >= boat.Height()) return Rgba();
        Rgba s = boat.At(sx, sy);
        const float fade = Clamp01(1 - below / (waterRow + reach * 0.2f));
        s = Mix(s, Hex(0x2E5E7E), 0.45f);
        s.a *= 0.45f * fade * fade * (0.8f + 0.2f * std::sin(below * 1.1f));
        return s;
    }, 0.001f);
    return c;
}

Picture WaveGlint(int w, int h, int seed) {
    auto c = std::make_unique<Canvas>(w, h);
    Dice dice(seed);
    for (int i = 0; i < 7; ++i) {
        const float x = dice.Between(w * 0.15f, w * 0.85f), y = dice.Between(h * 0.3f, h * 0.7f);
        const float len = dice.Between(w * 0.08f, w * 0.2f);
        c->Fill(Ellipse(x, y, len, 1.3f), Hex(0xF4FAFF, 0.75f), 1.6f);
    }
    return c;
}

Picture Flag() {
    auto c = std::make_unique<Canvas>(48, 30);
    c->Fill(Rectangle(0, 0, 48, 30), Vertical(0, 30, Hex(0x2A4C9A), Hex(0x1A3274)));
    c->Fill(Rectangle(0, 0, 48, 3), Hex(0xE8B040));
    c->Fill(Rectangle(0, 27, 48, 3), Hex(0xE8B040));
    c->Fill(Circle(24, 15, 6), GoldAround(24, 15, 1.1f));
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        c->Fill(Stroke({24 + std::cos(a) * 7, 15 + std::sin(a) * 7, 24 + std::cos(a) * 10, 15 + std::sin(a) * 10}, 1.2f,
                       0.4f),
                Hex(palette::kGoldLight));
    }
    return c;
}

Picture Gull() {
    auto c = std::make_unique<Canvas>(30, 14);
    c->Fill(Stroke({2, 4, 8, 2, 14, 8, 15, 9}, 1.0f, 1.6f), Hex(0xF8F8F4));
    c->Fill(Stroke({28, 4, 22, 2, 16, 8, 15, 9}, 1.0f, 1.6f), Hex(0xF0F0EC));
    c->Fill(Stroke({2, 4, 5, 2.6f}, 1.0f, 1.0f), Hex(0x303438));
    c->Fill(Stroke({28, 4, 25, 2.6f}, 1.0f, 1.0f), Hex(0x303438));
    c->Fill(Ellipse(15, 9, 3, 1.8f), Hex(0xE8E8E4));
    return c;
}

// A walker on the quay: tunic, cloak and sandalled legs; 16 x 36.
Picture Walker(std::uint32_t tunic, std::uint32_t cloak, std::uint32_t hair) {
    auto c = std::make_unique<Canvas>(16, 36);
    c->Fill(Stroke({6.5f, 24, 6, 34}, 1.3f, 1.1f), Hex(0xB07A50));
    c->Fill(Stroke({9.5f, 24, 10, 34}, 1.3f, 1.1f), Hex(0xA06C44));
    c->Fill(Polygon({4, 10, 12, 10, 13.5f, 26, 2.5f, 26}), Vertical(10, 26, Scaled(Hex(tunic), 1.1f), Scaled(Hex(tunic), 0.75f)));
    c->Fill(Polygon({4, 10, 8, 10, 5, 25, 2, 24}), Hex(cloak));
    c->Fill(Stroke({12, 12, 13.5f, 20}, 1.2f, 1.0f), Hex(0xB07A50));
    c->Fill(Circle(8, 6, 3.6f), Hex(0xC08A5E));
    c->Fill(Ellipse(8, 4.2f, 3.8f, 2.4f), Hex(hair));
    return c;
}

Picture Cypress() {
    auto c = std::make_unique<Canvas>(46, 210);
    c->Fill(Rectangle(21, 190, 4, 20), Hex(0x4A3420));
    const Shape body{[](float x, float y) {
                         const float t = Clamp01((y - 4) / 190);
                         const float half = 20 * std::pow(std::sin(kPi * std::min(t * 1.04f, 1.0f)), 0.55f);
                         return std::fabs(x - 23) - half - 2.5f * (Fractal(x / 3, y / 5, 151, 2) - 0.5f) * 2;
                     },
                     0, 0, 46, 200};
    c->Fill(body, [](float x, float y) {
        return Mix(Hex(0x56783A), Hex(0x1A2E16), Clamp01((x - 8) / 34 + 0.4f * (Fractal(x / 2.5f, y / 3, 153, 3) - 0.5f)));
    });
    return c;
}

Picture Palm() {
    auto c = std::make_unique<Canvas>(130, 190);
    c->Fill(Stroke({64, 190, 62, 120, 70, 60, 78, 40}, 5.5f, 3.5f), [](float x, float y) {
        return Mix(Hex(0x8A6A44), Hex(0x5A4028), 0.5f + 0.5f * std::sin(y * 0.9f) * 0.6f + (x - 66) / 40);
    });
    for (int i = 0; i < 9; ++i) {
        const float a = -kPi * 0.95f + i * kPi * 1.05f / 8;
        const float ex = 78 + std::cos(a) * 56, ey = 40 + std::sin(a) * 30 + 26;
        const float mx = 78 + std::cos(a) * 30, my = 40 + std::sin(a) * 26 - 8;
        c->Fill(Stroke({78, 40, mx, my, ex, ey}, 4.5f, 0.8f), Mix(Hex(0x5A8A34), Hex(0x2A4A1A), i % 2 ? 0.3f : 0.6f));
        for (int k = 1; k < 8; ++k) {
            const float t = k / 8.0f, px = 78 + (ex - 78) * t, py = 40 + (my - 40) * 2 * t * (1 - t) + (ey - 40) * t * t;
            c->Fill(Stroke({px, py, px + std::cos(a + 1.2f) * 9, py + 7}, 1.4f, 0.5f), Hex(0x3E6A26));
            c->Fill(Stroke({px, py, px + std::cos(a - 1.2f) * 9, py + 7}, 1.4f, 0.5f), Hex(0x4A7A2C));
        }
    }
    c->Fill(Circle(76, 44, 5), Hex(0x5A3A1A));
    return c;
}

// A face of cloud that looks down on the sea when the player finds it: brow, eyes, nose and a beard of puffs.
Picture CloudFace() {
    auto c = std::make_unique<Canvas>(80, 100);
    const CloudLook look{Hex(0xFFFFFF), Hex(0xB8C4D4)};
    Dice dice(3);
    for (int i = 0; i < 26; ++i) {
        const float a = dice.Between(0, 2 * kPi), r = std::sqrt(dice.Next());
        const float x = 40 + std::cos(a) * 26 * r, y = 50 + std::sin(a) * 36 * r + 6;
        const float s = dice.Between(8, 15);
        c->Fill(Circle(x, y, s), [=](float, float py) { return Mix(look.lit, look.shade, Clamp01((py - y + s) / (2 * s))); },
                5.0f);
    }
    c->Fill(Ellipse(30, 40, 6, 3), Hex(0x6A7A90, 0.6f), 3.0f);
    c->Fill(Ellipse(50, 40, 6, 3), Hex(0x6A7A90, 0.6f), 3.0f);
    c->Fill(Stroke({40, 42, 38, 56}, 2, 3), Hex(0x8A98AA, 0.45f), 3.0f);
    c->Fill(Stroke({32, 64, 40, 66, 48, 64}, 1.5f, 1.5f), Hex(0x6A7A90, 0.5f), 2.0f);
    return c;
}


// A shaft of light hanging from its top edge: bright in the middle, fading to the sides and downwards.
Picture Ray(int w, int h, float fadeStart) {
    auto c = std::make_unique<Canvas>(w, h);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float across = (x - w / 2.0f) / (w / 2.0f), down = y / h;
        const float beam = std::exp(-across * across * 4.5f) * (1 - Smooth01(fadeStart, 1.0f, down)) * Smooth01(0, 0.06f, down);
        return Hex(0xFFFFFF, beam);
    });
    return c;
}

Picture Puff(int size, std::uint32_t colour, float strength) {
    auto c = std::make_unique<Canvas>(size, size);
    const float h = size / 2.0f;
    c->Fill(Everywhere(), [=](float x, float y) {
        const float d = std::hypot(x - h, y - h) / h;
        const float v = Fractal(x / 8, y / 8, 171, 3);
        return Hex(colour, Clamp01((1 - d) * (0.6f + 0.8f * v) * strength));
    });
    return c;
}

Picture StormCloud(int seed, bool light) {
    return light ? Cumulus(420, 170, seed, 24, Hex(0xFFF0C8), Hex(0xFFF0C8), 0.7f, true)
                 : Cumulus(420, 170, seed, 24, Hex(0x8E8E9C), Hex(0x1E1E28), 1.0f);
}

Picture Lightning(int seed) {
    auto c = std::make_unique<Canvas>(120, 300);
    Dice dice(seed);
    std::vector<float> bolt = {60, 0};
    float x = 60;
    for (float y = 18; y < 300; y += dice.Between(14, 28)) {
        x = std::clamp(x + dice.Between(-18, 18), 14.0f, 106.0f);
        bolt.push_back(x);
        bolt.push_back(std::min(y, 299.0f));
    }
    c->Fill(Stroke(bolt, 8, 5), Hex(0x8890FF, 0.35f), 10.0f);
    c->Fill(Stroke(bolt, 2.4f, 1.4f), Hex(0xF4F6FF));
    // A branch or two.
    for (size_t i = 4; i + 3 < bolt.size(); i += 6) {
        const float bx = bolt[i], by = bolt[i + 1];
        const float ex = bx + dice.Between(-30, 30), ey = by + dice.Between(20, 50);
        c->Fill(Stroke({bx, by, (bx + ex) / 2 + dice.Between(-6, 6), (by + ey) / 2, ex, ey}, 1.4f, 0.5f), Hex(0xE0E6FF, 0.9f));
    }
    return c;
}

// The sky between the sea and the Pantheon, one of three overlapping panels whose feet stand at kSkyPanelFoot;
// each is 1024 high, a power of two, so that its edges stay clean.
const float kSkyPanelFoot[3] = {600, 1288, 1976};
Picture SkyPanel(int index) {
    auto c = std::make_unique<Canvas>(800, 1024);
    const float base = kSkyPanelFoot[index];
    c->Fill(Everywhere(), [=](float x, float y) { return SkyColour(x, base + 1024 - y); });
    return c;
}

Picture SkyWisp(int seed) { return Cumulus(512, 160, seed, 18, Hex(0xFFFFFF), Hex(0xB4C6DE), 0.8f); }

// ---------------------------------------------------------------------------------------------------------------

struct Button {
    const char* file;     // picture name stem below MainMenu ("menu_continue" ...)
    const char* caption;
    int w, h, size;
};
const Button kButtons[] = {
    {"menu_continue", "Continue", 210, 54, 22},  {"menu_new_game", "New Game", 210, 54, 22},
    {"menu_options", "Options", 210, 54, 22},    {"menu_hiscores", "Hall of Fame", 210, 54, 22},
    {"menu_help", "Help", 210, 54, 22},          {"menu_credits", "Credits", 210, 54, 22},
    {"menu_exit", "Exit", 210, 54, 22},          {"menu_screensavers", "Screensaver", 110, 40, 14},
    {"menu_more_games", "More Games", 118, 40, 14}, {"menu_altar", "Pantheon", 96, 48, 14},
    {"menu_profile", "Change Player", 150, 30, 13}, {"pantheon_back", "Main Menu", 150, 46, 18},
    {"altar_map", "To the Map", 150, 46, 18},    {"credits_skip", "Skip", 120, 40, 16},
};
const char* const kLooks[4] = {"normal", "active", "pressed", "off"};

using Painter = std::function<Picture(Letterer&)>;

std::map<std::string, Painter> Painters() {
    std::map<std::string, Painter> p;
    auto plain = [&p](const std::string& name, std::function<Picture()> f) { p[name] = [f](Letterer&) { return f(); }; };
    plain("menu_shade.png", MenuShade);
    plain("menu_top.png", MenuTop);
    plain("menu_left.png", MenuLeft);
    plain("menu_right.png", MenuRight);
    plain("menu_bottom.png", MenuBottom);
    plain("menu_promo_sub.png", PromoSub);
    p["menu_logo.png"] = Logo;
    for (const Button& b : kButtons)
        for (int look = 0; look < 4; ++look) {
            const Button button = b;
            p[std::string(b.file) + "_" + kLooks[look] + ".png"] = [button, look](Letterer& l) {
                return ButtonPlate(l, button.caption, button.w, button.h, look, button.size);
            };
        }
    p["pantheon_caption.png"] = [](Letterer& l) {
        return l.Letter("Pantheon", "DejaVuSerif-Bold.ttf", 26, 0xFFF8D0, 0xE09428, 0x2A1404, 2, 2);
    };
    plain("sky.jpg", Sky);
    plain("sea.png", Sea);
    plain("storm_sky.png", StormSky);
    plain("storm_sea.png", StormSea);
    plain("front.png", Front);
    plain("lion_shine.png", Lion);
    plain("star.png", [] { return Twinkle(32, 0xFFF0C0); });
    plain("cloud_face.png", CloudFace);
    plain("cloud_back.png", [] { return CloudBandPicture(128, 70, 122, 70, 301, {Hex(0xFFF8EE), Hex(0xD8C4B0), 0.65f}); });
    plain("cloud_high.png", [] { return CloudBandPicture(128, 30, 96, 120, 303, {Hex(0xFFFFFF), Hex(0xC0D0E4), 0.6f}); });
    plain("cloud_front.png", [] { return CloudBandPicture(200, 60, 200, 110, 305, {Hex(0xFFFFFF), Hex(0xB8C8DC), 0.35f}); });
    plain("cloud_storm_band.png", [] { return CloudBandPicture(128, 20, 128, 80, 307, {Hex(0x8A8A96), Hex(0x2A2A34), 0.3f}); });
    plain("cloud_pantheon.png", [] { return CloudBandPicture(200, 50, 200, 100, 309, {Hex(0xFFFAEE), Hex(0xE0C49C), 0.3f}); });
    for (int k = 1; k <= 3; ++k) {
        plain("storm_cloud" + std::to_string(k) + ".png", [k] { return StormCloud(310 + k, false); });
        plain("storm_light" + std::to_string(k) + ".png", [k] { return StormCloud(310 + k, true); });
        plain("lightning" + std::to_string(k) + ".png", [k] { return Lightning(320 + k); });
        plain("sky_panel" + std::to_string(k) + ".jpg", [k] { return SkyPanel(k - 1); });
    }
    plain("sky_wisp1.png", [] { return SkyWisp(331); });
    plain("sky_wisp2.png", [] { return SkyWisp(333); });
    plain("boat_long.png", LongShip);
    plain("boat_long_mirror.png", [] { return Reflection(*LongShip(), 90); });
    plain("boat_small.png", FishingBoat);
    plain("boat_small_mirror.png", [] { return Reflection(*FishingBoat(), 58); });
    plain("wave1.png", [] { return WaveGlint(220, 16, 341); });
    plain("wave2.png", [] { return WaveGlint(140, 12, 343); });
    plain("flag.png", Flag);
    plain("gull.png", Gull);
    plain("walker1.png", [] { return Walker(0xE8DCC0, 0x8A2A2A, 0x2A1A10); });
    plain("walker2.png", [] { return Walker(0x6A8AB0, 0xD8C8A0, 0x4A3020); });
    plain("walker3.png", [] { return Walker(0xC89A5A, 0x3A5A3A, 0x1A1410); });
    plain("cypress.png", Cypress);
    plain("palm.png", Palm);
    plain("ray.png", [] { return Ray(64, 256, 0.45f); });
    plain("ray_menu.png", [] { return Ray(128, 512, 0.3f); });
    plain("smoke.png", [] { return Puff(64, 0xE8E4DC, 0.8f); });
    plain("flash_lighting.png", [] { return Puff(128, 0xE8ECFF, 1.2f); });
    for (const auto& [name, paint] : PantheonPainters()) plain(name, paint);
    return p;
}

// The menu at sea and the Pantheon at rest, laid together as the game first shows them.
void WritePreviews(const std::map<std::string, Picture>& made, const std::string& folder) {
    auto get = [&](const std::string& n) -> const Canvas& { return *made.at(n); };
    Canvas sea(800, 600, Hex(0x000000));
    Put(sea, get("sky.jpg"), 0, 241);
    Put(sea, get("cloud_back.png"), 0, 236);
    Put(sea, get("sea.png"), 0, 0);
    Put(sea, get("wave1.png"), 60, 150);
    Put(sea, get("wave2.png"), 300, 200);
    Put(sea, get("boat_small_mirror.png"), 110, 196 - 52);
    Put(sea, get("boat_small.png"), 110, 196);
    Put(sea, get("boat_long_mirror.png"), 232, 170 - 70);
    Put(sea, get("boat_long.png"), 232, 170);
    Put(sea, get("flag.png"), 252, 372 - 205);
    Put(sea, get("walker1.png"), 300, 64);
    Put(sea, get("walker2.png"), 420, 62);
    Put(sea, get("gull.png"), 200, 330);
    Put(sea, get("gull.png"), 400, 380);
    Put(sea, get("cypress.png"), 196 - 23, 80);
    Put(sea, get("palm.png"), 470 - 65, 80);
    Put(sea, get("front.png"), 0, 0);
    Put(sea, get("cloud_front.png"), 0, 470);
    // The same sea in the intro's storm: the dark sky and sea, the storm clouds sailing in, a stroke of lightning.
    Canvas storm = sea;
    Put(storm, get("storm_sky.png"), 0, 241);
    Put(storm, get("storm_sea.png"), 0, 0);
    Put(storm, get("storm_cloud1.png"), -20, 400);
    Put(storm, get("storm_light1.png"), -20, 400, 0.7f);
    Put(storm, get("storm_cloud2.png"), 330, 430);
    Put(storm, get("storm_cloud3.png"), 120, 310);
    Put(storm, get("lightning2.png"), 380, 260);
    scenekit::WritePng(folder + "/storm_preview.png", storm);
    // The climb: where the sea world's sky meets the panels (the view at -350), and half-way up (at -1500).
    for (float view : {-350.0f, -1500.0f, -2500.0f}) {
        Canvas climb(800, 600, Hex(0x000000));
        for (int k = 0; k < 3; ++k) Put(climb, get("sky_panel" + std::to_string(k + 1) + ".jpg"), 0, kSkyPanelFoot[k] + view);
        Put(climb, get("sky_wisp2.png"), 300, 1500 + view * 0.9f);
        Put(climb, get("sky_wisp1.png"), 60, 1000 + view * 1.15f);
        Put(climb, get("sky.jpg"), 0, 241 + view);
        Put(climb, get("sea.png"), 0, view);
        scenekit::WritePng(folder + "/climb_preview" + std::to_string(int(-view)) + ".png", climb);
    }
    Put(sea, get("menu_shade.png"), 0, 0);
    Put(sea, get("menu_top.png"), 0, 584);
    Put(sea, get("menu_left.png"), 0, 18);
    Put(sea, get("menu_right.png"), 514, 18);
    Put(sea, get("menu_bottom.png"), 0, 0);
    Put(sea, get("menu_logo.png"), 80, 395);
    Put(sea, get("menu_promo_sub.png"), -1, 531);
    const char* right[] = {"menu_continue", "menu_new_game", "menu_options", "menu_hiscores", "menu_help", "menu_credits", "menu_exit"};
    for (int i = 0; i < 7; ++i) {
        const Canvas& b = get(std::string(right[i]) + (i == 1 ? "_active.png" : i == 4 ? "_off.png" : "_normal.png"));
        Put(sea, b, 674 - b.Width() / 2.0f, 469 - i * 62 - b.Height() / 2.0f);
    }
    auto centred = [&](Canvas& scene, const std::string& n, float x, float y) {
        const Canvas& b = get(n);
        Put(scene, b, x - b.Width() / 2.0f, y - b.Height() / 2.0f);
    };
    centred(sea, "menu_screensavers_normal.png", 688, 30);
    centred(sea, "menu_more_games_normal.png", 62, 560);
    centred(sea, "menu_altar_normal.png", 290, 32);
    centred(sea, "menu_profile_normal.png", 122, 22);
    scenekit::WritePng(folder + "/menu_preview.png", sea);

    Canvas pan(800, 600, Hex(0x000000));
    for (const char* n : {"pantheon_background.jpg", "pantheon_columns.png", "pantheon_plants.png", "pantheon_pedestal.png",
                          "pantheon_cloud_pedestal.png", "pantheon_steps.png"})
        Put(pan, get(n), 0, 0);
    for (int i = 0; i < 7; ++i) {
        float x, y;
        StoneCentre(i, x, y);
        const std::string n = kStones[i].name;
        const float sx = x - kStoneW / 2.0f, sy = y - kStoneH / 2.0f;
        Put(pan, get("symbol_" + n + ".png"), x - 24, sy + kStoneH + 4);
        if (i < 5) {
            Put(pan, get("stone_" + n + ".png"), sx, sy);
            Put(pan, get("element_" + n + ".png"), x - 12, sy + 20);
        } else {
            for (int k = 1; k <= 5; ++k) Put(pan, get("piece_" + n + std::to_string(k) + ".png"), sx, sy);
            Put(pan, get("light_mask.png"), x - 48, y - 58, 0.5f);
        }
    }
    Put(pan, get("cloud_pantheon.png"), 0, -130);
    Put(pan, get("pantheon_caption.png"), 605, 520);
    centred(pan, "pantheon_back_normal.png", 288, 23);
    scenekit::WritePng(folder + "/pantheon_preview.png", pan);

    // The smaller pictures side by side on a plain ground, each at full size.
    Canvas sheet(1200, 900, Hex(0x6A7A8A));
    float x = 4, y = 4, rowHeight = 0;
    for (const auto& [name, picture] : made) {
        if (picture->Width() > 440 || picture->Height() > 340 || name.find("_off") != std::string::npos) continue;
        if (x + picture->Width() > 1196) x = 4, y += rowHeight + 4, rowHeight = 0;
        if (y + picture->Height() > 896) break;
        Lay(sheet, *picture, x, y);
        x += picture->Width() + 4;
        rowHeight = std::max(rowHeight, float(picture->Height()));
    }
    scenekit::WritePng(folder + "/sprites_preview.png", sheet);

    // Each stone with its symbol, inlay, fragments and the light of its empty socket, twice as large.
    Canvas stones(1220, 7 * 200 + 8, Hex(0x6A7A8A));
    for (int i = 0; i < 7; ++i) {
        const std::string n = kStones[i].name;
        std::vector<std::string> row = {"stone_" + n + ".png", "symbol_" + n + ".png", "element_" + n + ".png"};
        for (int k = 1; k <= 5; ++k) row.push_back("piece_" + n + std::to_string(k) + ".png");
        row.push_back("light_mask.png");
        float left = 4;
        for (const std::string& name : row) {
            const Canvas& pic = get(name);
            stones.Fill(Rectangle(left, 4 + i * 200.0f, pic.Width() * 2.0f, pic.Height() * 2.0f), [&](float px, float py) {
                return pic.At(std::min(pic.Width() - 1, int((px - left) / 2)), std::min(pic.Height() - 1, int((py - 4 - i * 200.0f) / 2)));
            }, 0.001f);
            left += pic.Width() * 2.0f + 8;
        }
    }
    scenekit::WritePng(folder + "/stones_preview.png", stones);
}

}  // namespace

std::vector<std::string> MenuPictureNames() {
    std::vector<std::string> names;
    for (const auto& entry : Painters()) names.push_back("MainMenu/" + entry.first);
    return names;
}

bool WriteMenuPictures(const std::string& texturesFolder, const std::string& facesFolder, const std::string& listPath,
                       const std::string& previewFolder) {
    Letterer letters(facesFolder);
    const std::string folder = texturesFolder + "/MainMenu";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::map<std::string, Picture> made;
    for (const auto& [name, paint] : Painters()) {
        Picture picture = paint(letters);
        if (!picture || letters.Failed()) {
            std::fprintf(stderr, "picturemaker: can't paint %s\n", name.c_str());
            return false;
        }
        const std::string path = folder + "/" + name;
        const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        const bool ok = jpeg ? platform::image::WriteRgbaJpeg(path, picture->Width(), picture->Height(), picture->ToBytes(), 90)
                             : scenekit::WritePng(path, *picture);
        if (!ok) {
            std::fprintf(stderr, "picturemaker: can't write %s\n", path.c_str());
            return false;
        }
        made[name] = std::move(picture);
    }
    if (!previewFolder.empty()) {
        std::filesystem::create_directories(previewFolder, ignored);
        WritePreviews(made, previewFolder);
    }
    if (WriteOutputList(listPath, MenuPictureNames())) return true;
    std::fprintf(stderr, "picturemaker: can't write %s\n", listPath.c_str());
    return false;
}
