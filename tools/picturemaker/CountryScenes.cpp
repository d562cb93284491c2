#include "CountryScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "CountryKit.h"
#include "platform/image/PictureWriter.h"

namespace {

using namespace countrykit;

// --- Troy: a walled city on its hill by the sea, its gate, the plain and the oak on the knoll ---

const float kTroyHorizon = 318;

// Sky, sea, the far mountain and the shore of the plain.
Picture TroyBack(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Everywhere(), [=](float x, float y) {
        if (y < kTroyHorizon) {
            const float t = y / kTroyHorizon;
            if (!night) return Mix(Mix(Hex(0x2F66B8), Hex(0x86B4E0), std::pow(t, 0.9f)), Hex(0xE4EEF0), std::pow(t, 5.0f));
            Rgba sky = Mix(Hex(0x040918), Hex(0x1E3056), std::pow(t, 1.6f));
            const float star = Noise(x / 1.7f, y / 1.7f, 41);
            const float twinkle = Noise(x / 23.0f, y / 23.0f, 43);
            if (star > 0.9f && y < kTroyHorizon * 0.8f)
                sky = Mix(sky, Hex(0xFFF8E8), Clamp01((star - 0.9f) / 0.06f) * (0.4f + 0.6f * twinkle));
            return sky;
        }
        // The sea: darker towards the shore, streaked with the light of the sky.
        const float depth = (y - kTroyHorizon) / (kH - kTroyHorizon);
        const float streak = Fractal(x / 90.0f, y / 3.0f, 47, 3);
        Rgba sea = night ? Mix(Hex(0x16264A), Hex(0x08101F), std::sqrt(depth))
                         : Mix(Hex(0x6F9FC4), Hex(0x24577F), std::sqrt(depth));
        sea = Mix(sea, night ? Hex(0x3A5078) : Hex(0xD8E8F0), 0.35f * SmoothStep(0.55f, 0.85f, streak) * (1 - depth));
        if (night) {
            // The moon's path on the water.
            const float across = std::fabs(x - 470) / (30 + 90 * depth);
            const float glint = Noise(x / 6.0f, y / 1.5f, 53);
            sea = Mix(sea, Hex(0xE8ECD8), Clamp01(1 - across) * SmoothStep(0.6f, 0.8f, glint) * 0.8f);
        }
        return sea;
    });
    if (night) {
        c->Fill(Circle(470, 78, 90), [](float x, float y) {
            const float d = std::hypot(x - 470, y - 78) / 90;
            return Hex(0xC8D4F0, 0.35f * (1 - d) * (1 - d));
        });
        c->Fill(Circle(470, 78, 22), [](float x, float y) {
            const float spot = Fractal(x / 6.0f, y / 6.0f, 59, 2);
            return Mix(Hex(0xFFFBEA), Hex(0xCFCBB8), SmoothStep(0.5f, 0.7f, spot));
        });
    }
    // The far mountain and a headland, pale with distance.
    c->Fill(Polygon({0, kTroyHorizon + 2, 0, 232, 60, 214, 120, 226, 170, 196, 215, 208, 260, 240, 330, 262, 400,
                     290, 430, kTroyHorizon + 2}),
            [=](float x, float y) {
                const float v = Fractal(x / 30, y / 30, 61, 3);
                return Mix(L(0x7C92AE), L(0xA9B8C8), Clamp01((y - 200) / 120 + 0.3f * (v - 0.5f)));
            });
    c->Fill(Polygon({610, kTroyHorizon + 1, 640, 306, 680, 302, 720, 310, 745, kTroyHorizon + 1}), L(0x8EA2B8));
    // The plain running down to the shore on the left and along the bottom.
    const std::vector<float> land = {0, 600, 0, 352, 140, 346, 300, 356, 430, 372, 540, 392, 640, 420, 720, 436,
                                     800, 444, 800, 600};
    c->Fill(Grown(Polygon(land), 5), L(0xE2D6AE), 3.0f);  // the beach
    c->Fill(Polygon(land), [=](float x, float y) {
        const float v = Fractal(x / 40, y / 14, 67, 4);
        const float field = Noise(x / 70, y / 20, 71);
        Rgba ground = Mix(L(0x9A9F5A), L(0x6E7E3C), v);
        return Mix(ground, L(0xB8A867), 0.45f * SmoothStep(0.6f, 0.75f, field));
    });
    return c;
}

struct House {
    float x, y, w, h;  // front face: left, base, width, height
    bool litLeft, litRight;
};

