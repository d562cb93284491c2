#include "PantheonPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Materials.h"
#include "SceneKit.h"
#include "Shapes.h"

namespace menupaint {

const StoneSlot kStones[7] = {{"Rome", 0x48B0F0},     {"Greece", 0xC8303A}, {"Troy", 0xE08A2A},
                              {"Phoenicia", 0x9A3AC0}, {"Babylon", 0x2AB0A0}, {"Egypt", 0x2A38B0},
                              {"Carthage", 0x8AD040}};

namespace {

using scenekit::Dice;
using scenekit::kPi;

// The stones stand side by side on a low arch under the sun: its middle, the step between stones and how far the
// middle rises above the ends (game space).
const float kArcX = 276, kArcY = 262, kArcStepX = 66, kArcRise = 60;

// The height of the arch's crown at x.
float ArchY(float x) {
    const float t = std::clamp((x - kArcX) / (3 * kArcStepX), -1.4f, 1.4f);
    return kArcY + kArcRise * std::cos(t * kPi / 2);
}

}  // namespace

void StoneCentre(int i, float& x, float& y) {
    x = kArcX + (i - 3) * kArcStepX;
    y = std::round(ArchY(x));
}

namespace {

Picture PantheonBackground() {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), [](float x, float y) {
        const float g = 600 - y;
        Rgba s = Mix(Hex(0xF8DCA0), Hex(0x6A8AC8), Smooth01(120, 600, g));
        // The light from above the middle.
        const float d = std::hypot((x - 285) / 1.2f, g - 600) / 420;
        s = Mix(s, Hex(0xFFF4D8), Clamp01(1 - d) * 0.8f);
        // Far cloud banks in warm light.
        const float v = Fractal(x / 160, g / 50, 191, 5);
        s = Mix(s, Hex(0xFFEED0), Clamp01((v - 0.5f) * 2.5f) * 0.5f * (1 - Smooth01(300, 520, g)));
        return s;
    });
    // Far off under the arch, the holy mountain in the haze with a small white temple on its peak.
    c->Fill(Rectangle(40, 360, 480, 240), [](float x, float y) {
        const float peak = 386 + std::pow(std::fabs(x - 276) / 200, 1.3f) * 110 + 8 * (Fractal(x / 30, 0.5f, 281, 3) - 0.5f);
        if (y < peak) return Rgba();
        const float lit = Clamp01((276 - x) / 220 + 0.5f);
        // Hazier towards its foot, where it sinks into the clouds.
        const float haze = 0.55f - 0.3f * Smooth01(400, 560, y);
        return WithAlpha(Mix(Hex(0xC8C0D8), Hex(0xF4E8E0), lit * 0.7f), haze * Smooth01(peak, peak + 4, y));
    }, 0.001f);
    c->Fill(Polygon({262, 380, 276, 372, 290, 380}), Hex(0xFFF8EC));
    c->Fill(Rectangle(263, 380, 26, 9), Hex(0xF4ECDC));
    for (int k = 0; k < 5; ++k) c->Fill(Rectangle(265 + k * 5.0f, 381, 1.4f, 7), Hex(0xC8BCAC));
    c->Fill(Rectangle(261, 388, 30, 2), Hex(0xFFF8EC));
    // Soft beams fanning from the top.
    for (int i = 0; i < 9; ++i) {
        const float a = -0.9f + i * 0.225f;
        const float ex = 285 + std::sin(a) * 700, ey = std::cos(a) * 700;
        c->Fill(Polygon({285, 0, ex - 40, ey, ex + 40, ey}), Vertical(0, 600, Hex(0xFFFAE8, 0.16f), Hex(0xFFFAE8, 0.0f)), 30.0f);
    }
    return c;
}

