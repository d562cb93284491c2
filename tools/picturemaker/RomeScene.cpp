// Rome: a green valley under blue hills, the falls coming down the limestone cliff on the right into the lake, the
// aqueduct striding across, a villa with red roofs on the far shore, umbrella pines and wind-bent cypresses.
#include "CountryKit.h"

namespace countrykit {

namespace {

const char* const kPrefix = "countries/rome_";
// Where each picture stands (its lower-left corner in game space) and so where its rows fall on the screen.
const float kSkyNightY = 337, kSkyDayY = 396;
const float kSkyHeight = 600 - kSkyNightY;
const float kShore = 318;    // the lake's far shore, screen rows
const float kWeirRow = 512;  // the weir's lip, where the lowest fall starts

// A hill range's surface: grassy slopes and scrub, paler and bluer with distance, lit from the left.
Canvas::Paint Slopes(const Light& L, std::uint32_t near, std::uint32_t far, float top, float bottom, int seed) {
    return [=](float x, float y) {
        const float v = Fractal(x / 26, y / 20, seed, 4);
        const float light = Fractal(x / 60, y / 45, seed + 5, 3);
        Rgba ground = Mix(L(far), L(near), Clamp01((y - top) / (bottom - top) * 0.7f + 0.3f * v));
        return Scaled(ground, 0.82f + 0.36f * light);
    };
}

Picture Sky(bool night, float bottomY) {
    // Both pictures are the night one's size; the day one stands higher, its lowest rows hidden by the hills. Rows
    // are painted by where they fall on the screen, so the two agree.
    auto c = Sized(800, int(kSkyHeight));
    const float top = 600 - bottomY - kSkyHeight;  // the screen row of the picture's first row
    c->Fill(Everywhere(), [=](float x, float y) {
        const float row = y + top;
        const float t = Clamp01(row / 210);
        Rgba sky;
        if (!night) {
            sky = Mix(Mix(Hex(0x3C78C4), Hex(0x9CC8E8), std::pow(t, 0.8f)), Hex(0xF4E8CC), std::pow(t, 5.0f));
        } else {
            sky = Mix(Hex(0x060B1E), Hex(0x26345A), std::pow(t, 1.5f));
            if (t < 0.8f) sky = Starry(sky, x, row, 701);
        }
        // The far range, blue with distance, behind the green hills.
        const float ridge = Ridge(x, 120, 200, 150, 705);
        if (row > ridge) {
            const float v = Fractal(x / 30, row / 24, 707, 4);
            const Rgba far = night ? Mix(Hex(0x1E2A44), Hex(0x16203A), v) : Mix(Hex(0x8AA4C8), Hex(0x6E8CB4), v);
            sky = Mix(far, sky, 0.25f * Clamp01(1 - (row - ridge) / 60));
        }
        return sky;
    });
    if (night) {
        const float my = 60 - top;
        c->Fill(Circle(170, my, 60), [=](float x, float y) { return Hex(0xC8D4F0, 0.3f * std::pow(Clamp01(1 - std::hypot(x - 170, y - my) / 60), 2.0f)); });
        c->Fill(Circle(170, my, 16), [](float x, float y) {
            return Mix(Hex(0xFFFBEA), Hex(0xD2CEBA), SmoothStep(0.5f, 0.7f, Fractal(x / 5, y / 5, 703, 2)));
        });
    }
    return c;
}

// The green hills in front of the cliff's foot, high on the left with a hill town, low on the right: its foot at
// game y 306.
Picture FarHills(bool night) {
    const Light L{night};
    auto c = Sized(800, 190);  // rows 104..294 of the screen
    const float foot = 190;
    auto ridge = [](float x) { return Ridge(x, 24, 84, 120, 711) + 130 * SmoothStep(470, 560, x); };
    c->Fill({[=](float x, float y) { return ridge(x) - y; }, 0, 0, 800, foot}, Slopes(L, 0x5E8A48, 0x7E9E84, 20, 190, 717), 1.5f);
    // Woods on the slopes.
    Dice dice(713);
    for (int i = 0; i < 70; ++i) {
        const float x = dice.In(0, 800), y = ridge(x) + dice.In(10, 90);
        if (y > foot - 6) continue;
        Foliage(*c, L, x, y, dice.In(6, 12), dice.In(4, 7), 0x2E4A26, 0x5E7E3E, 715 + i, 4);
    }
    // The hill town: walls catching the sun, red roofs.
    for (int i = 0; i < 11; ++i) {
        const float x = 120 + i * 10.0f + dice.In(-2, 2), top = ridge(x) + 2 + dice.In(0, 8);
        c->Fill(Rectangle(x, top, dice.In(7, 11), 12), L(i % 3 ? 0xEEE2CA : 0xDCBC94));
        c->Fill(Rectangle(x - 1, top - 2, 11, 2.5f), L(0xB85A38));
        if (night && i % 4 == 1) c->Fill(Rectangle(x + 3, top + 4, 2, 2), Hex(kLamp));
    }
    return c;
}

// The great cliff on the right, grey-gold limestone with green ledges, the falls' notch high on its face
// (the upper fall leaves it at game (656, 487)).
Picture Cliff(bool night) {
    const Light L{night};
    auto c = Sized(348, 240);  // lower-left at game (452, 322): screen x 452.., rows 38..278
    const float ox = 452, oy = 38;
    const Shape body{[=](float x, float y) {
                         const float gx = x + ox;
                         const float top = 34 + 64 * SmoothStep(560, 470, gx) + 44 * (Fractal(gx / 22, 0.3f, 721, 5) - 0.5f) -
                                           26 * SmoothStep(600, 700, gx) * SmoothStep(800, 700, gx);
                         return top - y;
                     },
                     0, 0, 348, 240};
    c->Fill(body, [=](float x, float y) {
        const float gx = x + ox, gy = y + oy;
        // Pale limestone in vertical streaks, shaded on the gullies, lit from the left.
        const float streak = Fractal(gx / 3.5f, gy / 36, 723, 3);
        const float gully = Fractal(gx / 26, gy / 60, 725, 3);
        const float v = Fractal(gx / 8, gy / 8, 729, 3);
        Rgba rock = Mix(L(0xE4D6B4), L(0x9A8A70), Clamp01(0.15f + 0.5f * streak + 0.45f * SmoothStep(0.45f, 0.7f, gully) + 0.15f * (v - 0.5f)));
        rock = Scaled(rock, 1.0f - 0.25f * SmoothStep(640, 800, gx));
        // Scrub on the ledges, and the green slope at its foot.
        const float ledge = std::fmod(gy + 18 * Fractal(gx / 30, 0.7f, 731, 2), 30.0f);
        const float scrub = SmoothStep(0.5f, 0.62f, Fractal(gx / 6, gy / 4, 727, 3)) * (ledge < 6 ? 1.0f : 0.0f);
        const float foot = SmoothStep(180, 236, y + 14 * (Fractal(gx / 14, 0.2f, 733, 2) - 0.5f));
        rock = Mix(rock, Mix(L(0x5A7E3A), L(0x34522A), v), Clamp01(scrub * 0.85f + foot));
        // The rock darkened by the spray under the falls.
        const float wet = Clamp01(1 - std::fabs(gx - 656) / 22) * SmoothStep(104, 130, gy);
        return Mix(rock, L(0x5A5A50), wet * 0.45f);
    }, 1.5f);
    // The notch the water leaves by, and the second fall's ledge at the foot (game (530, 314)).
    c->Fill(Ellipse(656 - ox, 113 - oy, 12, 5), L(0x2A2A26));
    c->Fill(Polygon({500 - ox, 288 - oy, 516 - ox, 282 - oy, 546 - ox, 284 - oy, 560 - ox, 292 - oy}), L(0x6A6250));
    return c;
}

// The lake and the river coming towards us, with the pool below the weir.
Picture Water(bool night) {
    auto c = Blank();
    c->Fill(Rectangle(0, 240, 800, 360), [=](float x, float y) {
        const float depth = Clamp01((y - kShore) / (600 - kShore));
        const float streak = Fractal(x / 90.0f, y / (2.0f + 5.0f * depth), 731, 3);
        Rgba water = night ? Mix(Hex(0x1A2A48), Hex(0x0C1A28), depth) : Mix(Hex(0x9CC4DC), Hex(0x3E7A86), std::sqrt(depth));
        // The hills mirrored, dark, near the far shore.
        water = Mix(water, night ? Hex(0x0C1420) : Hex(0x4A6E60), 0.5f * SmoothStep(kShore + 40, kShore, y));
        water = Mix(water, night ? Hex(0x3A4A6A) : Hex(0xF0F6F4), 0.35f * SmoothStep(0.55f, 0.8f, streak) * (1 - depth * 0.7f));
        if (night) {
            const float across = std::fabs(x - 170) / (20 + 60 * depth);
            water = Mix(water, Hex(0xE0E6D8), Clamp01(1 - across) * SmoothStep(0.6f, 0.8f, Noise(x / 5, y / 1.5f, 733)) * 0.6f);
        }
        return water;
    });
    return c;
}

// The valley floor before the lake: meadows and banks, the weir across the river, the path, flowers; open where
// the water shows.
Picture Meadows(bool night) {
    const Light L{night};
    auto c = Blank();
    const Canvas::Paint meadow = [=](float x, float y) {
        const float v = Fractal(x / 30, y / 10, 741, 4);
        const float patch = Fractal(x / 90, y / 30, 743, 3);
        Rgba grass = Mix(L(0x8AAE4A), L(0x4E7A2C), v);
        grass = Mix(grass, L(0xC8B45A), 0.35f * SmoothStep(0.6f, 0.75f, patch));
        return Mix(grass, L(0x2E4A1E), Clamp01((y - 340) / 420));
    };
    // The left bank sweeps down to the river at the bottom; the right bank the same from the other side.
    c->Fill(Polygon({0, 600, 0, kShore + 4, 80, kShore + 2, 190, kShore + 14, 260, 360, 300, 430, 318, 500, 326, 600}), meadow);
    c->Fill(Polygon({800, 600, 800, kShore - 2, 700, kShore + 2, 620, kShore + 10, 560, 352, 500, 400, 440, 470, 410, 520, 402, 600}),
            meadow);
    // The banks' edges: a line of stones and reeds.
    c->Fill(Stroke({190, kShore + 14, 260, 360, 300, 430, 318, 500, 326, 600}, 2.5f, 3.5f), L(0xB8A880));
    c->Fill(Stroke({620, kShore + 10, 560, 352, 500, 400, 440, 470, 410, 520, 402, 600}, 2.5f, 3.5f), L(0xB8A880));
    // The weir: squared stones across the river, the water spilling over its lip.
    c->Fill(Polygon({312, kWeirRow - 14, 420, kWeirRow - 14, 416, kWeirRow, 316, kWeirRow}), [=](float x, float y) {
        const bool joint = std::fmod(x - 312, 18.0f) < 1.2f || std::fmod(y, 7.0f) < 1.0f;
        return L(Scaled(Mix(Hex(0xC8BCA0), Hex(0x8A806A), Fractal(x / 5, y / 5, 745, 2)), joint ? 0.7f : 1.0f));
    });
    c->Fill(Rectangle(316, kWeirRow - 16, 100, 3), L(0xE8F0F0, 0.7f));
    // The path along the left bank and a few poppies and daisies in the grass.
    c->Fill(Stroke({0, 470, 80, 440, 160, 420, 220, 380, 250, 350}, 10, 4), L.Mottled(0xD8C8A0, 0xB0A07A, 6, 747));
    Dice dice(749);
    for (int i = 0; i < 160; ++i) {
        const bool left = i < 90;
        const float x = left ? dice.In(0, 290) : dice.In(460, 800), y = dice.In(450, 600);
        if (!left && x < 420 + (600 - y) * 0.1f) continue;
        c->Fill(Circle(x, y, dice.In(1.2f, 2.2f)), L(dice.Next() < 0.5f ? 0xE03A24 : 0xF4F0E0));
    }
    // Grass tufts along the bottom.
    for (int i = 0; i < 500; ++i) {
        const float x = dice.In(-10, 810);
        if (x > 320 && x < 410) continue;
        const float h = dice.In(10, 30), lean = dice.In(-8, 8);
        c->Fill(Stroke({x, 604, x + lean * 0.5f, 604 - h * 0.6f, x + lean, 604 - h}, 1.3f, 0.3f), Mix(L(0x3E6A22), L(0x9ABA58), dice.Next()));
    }
    return c;
}

// Arches of the aqueduct, from (left, base) to the right, each span w wide, piers h high.
void Aqueduct(Canvas& c, const Light& L, float left, float right, float base, float h, float w) {
    const Canvas::Paint stone = [=](float x, float y) {
        const bool joint = std::fmod(y, 4.0f) < 0.6f;
        return L(Scaled(Mix(Hex(0xE0C8A0), Hex(0xB89C74), Fractal(x / 4, y / 4, 751, 2)), joint ? 0.85f : 1.0f));
    };
    Shape wall = Rectangle(left, base - h, right - left, h);
    for (float x = left + w * 0.18f; x + w * 0.64f <= right; x += w) {
        const Shape arch = Union(Rectangle(x, base - h * 0.62f, w * 0.64f, h * 0.62f), Circle(x + w * 0.32f, base - h * 0.62f, w * 0.32f));
        wall = Ring(wall, arch);
    }
    c.Fill(wall, stone);
    c.Fill(Rectangle(left, base - h - 4, right - left, 4), L(0xEAD8B4));
    // A second, smaller tier of arches carrying the channel.
    Shape upper = Rectangle(left, base - h - 16, right - left, 12);
    for (float x = left + w * 0.1f; x + w * 0.3f <= right; x += w / 2) upper = Ring(upper, RoundRect(x, base - h - 13, w * 0.3f, 12, w * 0.15f));
    c.Fill(upper, stone);
    c.Fill(Rectangle(left, base - h - 19, right - left, 3), L(0xEAD8B4));
}

// The villa on the far shore and the aqueduct crossing the valley: drawn at game (-1, 305).
Picture Villa(bool night) {
    const Light L{night};
    auto c = Sized(801, 200);  // screen rows 95..295
    const float dy = 95;
    auto R = [&](float y) { return y - dy; };
    // The aqueduct behind the lake's right half.
    Aqueduct(*c, L, 420, 801, R(292), 46, 34);
    // The villa: a long wing with a red-tiled roof, the tower of its dovecote, a walled yard and the stable.
    const Canvas::Paint plaster = L.Mottled(0xF0E0C0, 0xD8C098, 5, 753);
    c->Fill(Rectangle(20, R(238), 170, 50), plaster);
    c->Fill(Rectangle(20, R(238), 170, 50), [=](float x, float y) { return L(Hex(0x000000, 0.25f * SmoothStep(R(250), R(288), y) * Fractal(x / 9, y / 9, 755, 2))); });
    c->Fill(Polygon({12, R(240), 40, R(214), 172, R(214), 198, R(240)}), [=](float x, float y) {
        const bool tile = std::fmod(x, 5.0f) < 0.8f;
        return L(Scaled(Mix(Hex(0xC0583A), Hex(0x8A3422), Clamp01((y - R(214)) / 26)), tile ? 0.82f : 1.0f));
    });
    c->Fill(Rectangle(120, R(196), 34, 44), plaster);
    c->Fill(Polygon({114, R(198), 137, R(178), 160, R(198)}), L(0xB04E32));
    for (int i = 0; i < 6; ++i) {
        const float x = 34 + i * 26.0f;
        const bool lit = night && (i == 1 || i == 4);
        c->Fill(Union(Rectangle(x, R(262), 9, 14), Circle(x + 4.5f, R(262), 4.5f)), lit ? Hex(kLamp) : L(0x3A2A1E));
    }
    c->Fill(Rectangle(130, R(216), 12, 12), night ? Hex(kLamp, 0.9f) : L(0x3A2A1E));
    // The yard wall with its gate, and the stable with its open door.
    c->Fill(Rectangle(190, R(268), 150, 20), L.Mottled(0xD8C8A8, 0xB0A080, 4, 757));
    c->Fill(Rectangle(238, R(266), 22, 22), L(0x4A3424));
    c->Fill(Rectangle(280, R(252), 60, 36), L.Mottled(0xC8AA80, 0xA08660, 4, 759));
    c->Fill(Polygon({274, R(254), 290, R(238), 334, R(238), 346, R(254)}), L(0xA85438));
    c->Fill(Rectangle(298, R(262), 18, 26), L(0x2A1E14));
    // Fences and the shore below.
    for (float x = 190; x < 410; x += 12) c->Fill(Rectangle(x, R(286), 2, 8), L(0x6A5038));
    c->Fill(Rectangle(190, R(288), 220, 1.5f), L(0x6A5038));
    return c;
}

// An umbrella pine: a straight bare trunk and a broad flat crown.
void StonePine(Canvas& c, const Light& L, float x, float foot, float height, float width, int seed) {
    const float thick = std::max(2.5f, height / 40);
    c.Fill(Stroke({x, foot, x + 4, foot - height * 0.5f, x - 2, foot - height * 0.8f}, thick * 1.5f, thick), L.Mottled(0x7A5A40, 0x4A3424, 3, seed));
    c.Fill(Stroke({x - 2, foot - height * 0.78f, x - width * 0.25f, foot - height * 0.88f}, thick * 0.7f, thick * 0.4f), L(0x5A4030));
    c.Fill(Stroke({x - 1, foot - height * 0.74f, x + width * 0.28f, foot - height * 0.86f}, thick * 0.7f, thick * 0.4f), L(0x5A4030));
    Foliage(c, L, x, foot - height * 0.86f, width * 0.5f, height * 0.16f, 0x2E4A22, 0x6A8E3E, seed + 1, 18);
}

// The line of trees across the middle of the valley: umbrella pines and poplars, open over the lake.
Picture TreeLine(bool night) {
    const Light L{night};
    auto c = Sized(800, 200);  // screen rows 149..349: lower-left at game (0, 251)
    const float foot = 200;
    Dice dice(761);
    for (int i = 0; i < 6; ++i) {
        const float x = 8 + i * 30.0f + dice.In(-6, 6);
        StonePine(*c, L, x, foot - dice.In(0, 20), dice.In(110, 160), dice.In(60, 90), 763 + i * 3);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = 600 + i * 44.0f + dice.In(-8, 8);
        Foliage(*c, L, x, foot - 50, 20, 52, 0x2E5222, 0x6E9A48, 781 + i, 12);  // poplars
        c->Fill(Rectangle(x - 1.5f, foot - 10, 3, 12), L(0x4A3A2A));
    }
    for (int i = 0; i < 18; ++i) {
        const float x = i < 9 ? dice.In(0, 230) : dice.In(560, 800);
        Foliage(*c, L, x, foot - dice.In(4, 12), dice.In(14, 26), dice.In(8, 14), 0x2A4A20, 0x5E8A3A, 791 + i, 6);
    }
    return c;
}

// A big umbrella pine before us, and a small olive of the far shore: their foot the bottom middle.
Picture BigPine(bool night) {
    auto c = Sized(240, 300);
    StonePine(*c, Light{night}, 120, 300, 290, 190, 803);
    return c;
}
Picture ShoreOlive(bool night) {
    auto c = Sized(70, 60);
    Olive(*c, Light{night}, 35, 60, 56, 807);
    return c;
}

}  // namespace

void AddRome(Painters& t) {
    Pairs(t, kPrefix, {
        {"sky.jpg", [](bool night) { return Sky(night, night ? kSkyNightY : kSkyDayY); }},
        {"water.png", Water},
        {"meadows.png", Meadows},
        {"cliff.png", Cliff},
        {"hills.png", FarHills},
        {"villa.png", Villa},
        {"treeline.png", TreeLine},
        // The wind-bent strip: a slim upright column of leaves.
        {"cypress.png", [](bool night) { return LoneCypress(night, 34, 190, 28, 801); }},
        {"pine.png", BigPine},
        {"olive.png", ShoreOlive},
        {"clouds.png", [](bool night) { return CloudBand(1024, 128, night, 811, 0.45f, 0.2f); }},
    });
}

std::vector<Layer> RomeLayers() {
    const std::string p = kPrefix;
    return {{p, "sky.jpg", 0, kSkyNightY},   {p, "water.png", 0, 0},     {p, "clouds.png", 0, 430},
            {p, "cliff.png", 452, 322},      {p, "hills.png", 0, 306},   {p, "meadows.png", 0, 0},
            {p, "olive.png", 200, 262},      {p, "villa.png", -1, 305},  {p, "treeline.png", 0, 251},
            {p, "pine.png", 600, 0},         {p, "cypress.png", 40, 60}, {p, "cypress.png", 90, 40}};
}

}  // namespace countrykit