// The city: its hill, the sloping walls and towers, the gate, the houses up the slope and the temple on top,
// and the black ships drawn up on the beach.
Picture TroyCity(bool night) {
    const Light L{night};
    auto c = Blank();
    // The hill.
    c->Fill(Polygon({40, 440, 90, 380, 150, 330, 220, 280, 280, 250, 340, 248, 400, 270, 470, 320, 540, 370, 600,
                     420, 620, 440}),
            L.Shaded(250, 440, 0x9A8A5C, 0x6F6A3E, 73));
    // Houses climbing the hill inside the walls, back rows first.
    Dice dice(79);
    std::vector<House> houses;
    for (int row = 0; row < 5; ++row) {
        const float base = 324 - row * 17.0f;
        const float half = 190 - row * 34.0f;
        for (float x = 310 - half; x < 310 + half;) {
            const float w = dice.In(16, 30), h = dice.In(14, 22);
            houses.push_back({x, base + dice.In(-3, 3), w, h, dice.Next() < 0.35f, dice.Next() < 0.25f});
            x += w + dice.In(-4, 3);
        }
    }
    std::reverse(houses.begin(), houses.end());  // the top rows are furthest away
    for (const House& house : houses) {
        const float top = house.y - house.h;
        const std::uint32_t wall = dice.Next() < 0.5f ? 0xE6DCC2 : 0xD8BE8C;
        c->Fill(Polygon({house.x + house.w, house.y, house.x + house.w, top, house.x + house.w + 6, top - 3,
                         house.x + house.w + 6, house.y - 3}),
                L(Scaled(Hex(wall), 0.68f)));
        c->Fill(Rectangle(house.x, top, house.w, house.h), L(wall));
        c->Fill(Polygon({house.x - 1, top, house.x + 5, top - 4, house.x + house.w + 7, top - 4, house.x + house.w, top}),
                L(0xB0906A));
        const float wy = top + house.h * 0.35f;
        c->Fill(Rectangle(house.x + house.w * 0.2f, wy, 3, 4),
                house.litLeft && night ? Hex(kLamp) : L(0x3A2A1E));
        c->Fill(Rectangle(house.x + house.w * 0.62f, wy, 3, 4),
                house.litRight && night ? Hex(kLamp) : L(0x3A2A1E));
    }
    // The temple on the height.
    c->Fill(Rectangle(262, 236, 96, 10), L(0xCFC2A4));
    c->Fill(Rectangle(268, 196, 84, 40), L(0x6A5A48));
    for (int i = 0; i < 7; ++i) {
        const float x = 270 + i * 13.0f;
        c->Fill(Rectangle(x, 200, 6, 36), [=](float px, float) {
            return Mix(L(0xF4ECD8), L(0xB0A48A), Clamp01((px - x) / 6));
        });
    }
    c->Fill(Rectangle(264, 192, 92, 8), L(0xE8DEC6));
    c->Fill(Polygon({262, 192, 310, 174, 358, 192}), L(0xDCD0B4));
    c->Fill(Polygon({274, 189, 310, 178, 346, 189}), L(0xB8A888));
    if (night) c->Fill(Rectangle(296, 210, 28, 24), Hex(kLamp, 0.55f), 3.0f);
    // The walls: a sloping stone foot under an upright wall with its walk, towers at the corners and the gate.
    const Canvas::Paint stone = [=](float x, float y) {
        const float course = std::fmod(y, 7.0f) < 0.9f ? 0.8f : 1.0f;
        const float block = std::fmod(x + (int(y / 7) % 2) * 7.0f, 14.0f) < 0.9f ? 0.85f : 1.0f;
        const float v = Fractal(x / 6, y / 6, 83, 3);
        return L(Scaled(Mix(Hex(0xD2BE92), Hex(0xA89470), v), course * block));
    };
    c->Fill(Polygon({96, 404, 112, 352, 508, 352, 524, 404}), stone);           // the sloping foot
    c->Fill(Rectangle(112, 330, 396, 24), stone);                               // the wall
    c->Fill(Rectangle(112, 330, 396, 3), L(0xE6D6B0));                          // its walk
    c->Fill(Rectangle(112, 352, 396, 3), L(0x000000, 0.25f), 2.0f);             // the ledge's shadow
    for (int i = 0; i < 40; ++i) c->Fill(Rectangle(113 + i * 10.0f, 324, 6, 7), stone);  // battlements
    for (float x : {104.0f, 200.0f, 420.0f, 496.0f}) {
        c->Fill(Polygon({x - 4, 406, x + 2, 306, x + 30, 306, x + 36, 406}), stone);
        c->Fill(Rectangle(x + 28, 306, 6, 100), L(0x000000, 0.18f));
        for (int k = 0; k < 4; ++k) c->Fill(Rectangle(x + 1 + k * 8.0f, 298, 5, 9), stone);
        c->Fill(Rectangle(x + 12, 326, 6, 10), night ? Hex(kLamp, 0.9f) : L(0x2A2018));
    }
    // The gate: two tall towers, a dark passage and its bronze-bound doors.
    for (float x : {270.0f, 328.0f}) {
        c->Fill(Polygon({x - 6, 408, x, 292, x + 22, 292, x + 28, 408}), stone);
        c->Fill(Rectangle(x + 20, 292, 5, 114), L(0x000000, 0.2f));
        for (int k = 0; k < 3; ++k) c->Fill(Rectangle(x + k * 8.0f, 284, 5, 9), stone);
    }
    c->Fill(Rectangle(292, 300, 36, 30), stone);
    c->Fill(Union(Rectangle(296, 356, 28, 50), Circle(310, 356, 14)), L(0x1C140E));
    c->Fill(Union(Rectangle(299, 358, 22, 48), Circle(310, 358, 11)), [=](float x, float y) {
        const float plank = std::fmod(x - 299, 5.5f) < 0.8f ? 0.7f : 1.0f;
        const float band = std::fabs(y - 372) < 1.5f || std::fabs(y - 392) < 1.5f ? 1.35f : 1.0f;
        return L(Scaled(Mix(Hex(0x7A5230), Hex(0x5A3A20), Fractal(x / 3, y / 12, 89, 2)), plank * band));
    });
    c->Fill(Rectangle(309.5f, 350, 1, 56), L(0x2A1A0E));
    // The road from the gate down to the plain.
    c->Fill(Polygon({296, 406, 324, 406, 372, 470, 262, 470}), L.Mottled(0xCDB88C, 0xA8946A, 8, 97));
    // The black ships drawn up on the beach, masts down, and one still out on the sea.
    const float ships[][3] = {{598, 410, 1.0f}, {650, 424, 1.1f}, {708, 436, 1.15f}, {760, 444, 1.2f}, {520, 338, 0.55f}};
    for (const auto& ship : ships) {
        const float x = ship[0], y = ship[1], s = ship[2];
        c->Fill(Polygon(Placed({-28, -6, 24, -6, 30, -14, 32, -12, 26, 0, -22, 0, -32, -10, -30, -12}, s, x, y)),
                L(0x2A2220));
        c->Fill(Stroke(Placed({-26, -7, 24, -7}, s, x, y), 0.8f * s, 0.8f * s), L(0x8A6A3A));
        if (s < 0.8f) {  // under sail
            c->Fill(Rectangle(x - 0.6f, y - 30 * s, 1.5f, 24 * s), L(0x3A2A1A));
            c->Fill(Polygon(Placed({-12, -28, 12, -28, 10, -10, -10, -10}, s, x, y)), L(0xE8DCC0));
        } else {
            c->Fill(Stroke(Placed({-18, -14, 18, -18}, s, x, y), 1.0f, 1.0f), L(0x3A2A1A));
        }
    }
    return c;
}