// Two fluted marble columns and the beam across them with the gold sun the energy flies into (game (285, 539)).
Picture PantheonColumns() {
    auto c = std::make_unique<Canvas>(800, 600);
    auto marble = [](float left, float width) {
        return [=](float x, float y) {
            const float u = (x - left) / width;
            const float flute = 0.5f + 0.5f * std::cos(u * 2 * kPi * 5);
            const float lit = Clamp01(1.1f - u * 0.9f);
            const float vein = Clamp01((Fractal(x / 20, y / 60, 211, 4) - 0.6f) * 3);
            return Mix(Mix(Hex(0x9A8C7C), Hex(0xFAF2E2), lit * (0.75f + 0.25f * flute)), Hex(0xB8A890), vein * 0.4f);
        };
    };
    for (float left : {26.0f, 452.0f}) {
        const float w = 58;
        c->Fill(Rectangle(left, 86, w, 440), marble(left, w));
        c->Fill(RoundRect(left - 10, 70, w + 20, 22, 4), Vertical(70, 92, Hex(0xFFF6E6), Hex(0xA89A86)));
        c->Fill(RoundRect(left - 8, 520, w + 16, 26, 4), Vertical(520, 546, Hex(0xFFF6E6), Hex(0xA89A86)));
        for (int s : {-1, 1}) c->Fill(Circle(left + w / 2 + s * 26.0f, 82, 8), GoldAround(left + w / 2 + s * 26.0f, 82, 0.95f));
    }
    // The beam, its frieze and the sun.
    c->Fill(Rectangle(0, 28, 800, 46), Vertical(28, 74, Hex(0xFFF8EA), Hex(0xB4A48C)));
    c->Fill(Rectangle(0, 40, 800, 4), Gold(40, 44, 0.9f));
    for (int i = 0; i < 26; ++i) c->Fill(RoundRect(10 + i * 31.0f, 50, 16, 18, 3), Hex(0x8A7A64, 0.45f));
    c->Fill(Rectangle(0, 72, 800, 4), Hex(0x000000, 0.25f), 3.0f);
    const float sx = 285, sy = 61;
    c->Fill(Circle(sx, sy, 34), Hex(0x000000, 0.3f), 6.0f);
    c->Fill(Circle(sx, sy, 30), GoldAround(sx, sy, 1.05f));
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8;
        c->Fill(Polygon({sx + std::cos(a - 0.12f) * 22, sy + std::sin(a - 0.12f) * 22, sx + std::cos(a) * 30,
                         sy + std::sin(a) * 30, sx + std::cos(a + 0.12f) * 22, sy + std::sin(a + 0.12f) * 22}),
                Hex(palette::kGoldLight));
    }
    c->Fill(Circle(sx, sy, 17), Radial(sx - 5, sy - 5, 22, Hex(0xFFFBE0), Hex(0xE09A30)));
    return c;
}

// The round wall of sockets the stones stand in.
Picture PantheonPedestal() {
    auto c = std::make_unique<Canvas>(800, 600);
    const float cx = kArcX, cy = 600 - kArcY;
    // The band follows the arch the stones stand on, from one foot to the other.
    const float reach = 3 * kArcStepX + 46;
    // Its ends are rounded off where they meet the columns.
    const Shape band{[=](float x, float y) {
                         const float qx = std::fabs(x - cx) - (reach - 24), qy = std::fabs(y - (600 - ArchY(x))) - 28;
                         return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 24;
                     },
                     cx - reach - 2, cy - kArcRise - 56, cx + reach + 2, cy + 110};
    c->Fill(Grown(band, 3), Hex(0x000000, 0.35f), 8.0f);
    c->Fill(band, [=](float x, float y) {
        Rgba stone = Masonry(221, 36, 18)(x, y);
        const float t = Clamp01(1 - stone.r * 2.3f);
        const float lit = Clamp01(0.5f - (y - (600 - ArchY(x))) / 104);
        return Mix(Mix(Hex(0xE8DCC4), Hex(0x8A7A62), t), Hex(0x6A5A46), (1 - lit) * 0.5f);
    });
    c->Fill(Outline(band, 1.5f), Hex(palette::kGoldDark, 0.8f));
    for (int i = 0; i < 7; ++i) {
        float x, y;
        StoneCentre(i, x, y);
        const float top = 600 - y - kStoneH / 2.0f - 6;
        c->Fill(RoundRect(x - kStoneW / 2.0f - 6, top, kStoneW + 12.0f, kStoneH + 12.0f, 14), Hex(0x2A2018));
        c->Fill(RoundRect(x - kStoneW / 2.0f - 4, top + 2, kStoneW + 8.0f, kStoneH + 8.0f, 12),
                Vertical(top, top + kStoneH + 12, Hex(0x1A140E), Hex(0x4A3C2E)));
    }
    return c;
}

Picture CloudPedestal() {
    auto c = std::make_unique<Canvas>(800, 220);
    CloudBank(*c, 120, 220, 70, 231, {Hex(0xFFF4E0), Hex(0xC8A480), 0.5f});
    return c;
}

// The marble steps in front, with the round altar of the eternal flame in the middle.
Picture PantheonSteps() {
    auto c = std::make_unique<Canvas>(800, 220);
    const float x = kArcX;
    // Two steps of marble and the round altar on them, under the arch.
    for (int s = 0; s < 2; ++s) {
        const float top = 150 + s * 16.0f, half = 70 + s * 22.0f;
        c->Fill(Ellipse(x, top + 8, half, 14), Vertical(top - 6, top + 22, Hex(0xFFF6E4), Hex(0xA89880)));
    }
    c->Fill(RoundRect(x - 30, 104, 60, 48, 6), Vertical(104, 152, Hex(0xF8ECD4), Hex(0x9A8A70)));
    c->Fill(Rectangle(x - 30, 112, 60, 3), Gold(112, 115, 1.0f));
    c->Fill(Ellipse(x, 104, 40, 8), Gold(96, 112, 1.0f));
    c->Fill(Ellipse(x, 84, 40, 28), Radial(x, 92, 40, Hex(0xFFE8A0, 0.8f), Hex(0xFF9030, 0.0f)), 8.0f);
    c->Fill(Polygon({x - 14, 102, x - 6, 76, x - 2, 88, x + 4, 64, x + 9, 84, x + 14, 102}),
            Vertical(64, 102, Hex(0xFFF4C0), Hex(0xFF8A20)), 2.0f);
    return c;
}

// Vines hanging from the beam and climbing the columns.
Picture PantheonPlants() {
    auto c = std::make_unique<Canvas>(800, 600);
    Dice dice(241);
    auto leaf = [&](float x, float y, float a, float s) {
        const std::vector<float> shape = {0, 0, s * 0.5f, -s * 0.35f, s, 0, s * 0.5f, s * 0.35f};
        c->Fill(Polygon(Turned(shape, 0, 0, a, x, y)), Mix(Hex(0x5A8A3A), Hex(0x2A4A1E), dice.Next()));
    };
    for (float cx : {55.0f, 481.0f}) {
        std::vector<float> stem;
        for (float y = 520; y > 80; y -= 12) stem.insert(stem.end(), {cx + 24 * std::sin(y / 30), y});
        c->Fill(Stroke(stem, 1.6f, 1.2f), Hex(0x4A3A1E));
        for (size_t i = 0; i + 1 < stem.size(); i += 2) leaf(stem[i], stem[i + 1], dice.Between(0, 2 * kPi), dice.Between(9, 14));
    }
    for (float x = 100; x < 440; x += 60) {
        const float depth = dice.Between(30, 60);
        std::vector<float> garland;
        for (float t = 0; t <= 1.001f; t += 0.1f) garland.insert(garland.end(), {x + t * 60, 74 + std::sin(t * kPi) * depth});
        c->Fill(Stroke(garland, 1.4f, 1.4f), Hex(0x4A3A1E));
        for (size_t i = 0; i + 1 < garland.size(); i += 2) leaf(garland[i], garland[i + 1], dice.Between(0, 2 * kPi), dice.Between(8, 12));
    }
    return c;
}

Picture Blind() {
    auto c = std::make_unique<Canvas>(100, 150);
    c->Fill(Rectangle(0, 0, 100, 150), [](float x, float y) {
        const float fold = 0.5f + 0.5f * std::sin(x / 100 * 2 * kPi * 3);
        return Mix(Hex(0x5A1420), Hex(0xB8344A), 0.3f + 0.6f * fold - 0.2f * y / 150);
    });
    c->Fill(Rectangle(0, 0, 100, 8), Gold(0, 8, 1.0f));
    for (int i = 0; i < 20; ++i) c->Fill(Stroke({2.5f + i * 5.0f, 140, 2.5f + i * 5.0f, 150}, 1, 0.6f), Hex(palette::kGoldDark));
    return c;
}

// A stone's outline in its own picture: a tablet with a rounded top.
Shape StoneShape() { return Union(RoundRect(3, 20, 52, 54, 5), Ellipse(29, 25, 26, 23)); }

Canvas::Paint StoneSurface(std::uint32_t tint, bool dull) {
    return [=](float x, float y) {
        const float v = Fractal(x / 8, y / 8, 251, 4), vein = Clamp01((Fractal(x / 14, y / 30, 257, 3) - 0.6f) * 4);
        Rgba base = Mix(Hex(0xF4ECDC), Hex(0xA89C88), Clamp01((y - 4) / 100 + (x - 3) / 220 + 0.4f * (v - 0.5f)));
        base = Mix(base, Hex(0x8A7E6C), vein * 0.35f);
        base = Mix(base, Hex(tint), 0.12f);
        return dull ? Mix(base, Hex(0x6A6458), 0.5f) : base;
    };
}