// Cypresses standing on the left, olives on the plain, and the meadow below the walls.
Picture TroyGrove(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Polygon({0, 600, 0, 452, 120, 446, 250, 458, 380, 466, 520, 470, 640, 476, 800, 470, 800, 600}),
            [=](float x, float y) {
                const float v = Fractal(x / 26, y / 9, 101, 4);
                return Mix(Mix(L(0x7E8F44), L(0x4F6A2C), v), L(0x3A4E22), Clamp01((y - 460) / 160));
            });
    // The road from the gate winding down through the meadow.
    c->Fill(Stroke({317, 466, 330, 500, 300, 540, 250, 575, 236, 610}, 22, 40), L.Mottled(0xC8B488, 0x9C8A62, 9, 211));
    c->Fill(Stroke({317, 466, 330, 500, 300, 540, 250, 575, 236, 610}, 16, 30), L.Mottled(0xD6C498, 0xB09E74, 7, 213));
    // Shrubs and a flock grazing.
    Dice dice(215);
    for (int i = 0; i < 7; ++i) {
        const float x = i < 3 ? dice.In(60, 220) : dice.In(370, 490), y = dice.In(496, 552), size = dice.In(10, 18);
        c->Fill(Ellipse(x + 3, y + size * 0.5f, size * 1.2f, size * 0.3f), L(0x000000, 0.2f), 3.0f);
        Foliage(*c, L, x, y, size * 1.3f, size * 0.8f, 0x3A5424, 0x7E9448, 217 + i, 6);
    }
    for (int i = 0; i < 6; ++i) {
        const float x = i < 4 ? dice.In(370, 470) : dice.In(90, 210), y = dice.In(492, 536);
        const float facing = dice.Next() < 0.5f ? -1.0f : 1.0f;
        c->Fill(Ellipse(x, y + 6, 9, 2), L(0x000000, 0.18f), 2.0f);
        c->Fill(Rectangle(x - 5, y + 1, 1.6f, 5), L(0x3A3028));
        c->Fill(Rectangle(x + 4, y + 1, 1.6f, 5), L(0x3A3028));
        c->Fill(Blob(x, y - 2, 8, 5, 0.2f, 219 + i), L.Shaded(y - 7, y + 3, 0xF4F0E4, 0xC8C0AC, 221));
        c->Fill(Ellipse(x + facing * 8, y - 1 + (i % 2) * 2, 3, 2.3f), L(0x3A3028));
    }
    Olive(*c, L, 420, 474, 70, 103);
    Olive(*c, L, 492, 478, 56, 107);
    Olive(*c, L, 372, 470, 46, 109);
    const float cypresses[][3] = {{22, 462, 190}, {54, 458, 150}, {84, 462, 210}, {118, 456, 160}, {150, 460, 128}};
    for (int i = 0; i < 5; ++i)
        Cypress(*c, L, cypresses[i][0], cypresses[i][1], cypresses[i][2], 26 + i % 2 * 6, 111 + i);
    return c;
}

// The oak on the knoll at the right, the owl on its branch, and the ring of stones of the herdsmen's fire.
const float kOwlX = 743, kOwlY = 190;

Picture TroyOak(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Polygon({470, 600, 520, 520, 580, 460, 640, 410, 700, 388, 760, 380, 800, 378, 800, 600}), [=](float x, float y) {
        const float v = Fractal(x / 20, y / 8, 113, 4);
        return Mix(Mix(L(0x6A7A36), L(0x44562A), v), L(0x2E3A1C), Clamp01((y - 390) / 200));
    });
    // The trunk and its limbs.
    const Canvas::Paint bark = [=](float x, float y) {
        const float ridge = Fractal(x / 2.0f, y / 14.0f, 127, 3);
        return Mix(L(0x6A5440), L(0x2E2418), Clamp01(ridge * 1.2f - 0.1f + (x - 760) / 80));
    };
    c->Fill(Polygon({744, 600, 754, 420, 758, 300, 770, 160, 790, 60, 800, 40, 800, 600}), bark);
    c->Fill(Stroke({770, 240, 730, 222, 690, 214, 640, 200, 600, 184}, 9, 3), bark);
    c->Fill(Stroke({776, 160, 720, 110, 660, 86, 600, 70}, 11, 4), bark);
    c->Fill(Stroke({760, 300, 800, 280}, 8, 8), bark);
    // The crown.
    Foliage(*c, L, 700, 62, 150, 80, 0x2E4620, 0x7A9A48, 131, 40);
    Foliage(*c, L, 600, 150, 60, 30, 0x2E4620, 0x7A9A48, 137, 10);
    Foliage(*c, L, 790, 190, 40, 60, 0x2E4620, 0x6A8A40, 139, 10);
    // The owl: a round brown body, its facial disc, ear tufts and round eyes that shine at night.
    c->Fill(Ellipse(kOwlX, kOwlY + 2, 15, 21), L.Mottled(0x8A6A48, 0x5A4230, 3, 141));
    c->Fill(Polygon({kOwlX - 14, kOwlY - 14, kOwlX - 11, kOwlY - 26, kOwlX - 6, kOwlY - 15}), L(0x6A5038));
    c->Fill(Polygon({kOwlX + 14, kOwlY - 14, kOwlX + 11, kOwlY - 26, kOwlX + 6, kOwlY - 15}), L(0x6A5038));
    c->Fill(Ellipse(kOwlX, kOwlY - 12, 14, 10), L(0xB89A78));
    c->Fill(Ellipse(kOwlX, kOwlY + 8, 9, 12), L.Mottled(0xC8B08A, 0x9A7E5C, 2, 143));
    for (float dx : {-7.0f, 7.0f}) {
        c->Fill(Circle(kOwlX + dx, kOwlY - 13, 4.8f), L(0x1A120A));
        c->Fill(Circle(kOwlX + dx, kOwlY - 13, 3.9f), night ? Hex(0xFFD23A) : Hex(0xE8A81E));
        c->Fill(Circle(kOwlX + dx, kOwlY - 13, 1.8f), Hex(0x0A0604));
        if (night) c->Fill(Circle(kOwlX + dx, kOwlY - 13, 7), Hex(0xFFE070, 0.18f), 4.0f);
    }
    c->Fill(Polygon({kOwlX - 2, kOwlY - 9, kOwlX + 2, kOwlY - 9, kOwlX, kOwlY - 4}), L(0x4A3420));
    // The fire's place: blackened logs in a ring of stones.
    c->Fill(Ellipse(705, 382, 26, 7), L(0x2A2018));
    c->Fill(Stroke({686, 384, 722, 374}, 3.5f, 3), L(0x3A2A1E));
    c->Fill(Stroke({690, 374, 724, 384}, 3.5f, 3), L(0x4A3424));
    Dice dice(149);
    for (int i = 0; i < 11; ++i) {
        const float a = kPi * (0.95f + i * 0.11f);
        c->Fill(Ellipse(705 + std::cos(a) * 28, 384 - std::sin(a) * 7, 6, 4), L.Mottled(0x9A948A, 0x5A564E, 3, 151 + i));
    }
    return c;
}