Picture Stone(int i) {
    auto c = std::make_unique<Canvas>(kStoneW, kStoneH);
    const Shape s = StoneShape();
    c->Fill(s, StoneSurface(kStones[i].colour, false));
    // A carved border and the socket of the inlay.
    c->Fill(Outline(Grown(s, -6), 1.2f), Hex(0x6A5E4C, 0.7f));
    c->Fill(Circle(29, 44, 15), Hex(0x5A4E3C, 0.6f), 3.0f);
    c->Fill(Circle(29, 44, 13.5f), Vertical(30, 58, Hex(0x4A3E2E), Hex(0xC8BCA4)));
    c->Fill(Outline(s, 0.8f), Hex(0x5A5042));
    return c;
}

// The inlay: a cut stone of the country's colour.
Picture Element(int i) {
    auto c = std::make_unique<Canvas>(24, 24);
    const Rgba col = Hex(kStones[i].colour);
    c->Fill(Circle(12, 12, 11.5f), GoldAround(12, 12, 1.0f));
    c->Fill(Circle(12, 12, 9), Radial(9.5f, 8.5f, 12, Mix(col, Hex(0xFFFFFF), 0.55f), Scaled(col, 0.45f)));
    c->Fill(Polygon({12, 4, 18, 10, 12, 20, 6, 10}), WithAlpha(Mix(col, Hex(0xFFFFFF), 0.3f), 0.45f));
    c->Fill(Circle(8.5f, 7.5f, 2.2f), Hex(0xFFFFFF, 0.85f), 2.0f);
    return c;
}

// The country's symbol in gold, 48 x 48: laurel wreath, lyre, horse, ship, star, ankh and the sign of the goddess.
Picture Symbol(int i) {
    auto c = std::make_unique<Canvas>(48, 48);
    std::vector<Shape> parts;
    switch (i) {
    case 0:  // Rome: a laurel wreath, open at the top, tied at the foot, round a spear point
        for (int side : {-1, 1}) {
            for (int k = 0; k < 7; ++k) {
                const float a = kPi / 2 + side * (0.35f + k * 0.36f);  // from the foot up each side
                const float x = 24 + std::cos(a) * 16, y = 25 + std::sin(a) * 16;
                const float tangent = a + side * kPi / 2;
                parts.push_back(Polygon(Turned({0, 0, 4, -2.6f, 9, 0, 4, 2.6f}, 0, 0, tangent + side * 0.5f, x, y)));
            }
            parts.push_back(Stroke({24.0f + side * 2, 41, 24.0f + side * 7, 45}, 1.4f, 1.0f));
        }
        parts.push_back(Circle(24, 41, 2.6f));
        parts.push_back(Polygon({24, 12, 28, 22, 24, 34, 20, 22}));
        break;
    case 1:  // Greece: a lyre
        parts.push_back(Stroke({12, 8, 10, 22, 16, 36, 24, 40, 32, 36, 38, 22, 36, 8}, 2.6f, 2.6f));
        parts.push_back(Rectangle(12, 12, 24, 3));
        for (int k = 0; k < 4; ++k) parts.push_back(Rectangle(17 + k * 4.5f, 14, 1.2f, 24));
        break;
    case 2:  // Troy: the horse's head
        parts.push_back(Polygon({14, 42, 35, 42, 33, 34, 36, 26, 35, 17, 30, 10, 27, 4, 24, 9, 20, 8, 13, 14, 7, 20, 8, 25,
                                 14, 25, 19, 22, 22, 24, 17, 31, 13, 37}));
        parts.push_back(Rectangle(11, 42, 27, 3.5f));
        break;
    case 3:  // Phoenicia: a ship under sail
        parts.push_back(Polygon({6, 32, 42, 32, 36, 40, 12, 40}));
        parts.push_back(Rectangle(23, 8, 2.2f, 24));
        parts.push_back(Polygon({25, 10, 40, 28, 25, 28}));
        parts.push_back(Polygon({22, 12, 22, 28, 10, 28}));
        break;
    case 4:  // Babylon: the eight-pointed star
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            parts.push_back(Polygon({24 + std::cos(a - 0.3f) * 6, 24 + std::sin(a - 0.3f) * 6, 24 + std::cos(a) * 20,
                                     24 + std::sin(a) * 20, 24 + std::cos(a + 0.3f) * 6, 24 + std::sin(a + 0.3f) * 6}));
        }
        parts.push_back(Circle(24, 24, 7));
        break;
    case 5:  // Egypt: the ankh
        parts.push_back(Ring(Ellipse(24, 15, 8, 10), Ellipse(24, 15, 4, 6)));
        parts.push_back(Rectangle(11, 24, 26, 4.5f));
        parts.push_back(Polygon({21.5f, 26, 26.5f, 26, 28, 42, 20, 42}));
        break;
    default:  // Carthage: the sign of the goddess
        parts.push_back(Circle(24, 11, 5.5f));
        parts.push_back(Rectangle(10, 19, 28, 3.5f));
        parts.push_back(Polygon({24, 22, 36, 42, 12, 42}));
        break;
    }
    Shape all = parts[0];
    for (size_t k = 1; k < parts.size(); ++k) all = Union(all, parts[k]);
    c->Fill(Grown(all, 2.5f), Hex(kStones[i].colour, 0.55f), 5.0f);
    c->Fill(Grown(all, 0.8f), Hex(0x3A2208));
    c->Fill(all, Gold(6, 42, 1.1f));
    if (i == 2) {
        c->Fill(Circle(21, 14, 1.6f), Hex(0x3A2208));
        for (int k = 0; k < 4; ++k) c->Fill(Stroke({31.0f + k * 0.6f, 14.0f + k * 6, 35.0f, 16.0f + k * 6}, 0.7f, 0.5f), Hex(0x6A4210));
    }
    return c;
}