// Ivy hanging from the oak and a bough reaching in at the top left: the scene's frame.
Picture TroyVines(bool night) {
    const Light L{night};
    auto c = Blank();
    Dice dice(157);
    auto vine = [&](float x, float y, float length, float sway) {
        std::vector<float> xy;
        for (int k = 0; k <= 12; ++k) {
            const float t = k / 12.0f;
            xy.push_back(x + sway * std::sin(t * 3.2f) * t);
            xy.push_back(y + length * t);
        }
        c->Fill(Stroke(xy, 1.4f, 0.7f), L(0x3A4A22));
        for (int k = 1; k < 12; ++k) {
            const float t = (k + dice.Next() * 0.5f) / 12.0f;
            const float px = x + sway * std::sin(t * 3.2f) * t, py = y + length * t;
            const float side = k % 2 ? 1.0f : -1.0f;
            const float a = side * dice.In(0.6f, 1.3f);
            const std::uint32_t shade = dice.Next() < 0.5f ? 0x4E7A2E : 0x35561F;
            c->Fill(Polygon(Turned({px, py, px + 3, py + 2, px + 2, py + 8, px, py + 10, px - 2, py + 8, px - 3, py + 2},
                                   px, py, a)),
                    L(shade));
        }
    };
    for (int i = 0; i < 6; ++i) vine(560 + i * 22.0f + dice.In(-6, 6), 70, dice.In(90, 190), dice.In(-14, 14));
    c->Fill(Stroke({0, 40, 60, 30, 130, 12, 200, 0}, 9, 3), L(0x4A3A28));
    Foliage(*c, L, 70, 14, 130, 44, 0x2E4620, 0x7A9A48, 163, 26);
    for (int i = 0; i < 4; ++i) vine(20 + i * 34.0f, 30, dice.In(60, 130), dice.In(-10, 10));
    return c;
}

// Long grass, poppies and a boulder along the bottom.
Picture TroyGrass(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Ellipse(250, 596, 44, 26), L.Shaded(570, 600, 0xA8A090, 0x5A564C, 167));
    Dice dice(173);
    for (int i = 0; i < 900; ++i) {
        const float x = dice.In(-10, 810);
        const float tall = x > 520 ? 1.4f : 1.0f;
        const float h = dice.In(18, 46) * tall * (0.6f + 0.4f * Noise(x / 40, 0, 179));
        const float lean = dice.In(-12, 12);
        const float foot = 600 + dice.In(0, 6);
        const Rgba blade = Mix(L(0x3E5A22), L(0x9AAE58), dice.Next());
        c->Fill(Stroke({x, foot, x + lean * 0.4f, foot - h * 0.55f, x + lean, foot - h}, 1.4f, 0.3f), blade);
    }
    for (int i = 0; i < 14; ++i) {
        const float x = dice.In(220, 790), y = 600 - dice.In(16, 40);
        c->Fill(Stroke({x, y + 18, x + 1, y}, 0.7f, 0.5f), L(0x3E5A22));
        c->Fill(Circle(x + 1, y, 3.2f), L(0xD8341E));
        c->Fill(Circle(x + 1, y, 1), L(0x2A1008));
    }
    return c;
}

// The swaying trees, each standing on its own: their foot is the bottom middle of the picture.
Picture TroyCypress(bool night) {
    const Light L{night};
    auto c = std::make_unique<Canvas>(60, 220);
    Cypress(*c, L, 30, 220, 216, 30, 181);
    return c;
}
Picture TroyPine(bool night) {
    const Light L{night};
    auto c = std::make_unique<Canvas>(170, 150);
    const Canvas::Paint bark = L.Mottled(0x6A4A32, 0x3A2A1E, 4, 187);
    c->Fill(Stroke({85, 150, 80, 110, 90, 70, 96, 50}, 5, 3), bark);
    c->Fill(Stroke({88, 86, 60, 52}, 2.5f, 1.5f), bark);
    c->Fill(Stroke({92, 74, 120, 46}, 2.5f, 1.5f), bark);
    Foliage(*c, L, 85, 36, 78, 24, 0x2A4020, 0x6A8A40, 191, 28);
    return c;
}

// The owl's eyelids: feathered brown, as they come down over its eyes.
Picture TroyOwlLids(bool night) {
    const Light L{night};
    auto c = std::make_unique<Canvas>(30, 12);
    for (float dx : {8.0f, 22.0f}) c->Fill(Circle(dx, 6, 5.6f), L.Mottled(0x9A7A58, 0x6A5038, 1.5f, 193));
    return c;
}

// A glow-worm: a tiny green-gold spark with its halo.
Picture Firefly() {
    auto c = std::make_unique<Canvas>(16, 16);
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot(x - 8, y - 8);
        Rgba spark = Mix(Hex(0xFAFFD0), Hex(0xB8F060), Clamp01(d / 3));
        spark.a = Clamp01(std::exp(-d * d / 5) + 0.35f * std::exp(-d / 2.5f));
        return spark;
    });
    return c;
}

// --- Babylon: the stepped tower beyond the river, the terraced gardens, palms, reeds and boats ---

const float kBabylonHorizon = 356;