// The broken stone's fragments: the dull stone cut along cracks into five pieces, each in a picture the stone's
// size so that every piece stands at the stone's own place.
int FragmentOf(float x, float y) {
    static const float seeds[5][2] = {{15, 17}, {43, 18}, {13, 53}, {45, 51}, {29, 38}};
    int best = 0;
    float bestD = 1e9f;
    for (int k = 0; k < 5; ++k) {
        const float d = std::hypot(x - seeds[k][0], y - seeds[k][1]) + 9 * Fractal(x / 6, y / 6, 261 + k, 2);
        if (d < bestD) bestD = d, best = k;
    }
    return best;
}
Picture Fragment(int i, int piece) {
    auto c = std::make_unique<Canvas>(kStoneW, kStoneH);
    const Canvas::Paint surface = StoneSurface(kStones[i].colour, true);
    c->Fill(StoneShape(), [=](float x, float y) {
        if (FragmentOf(x, y) != piece) return Rgba();
        // The cracks: darker where a neighbouring piece is near.
        const bool edge = FragmentOf(x + 1.5f, y) != piece || FragmentOf(x - 1.5f, y) != piece ||
                          FragmentOf(x, y + 1.5f) != piece || FragmentOf(x, y - 1.5f) != piece;
        return edge ? Hex(0x2A241C) : surface(x, y);
    });
    return c;
}

// The light that breathes over an empty socket.
Picture LightMask() {
    auto c = std::make_unique<Canvas>(96, 116);
    c->Fill(Grown(Union(RoundRect(22, 40, 52, 54, 5), Ellipse(48, 45, 26, 23)), 6), Hex(0xFFF0C8, 0.8f), 26.0f);
    return c;
}

// A hot spot's mask: the socket's shape, opaque.
Picture SlotMask() {
    auto c = std::make_unique<Canvas>(kStoneW, kStoneH);
    c->Fill(StoneShape(), Hex(0xFFFFFF));
    return c;
}

// The glowing point in the sun on the beam.
Picture MiddleSymbol() { return Twinkle(16, 0xFFE8A0); }

}  // namespace

std::map<std::string, std::function<Picture()>> PantheonPainters() {
    std::map<std::string, std::function<Picture()>> p = {
        {"pantheon_background.jpg", PantheonBackground}, {"pantheon_columns.png", PantheonColumns},
        {"pantheon_pedestal.png", PantheonPedestal},     {"pantheon_cloud_pedestal.png", CloudPedestal},
        {"pantheon_steps.png", PantheonSteps},           {"pantheon_plants.png", PantheonPlants},
        {"pantheon_blind.png", Blind},                   {"light_mask.png", LightMask},
        {"slot_mask.png", SlotMask},                     {"middle_symbol.png", MiddleSymbol},
    };
    for (int i = 0; i < 7; ++i) {
        const std::string n = kStones[i].name;
        p["stone_" + n + ".png"] = [i] { return Stone(i); };
        p["symbol_" + n + ".png"] = [i] { return Symbol(i); };
        p["element_" + n + ".png"] = [i] { return Element(i); };
        for (int k = 0; k < 5; ++k) p["piece_" + n + std::to_string(k + 1) + ".png"] = [i, k] { return Fragment(i, k); };
    }
    return p;
}

}  // namespace menupaint