// The sky that drifts behind everything: it repeats across its 1024 units.
Picture BabylonSky(bool night) {
    auto c = std::make_unique<Canvas>(1024, 600);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float t = Clamp01(y / kBabylonHorizon);
        Rgba sky = night ? Mix(Hex(0x050A1C), Hex(0x22304E), std::pow(t, 1.5f))
                         : Mix(Mix(Hex(0x3A74BE), Hex(0x9CC0DC), std::pow(t, 0.9f)), Hex(0xF0E2C4), std::pow(t, 4.0f));
        if (night && y < kBabylonHorizon * 0.85f) {
            const float star = LatticeHash(int(x) % 1024, int(y), 211);
            if (star > 0.9975f) sky = Mix(sky, Hex(0xFFF6E0), 0.4f + 150.0f * (star - 0.9975f) * 1.6f);
        }
        // Soft heaped clouds high up, thinning towards the horizon.
        const float n = TileFractal(x, y * 2.0f, 1024.0f, 5, 223, 5);
        const float band = std::sin(kPi * Clamp01((y - 20) / 240.0f));
        const float density = SmoothStep(0.5f, 0.68f, n * (0.7f + 0.3f * band)) * band;
        const float lit = Clamp01(1.2f - (y - 20) / 240.0f + (n - 0.5f) * 1.5f);
        const Rgba cloud = night ? Mix(Hex(0x242E48), Hex(0x55627E), lit) : Mix(Hex(0xC8C8D2), Hex(0xFFFCF4), lit);
        return Mix(sky, cloud, density * (night ? 0.8f : 0.95f));
    });
    return c;
}

// The distant city: its walls and towers along the plain and the stepped tower whose top holds the fire.
Picture BabylonFar(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Polygon({0, kBabylonHorizon, 800, kBabylonHorizon, 800, 600, 0, 600}),
            [=](float x, float y) { return Mix(L(0xD8BC86), L(0xB89A64), Fractal(x / 60, y / 12, 227, 3)); });
    // The far city wall with its square towers, and roofs of the town behind it.
    Dice dice(229);
    for (float x = 0; x < 800; x += dice.In(14, 26)) {
        const float h = dice.In(8, 22);
        c->Fill(Rectangle(x, kBabylonHorizon - 12 - h, dice.In(10, 22), h + 2), L(dice.Next() < 0.5f ? 0xC9A878 : 0xB8946A));
    }
    c->Fill(Rectangle(0, kBabylonHorizon - 14, 800, 16), Brick(L, 0xC4A274, 4, 231));
    for (float x = 10; x < 800; x += 64) {
        c->Fill(Rectangle(x, kBabylonHorizon - 26, 14, 28), Brick(L, 0xBC9A6C, 4, 233));
        for (int k = 0; k < 3; ++k) c->Fill(Rectangle(x + k * 5.0f, kBabylonHorizon - 30, 3, 4), L(0xBC9A6C));
    }
    for (int i = 0; i < 28; ++i) {
        const float x = dice.In(0, 800), y = kBabylonHorizon - dice.In(16, 30);
        c->Fill(Rectangle(x, y, 2, 3), night && dice.Next() < 0.5f ? Hex(kLamp) : L(0x5A4028));
    }
    // The stepped tower: seven receding stages, a stair up the front, the blue-glazed shrine on top.
    const float cx = 284, base = kBabylonHorizon + 4;
    const float widths[] = {300, 252, 206, 164, 126, 92, 62};
    float y = base;
    for (int stage = 0; stage < 7; ++stage) {
        const float w = widths[stage], h = stage == 0 ? 40 : 30;
        const float left = cx - w / 2;
        c->Fill(Polygon({left, y, left + 4, y - h, left + w - 4, y - h, left + w, y}), [=](float px, float py) {
            const Rgba lit = Brick(L, 0xD2A670, 5, 241 + stage)(px, py);
            const float shade = Clamp01((px - cx) / (w / 2) * 1.2f - 0.1f);  // the sun from the left
            return Mix(lit, Scaled(lit, 0.7f), shade);
        });
        c->Fill(Rectangle(left + 4, y - h, w - 8, 2.5f), L(0xE6C48C));
        // Buttresses standing out from each stage.
        for (int k = 1; k < 6; ++k)
            c->Fill(Rectangle(left + w * k / 6.0f - 1.5f, y - h + 3, 3, h - 3), L(0x000000, 0.12f));
        y -= h;
    }
    c->Fill(Polygon({cx - 11, base, cx - 6, base - 100, cx + 6, base - 100, cx + 11, base}), L.Mottled(0xE8CC98, 0xC8A878, 4, 251));
    for (float step = base; step > base - 100; step -= 4) c->Fill(Rectangle(cx - 10, step - 1, 20, 0.8f), L(0x8A6A44, 0.6f));
    // The shrine: blue glaze with a gold band, its door, and the fire bowl on its roof (at y 136).
    c->Fill(Rectangle(cx - 24, y - 22, 48, 22), [=](float px, float py) {
        return Mix(L(0x2A5CB0), L(0x1A3A78), Clamp01((px - cx + 24) / 48 + 0.3f * (Fractal(px / 3, py / 3, 253, 2) - 0.5f)));
    });
    c->Fill(Rectangle(cx - 24, y - 22, 48, 3), L(0xE8B84A));
    c->Fill(Rectangle(cx - 24, y - 5, 48, 2), L(0xE8B84A));
    c->Fill(Union(Rectangle(cx - 5, y - 14, 10, 14), Circle(cx, y - 14, 5)), night ? Hex(0xE86A30) : L(0x20140C));
    c->Fill(Polygon({cx - 12, y - 22, cx + 12, y - 22, cx + 7, y - 28, cx - 7, y - 28}), L(0x6A4A2A));
    return c;
}

// The river across the plain: the far bank's scrub, the water and the near bank.
const float kRiverTop = 405, kRiverBottom = 470;

Picture BabylonRiver(bool night) {
    const Light L{night};
    auto c = Blank();
    // The far bank: a strip of sand under low green scrub.
    c->Fill(Rectangle(0, 384, 800, kRiverTop - 384 + 2), L.Mottled(0xD2B27A, 0xB0925E, 10, 257));
    Dice dice(263);
    for (int i = 0; i < 60; ++i) {
        const float x = dice.In(-10, 810), w = dice.In(10, 26);
        c->Fill(Blob(x, 384 + dice.In(-2, 4), w, w * 0.45f, 0.3f, 263 + i), L(dice.Next() < 0.5f ? 0x5E7A3A : 0x4A6430));
    }
    // The water: the sky's light on it, brighter streaks towards the far bank.
    c->Fill(Rectangle(0, kRiverTop, 800, kRiverBottom - kRiverTop), [=](float x, float y) {
        const float t = (y - kRiverTop) / (kRiverBottom - kRiverTop);
        const float streak = Fractal(x / 70.0f, y / 2.0f, 269, 3);
        Rgba water = night ? Mix(Hex(0x1C2A48), Hex(0x0E1628), t) : Mix(Hex(0x8AB0C8), Hex(0x4A7890), t);
        water = Mix(water, night ? Hex(0x3A4A6A) : Hex(0xE0ECF0), 0.45f * SmoothStep(0.55f, 0.8f, streak) * (1 - t));
        return water;
    });
    c->Fill(Rectangle(0, kRiverTop, 800, 3), L(0x000000, 0.18f), 2.0f);  // the far bank's shadow on the water
    // The near bank.
    c->Fill(Polygon({0, 600, 0, kRiverBottom, 200, kRiverBottom + 4, 420, kRiverBottom - 2, 620, kRiverBottom + 5, 800,
                     kRiverBottom, 800, 600}),
            [=](float x, float y) {
                const float t = Clamp01((y - kRiverBottom) / 130);
                return Mix(Mix(L(0xC8AA74), L(0x8A9A52), Fractal(x / 30, y / 10, 271, 4)), L(0x5A6A34), t);
            });
    c->Fill(Stroke({0, kRiverBottom + 1, 200, kRiverBottom + 5, 420, kRiverBottom - 1, 620, kRiverBottom + 6, 800,
                    kRiverBottom + 1}, 1.5f, 1.5f),
            L(0xE8D4A4));
    return c;
}

// The terraced gardens rising on the right, and palms standing on the near bank at the left.
Picture BabylonGardens(bool night) {
    const Light L{night};
    auto c = Blank();
    const float terraces[][3] = {{560, 480, 240}, {590, 420, 210}, {625, 360, 175}, {665, 300, 135}};  // left, base, width
    for (int i = 0; i < 4; ++i) {
        const float left = terraces[i][0], bottom = terraces[i][1], w = 800 - left + 20;
        const float top = bottom - 60;
        c->Fill(Rectangle(left, top, w, 60), Brick(L, 0xCCA272, 5, 281 + i));
        c->Fill(Rectangle(left, top, w, 4), L(0xE2C08C));
        Dice lamps(277 + i);
        for (float ax = left + 12; ax + 18 < left + w; ax += 30) {
            const bool lit = lamps.Next() < 0.3f && night;
            c->Fill(Union(Rectangle(ax, top + 24, 18, 36), Circle(ax + 9, top + 24, 9)), lit ? Hex(kLamp, 0.85f) : L(0x3A2818));
            c->Fill(Rectangle(ax - 3, top + 14, 3, 46), L(0xE8CC9C));
        }
        // Greenery spilling over each terrace's edge, vines hanging down its face.
        Dice dice(289 + i);
        for (float gx = left - 6; gx < 810; gx += dice.In(16, 28)) {
            const float size = dice.In(10, 20);
            c->Fill(Blob(gx, top - size * 0.3f, size, size * 0.7f, 0.35f, 293 + int(gx)), L(dice.Next() < 0.5f ? 0x4A7A2E : 0x2E5A22));
            if (dice.Next() < 0.4f) {
                const float len = dice.In(12, 34);
                c->Fill(Stroke({gx, top, gx + dice.In(-3, 3), top + len}, 2.5f, 1.0f), L(0x3A6A26));
            }
            if (dice.Next() < 0.2f) c->Fill(Circle(gx + dice.In(-6, 6), top - size * 0.5f, 2.5f), L(0xE0506A));
        }
    }
    Cypress(*c, L, 730, 242, 90, 20, 307);
    Cypress(*c, L, 775, 244, 110, 22, 311);
    Palm(*c, L, 690, 242, 110, -10, 313);
    // Palms on the near bank.
    Palm(*c, L, 70, 500, 300, 30, 317);
    Palm(*c, L, 140, 492, 250, -24, 319);
    Palm(*c, L, 200, 488, 190, 12, 323);
    return c;
}

// The near bank before us: reeds at the water's edge, grass and a palm frond reaching in from the corner.
Picture BabylonReeds(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Polygon({0, 600, 0, 548, 160, 540, 340, 552, 520, 546, 800, 556, 800, 600}), [=](float x, float y) {
        return Mix(L(0x7A8A42), L(0x4A5A2A), Clamp01((y - 540) / 60 + 0.3f * (Fractal(x / 10, y / 6, 331, 3) - 0.5f)));
    });
    Dice dice(337);
    auto reed = [&](float x, float foot, float h, bool head) {
        const float lean = dice.In(-10, 10);
        const Rgba stem = Mix(L(0x4A6A2A), L(0x9AA85A), dice.Next());
        c->Fill(Stroke({x, foot, x + lean * 0.5f, foot - h * 0.6f, x + lean, foot - h}, 1.6f, 0.5f), stem);
        if (head) c->Fill(Stroke({x + lean, foot - h + 3, x + lean * 1.05f, foot - h + 16}, 2.6f, 2.2f), L(0x6A4424));
    };
    for (int i = 0; i < 330; ++i) {
        const float x = i < 260 ? dice.In(0, 460) : dice.In(460, 800);
        reed(x, 560 + dice.In(0, 40), dice.In(40, 110), dice.Next() < 0.12f);
    }
    for (int i = 0; i < 300; ++i) reed(dice.In(-10, 810), 600 + dice.In(0, 4), dice.In(14, 36), false);
    return c;
}

// A reed boat with raised ends, an awning amidships and the boatman with his pole; bottom middle at
// (75, 70) of the picture.
void BoatShape(Canvas& c, const Light& L, bool mirror) {
    auto Y = [&](float y) { return mirror ? (70 - y) * 0.34f : y; };  // the reflection: upside down, squashed
    auto P = [&](std::vector<float> xy) {
        for (size_t i = 1; i < xy.size(); i += 2) xy[i] = Y(xy[i]);
        return xy;
    };
    c.Fill(Polygon(P({6, 40, 16, 58, 40, 68, 110, 68, 134, 58, 146, 36, 140, 40, 126, 52, 24, 52, 12, 44})),
           L.Mottled(0x8A6A3A, 0x5A4226, 3, 341));
    for (float x = 20; x < 132; x += 7) c.Fill(Stroke(P({x, 54, x + 2, 66}), 0.6f, 0.6f), L(0x3A2816, 0.6f));
    c.Fill(Stroke(P({14, 50, 40, 60, 110, 60, 136, 50}), 0.8f, 0.8f), L(0xC8A060));
    // The awning on its poles.
    c.Fill(Stroke(P({58, 52, 58, 30}), 1, 1), L(0x4A3420));
    c.Fill(Stroke(P({92, 52, 92, 30}), 1, 1), L(0x4A3420));
    c.Fill(Polygon(P({52, 30, 98, 30, 94, 24, 56, 24})), L(0xE8DCC0));
    c.Fill(Polygon(P({52, 30, 98, 30, 98, 31.5f, 52, 31.5f})), L(0xB04A2A));
    // The boatman: robe, head and the long pole into the water.
    c.Fill(Stroke(P({118, 4, 128, 70}), 1, 1), L(0x5A4028));
    c.Fill(Polygon(P({112, 52, 116, 30, 124, 30, 126, 52})), L(0xF0E8D8));
    c.Fill(Circle(120, Y(25), 4.5f), L(0x8A5A3A));
    c.Fill(Stroke(P({117, 34, 122, 22}), 1.5f, 1.2f), L(0x8A5A3A));
}

Picture BabylonBoat(bool night) {
    const Light L{night};
    auto c = std::make_unique<Canvas>(150, 70);
    BoatShape(*c, L, false);
    return c;
}

// The boat's reflection: the boat upside down and squashed, dimmed by the water and fading with depth.
Picture BabylonBoatMirror(bool night) {
    const Light L{night};
    Canvas boat(150, 24);
    BoatShape(boat, L, true);
    auto c = std::make_unique<Canvas>(150, 24);
    const Rgba water = night ? Hex(0x101828) : Hex(0x4A7890);
    c->Fill(Everywhere(), [&](float x, float y) {
        Rgba p = boat.At(int(x), int(y));
        Rgba out = Mix(p, water, 0.45f);
        out.a = p.a * 0.55f * (1 - y / 24.0f);
        return out;
    });
    return c;
}

// Light dancing on water, repeating in both directions: bright wavy threads on nothing.
Picture RippleLight() {
    auto c = std::make_unique<Canvas>(128, 128);
    c->Fill(Everywhere(), [](float x, float y) {
        const float warp = TileFractal(x, y, 128, 4, 347, 3) * 6.0f;
        const float wave = std::sin(2 * kPi * (y * 6.0f / 128 + std::sin(2 * kPi * x * 2.0f / 128) * 0.15f) + warp);
        const float broken = SmoothStep(0.4f, 0.65f, TileFractal(x, y, 128, 8, 349, 2));
        const float glint = SmoothStep(0.75f, 0.98f, wave) * broken;
        return Hex(0xFFFFFF, Clamp01(glint));
    });
    return c;
}

// The rain's lightning bolt, drawn added over the sky: a jagged white channel forking on its way down, in a blue
// glow; its foot at the bottom of the picture.
Picture LightningBolt() {
    auto c = std::make_unique<Canvas>(128, 256);
    Dice dice(371);
    // A channel from (x0, y0) to (x1, y1), its kinks pushed aside by up to `spread` at each halving.
    std::function<void(std::vector<float>&, float, float, float, float, float, int)> split =
        [&](std::vector<float>& xy, float x0, float y0, float x1, float y1, float spread, int depth) {
            if (depth == 0) {
                xy.push_back(x1);
                xy.push_back(y1);
                return;
            }
            const float mx = (x0 + x1) / 2 + dice.In(-spread, spread), my = (y0 + y1) / 2 + dice.In(-spread, spread) * 0.3f;
            split(xy, x0, y0, mx, my, spread * 0.55f, depth - 1);
            split(xy, mx, my, x1, y1, spread * 0.55f, depth - 1);
        };
    std::vector<float> trunk = {70, 2};
    split(trunk, 70, 2, 52, 254, 30, 5);
    std::vector<std::vector<float>> forks;
    for (int k : {9, 15, 22}) {
        const float fx = trunk[2 * k], fy = trunk[2 * k + 1];
        std::vector<float> fork = {fx, fy};
        split(fork, fx, fy, fx + dice.In(-44, 44), fy + dice.In(40, 80), 14, 4);
        forks.push_back(fork);
    }
    for (const std::vector<float>& fork : forks) {
        c->Fill(Stroke(fork, 5, 2), Hex(0x8AA0FF, 0.18f), 6.0f);
        c->Fill(Stroke(fork, 0.9f, 0.4f), Hex(0xE8ECFF, 0.8f));
    }
    c->Fill(Stroke(trunk, 12, 9), Hex(0x7A90FF, 0.16f), 12.0f);
    c->Fill(Stroke(trunk, 4.5f, 3.5f), Hex(0xB8C6FF, 0.45f), 3.0f);
    c->Fill(Stroke(trunk, 1.6f, 1.2f), Hex(0xFFFFFF, 1.0f));
    return c;
}

// The map's water: deep blue-green with a net of brighter ripples; laid three times over itself, added.
Picture MapWater() {
    auto c = std::make_unique<Canvas>(256, 256);
    c->Fill(Everywhere(), [](float x, float y) {
        const float a = TileFractal(x, y, 256, 6, 353, 4), b = TileFractal(x + 97, y + 41, 256, 8, 359, 3);
        const float cells = 1.0f - std::fabs(a - b) * 9.0f;  // threads where two fields meet
        const float caustic = SmoothStep(0.55f, 0.95f, cells);
        return Mix(Mix(Hex(0x0A2234), Hex(0x103A4E), a), Hex(0x4A8AA8), 0.7f * caustic);
    });
    return c;
}

}  // namespace

namespace {

// The countries painted in files of their own.
const std::vector<CountryScenes>& LaterCountries() {
    static const std::vector<CountryScenes> countries = {
        {"Phoenicia", AddPhoenicia, PhoeniciaLayers},
        {"Rome", AddRome, RomeLayers},
        {"Greece", AddGreece, GreeceLayers},
        {"Karfagen", AddCarthage, CarthageLayers},
        {"EgyptNew", AddEgypt, EgyptLayers},
    };
    return countries;
}

const Painters& AllPainters() {
    static const Painters painters = [] {
        struct Scene {
            const char* country;
            const char* name;
            std::function<Picture(bool)> paint;
        };
        const Scene pairs[] = {
            {"countries/troy_", "back.jpg", TroyBack},
            {"countries/troy_", "city.png", TroyCity},
            {"countries/troy_", "grove.png", TroyGrove},
            {"countries/troy_", "oak.png", TroyOak},
            {"countries/troy_", "vines.png", TroyVines},
            {"countries/troy_", "grass.png", TroyGrass},
            {"countries/troy_", "cypress.png", TroyCypress},
            {"countries/troy_", "pine.png", TroyPine},
            {"countries/troy_", "owl_lids.png", TroyOwlLids},
            {"countries/troy_", "clouds.png", [](bool night) { return CloudBand(1024, 160, night, 197, 0.42f, 0.18f); }},
            {"countries/troy_", "wisps.png", [](bool night) { return CloudBand(1024, 64, night, 199, 0.55f, 0.25f); }},
            {"countries/babylon_", "sky.jpg", BabylonSky},
            {"countries/babylon_", "far.png", BabylonFar},
            {"countries/babylon_", "river.png", BabylonRiver},
            {"countries/babylon_", "gardens.png", BabylonGardens},
            {"countries/babylon_", "reeds.png", BabylonReeds},
            {"countries/babylon_", "boat.png", BabylonBoat},
            {"countries/babylon_", "boat_mirror.png", BabylonBoatMirror},
            {"countries/babylon_", "wisps.png", [](bool night) { return CloudBand(1024, 64, night, 361, 0.5f, 0.25f); }},
        };
        Painters t;
        for (const Scene& scene : pairs) Pair(t, scene.country, scene.name, scene.paint);
        t["countries/window_glow.png"] = [] { return Glow(48, 0xFFB450, 0.3f); };
        t["countries/torch_glow.png"] = [] { return Glow(64, 0xFF9A3A, 0.4f); };
        t["countries/fire_glow.png"] = [] { return Glow(256, 0xFF8A30, 0.25f); };
        t["countries/red_glow.png"] = [] { return Glow(192, 0xFF4A24, 0.3f); };
        t["countries/firefly.png"] = Firefly;
        t["countries/ripples.png"] = RippleLight;
        t["countries/lightning.png"] = LightningBolt;
        t["Map/water.jpg"] = MapWater;
        for (const CountryScenes& country : LaterCountries()) country.add(t);
        return t;
    }();
    return painters;
}

}  // namespace

std::vector<std::string> CountrySceneNames() { return NamesOf(AllPainters()); }

std::unique_ptr<Canvas> PaintCountryScene(const std::string& name) {
    auto it = AllPainters().find(name);
    return it == AllPainters().end() ? nullptr : it->second();
}

namespace {

// The layers of a country's screen in its drawing order; Troy and Babylon lay every picture at the corner.
std::vector<Layer> ScreenLayers(const std::string& country) {
    if (country == "Troy") {
        std::vector<Layer> layers;
        for (const char* name : {"back.jpg", "city.png", "grove.png", "oak.png", "vines.png", "grass.png"})
            layers.push_back({"countries/troy_", name, 0, 0});
        return layers;
    }
    if (country == "Babylon") {
        std::vector<Layer> layers;
        for (const char* name : {"sky.jpg", "far.png", "river.png", "gardens.png", "reeds.png"})
            layers.push_back({"countries/babylon_", name, 0, 0});
        return layers;
    }
    for (const CountryScenes& later : LaterCountries())
        if (country == later.country) return later.layers();
    return {};
}

// The screen as the game shows it, 800 x 600 over black; null when a layer has no picture.
Picture ScreenView(const std::string& country, bool night) {
    auto view = std::make_unique<Canvas>(800, 600, Hex(0x000000));
    for (const Layer& layer : ScreenLayers(country)) {
        Picture picture = PaintCountryScene(layer.prefix + (night ? "night_" : "day_") + layer.name);
        if (!picture) {
            std::fprintf(stderr, "picturemaker: %s has no picture %s\n", country.c_str(), layer.name.c_str());
            return nullptr;
        }
        Lay(*view, *picture, layer.x, 600 - layer.y - picture->Height());
    }
    return view;
}

}  // namespace

std::unique_ptr<Canvas> CountryView(int stage, bool night) {
    static const char* const kStages[] = {"Rome", "Greece", "Troy", "Phoenicia", "Babylon", "EgyptNew", "Karfagen"};
    if (stage < 1 || stage > 7) return nullptr;
    return ScreenView(kStages[stage - 1], night);
}

bool WriteCountryPreviews(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    for (const CountryScenes& country : LaterCountries()) {
        // Day on the left, night on the right, over the black the screen clears to.
        Canvas sheet(1600, 600, Hex(0x000000));
        for (int half = 0; half < 2; ++half) {
            Picture view = ScreenView(country.country, half == 1);
            if (!view) return false;
            Lay(sheet, *view, half * 800.0f, 0);
        }
        const std::string path = folder + "/" + country.country + ".png";
        if (!platform::image::WriteRgbaPng(path, sheet.Width(), sheet.Height(), sheet.ToBytes())) {
            std::fprintf(stderr, "picturemaker: can't write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
