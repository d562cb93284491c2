// Phoenicia: a harbour town of white and ochre houses on its hill, the mole with its beacon tower, merchant
// ships with purple sails on a turquoise sea, cedars, and the fires of the quay at night.
#include "CountryKit.h"

namespace countrykit {

namespace {

const char* const kPrefix = "countries/phoenicia_";
const float kHorizon = 262;                     // the sea's far edge, picture rows from the top
const float kSeaLeft = 314, kSeaBottom = 508;   // the sea picture's corner: game (314, 92)
const float kMoonX = 612, kMoonY = 74;

// Sky by day and by night, bright to the horizon; see-through where dark (the lightning glows behind it).
Rgba SkyAt(bool night, float x, float y) {
    const float t = Clamp01(y / kHorizon);
    if (!night) {
        Rgba sky = Mix(Mix(Hex(0x1F55A6), Hex(0x79B2DE), std::pow(t, 0.8f)), Hex(0xF2EAD8), std::pow(t, 6.0f));
        const float haze = Fractal(x / 140.0f, y / 30.0f, 501, 3);
        return Mix(sky, Hex(0xE8F0F4), 0.12f * SmoothStep(0.5f, 0.8f, haze) * t);
    }
    Rgba sky = Mix(Hex(0x030817), Hex(0x1A2848), std::pow(t, 1.7f));
    const float moonGlow = std::hypot(x - kMoonX, y - kMoonY);
    sky = Mix(sky, Hex(0x5A6A90), 0.45f * std::exp(-moonGlow / 70.0f));
    if (t < 0.85f) sky = Starry(sky, x, y, 503, 0.0028f);
    return sky;
}

// The back: the sky, the far cape, and the town climbing its hill on the left down to the near quay. The sea is
// left open for the sea picture behind.
Picture Back(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Rectangle(0, 0, kW, kHorizon + 2), [=](float x, float y) {
        const Rgba sky = SkyAt(night, x, y);
        const Rgba thin = OverBlack(sky);
        if (night) return thin;
        // The night picture lies under the day one: by day the sky is whole about the moon's place, so the moon
        // and its glow do not show through.
        const float cover = 1 - SmoothStep(70, 170, std::hypot(x - kMoonX, y - kMoonY));
        const float a = thin.a + (1 - thin.a) * cover;
        return Rgba{sky.r / a, sky.g / a, sky.b / a, a};
    }, 0.01f);
    if (night) {
        c->Fill(Ring(Circle(kMoonX, kMoonY, 17), Circle(kMoonX + 9, kMoonY - 5, 15)), [](float x, float y) {
            return Mix(Hex(0xFFF8E6), Hex(0xD6D0BA), SmoothStep(0.5f, 0.7f, Fractal(x / 5, y / 5, 507, 2)));
        });
    }
    // The far cape across the bay, blue with distance.
    c->Fill(Polygon({520, kHorizon + 1, 560, 246, 610, 238, 660, 232, 720, 236, 770, 228, 800, 226, 800, kHorizon + 1}),
            [=](float x, float y) { return Mix(L(0x7E95B4), L(0x9DB0C6), Clamp01((y - 226) / 36 + 0.3f * Fractal(x / 20, y / 20, 509, 3) - 0.15f)); });
    // The hill of the town.
    const std::vector<float> hill = {0, 600, 0, 118, 40, 108, 90, 120, 150, 150, 210, 196, 262, 236, 300, 262, 330, 300,
                                     338, 360, 336, 430, 320, 520, 800, 520, 800, 600};
    c->Fill(Polygon(hill), L.Shaded(110, 520, 0xB8A070, 0x7E6A44, 511));
    // Houses in rows up the hill: white and ochre cubes with flat roofs, dark doors and small windows.
    Dice dice(513);
    struct Box { float x, y, w, h; bool lit; std::uint32_t wall; };
    std::vector<Box> boxes;
    for (int row = 0; row < 8; ++row) {
        const float base = 156 + row * 34.0f;
        const float right = std::min(330.0f, 120 + row * 34.0f + 60);
        for (float x = -6; x < right;) {
            const float w = dice.In(22, 40), h = dice.In(18, 30);
            const std::uint32_t walls[] = {0xF0E8D8, 0xE6D2A8, 0xDCC08E, 0xF4EEE2, 0xD8B88A};
            boxes.push_back({x, base + dice.In(-4, 4), w, h, dice.Next() < 0.4f, walls[int(dice.Next() * 4.99f)]});
            x += w + dice.In(-2, 5);
        }
    }
    for (const Box& b : boxes) {
        const float top = b.y - b.h;
        c->Fill(Rectangle(b.x + b.w, top + 3, 7, b.h - 3), L(Scaled(Hex(b.wall), 0.62f)));  // the shaded side
        c->Fill(Rectangle(b.x, top, b.w, b.h), [=](float px, float py) {
            const Rgba wall = Mix(Hex(b.wall), Scaled(Hex(b.wall), 0.84f), Fractal(px / 5, py / 5, 515, 3));
            return L(Mix(wall, Hex(0x5A4630), 0.15f * Fractal(px / 2, py / 2, 517, 2)));
        });
        c->Fill(Rectangle(b.x - 1, top - 2, b.w + 8, 3), L(Scaled(Hex(b.wall), 0.8f)));  // the roof's parapet
        c->Fill(Rectangle(b.x + b.w * 0.15f, b.y - 10, 5, 10), L(0x3A2A1C));
        const Rgba window = b.lit && night ? Hex(kLamp) : L(0x3A2C22);
        c->Fill(Rectangle(b.x + b.w * 0.55f, top + b.h * 0.3f, 4, 4), window);
        if (b.w > 30) c->Fill(Rectangle(b.x + b.w * 0.78f, top + b.h * 0.3f, 4, 4), b.lit && night && b.w > 34 ? Hex(kLamp) : L(0x3A2C22));
        // A purple awning over some doors: the town dyes its cloth.
        if (dice.Next() < 0.22f)
            c->Fill(Polygon({b.x + b.w * 0.08f, b.y - 12, b.x + b.w * 0.15f + 9, b.y - 12, b.x + b.w * 0.15f + 12, b.y - 8,
                             b.x + b.w * 0.05f, b.y - 8}),
                    L(0x7A2A6A));
    }
    // The temple on the height: a walled court with two pillars before its door.
    c->Fill(Rectangle(40, 78, 110, 36), L.Mottled(0xEDE2C8, 0xCDBB96, 6, 519));
    c->Fill(Rectangle(40, 74, 110, 5), L(0xF6EEDA));
    c->Fill(Rectangle(78, 88, 34, 26), L(0x2E2218));
    for (float px : {70.0f, 116.0f}) {
        c->Fill(Rectangle(px, 70, 7, 44), L.Shaded(70, 114, 0xE8C070, 0xA87A30, 521));
        c->Fill(Circle(px + 3.5f, 68, 5), L(0xE8C070));
    }
    if (night) c->Fill(Rectangle(78, 88, 34, 26), Hex(kLamp, 0.5f), 4.0f);
    // The near quay along the bottom: big dressed blocks and the sea's dark line on them.
    c->Fill(Polygon({300, 600, 320, 508, 800, 508, 800, 600}), [=](float x, float y) {
        const float row = std::floor((y - 508) / 18);
        const bool joint = std::fmod(y - 508, 18.0f) < 1.2f || std::fmod(x + row * 23, 46.0f) < 1.2f;
        const float v = Fractal(x / 8, y / 8, 523, 3);
        return L(Scaled(Mix(Hex(0xC8B48C), Hex(0x9A8462), v), (joint ? 0.72f : 1.0f) * (1.0f - 0.25f * Clamp01((y - 508) / 92))));
    });
    c->Fill(Rectangle(320, 508, 480, 4), L(0x2A3A3A, 0.55f), 2.0f);
    return c;
}

// The sea of the bay, its top at the horizon: turquoise near the quay, deep blue far out, sun or moon on it.
Picture Sea(bool night) {
    auto c = Sized(int(kW - kSeaLeft), int(kSeaBottom - kHorizon));
    const float h = kSeaBottom - kHorizon;
    c->Fill(Everywhere(), [=](float x, float y) {
        const float depth = y / h;  // 0 far, 1 near
        const float gx = x + kSeaLeft;
        const float swell = Fractal(gx / 80.0f, y / (2.0f + 6.0f * depth), 531, 4);
        Rgba sea = night ? Mix(Hex(0x0E1E36), Hex(0x0A2430), depth) : Mix(Hex(0x1E5A8C), Hex(0x2A9AA8), std::pow(depth, 0.8f));
        sea = Mix(sea, night ? Hex(0x050C18) : Hex(0x14486E), 0.35f * SmoothStep(0.35f, 0.65f, swell));
        sea = Mix(sea, night ? Hex(0x2A3C5C) : Hex(0xCFE8EE), 0.4f * SmoothStep(0.62f, 0.85f, swell) * (1 - 0.6f * depth));
        // The light's path on the water.
        const float pathX = night ? kMoonX : 520;
        const float across = std::fabs(gx - pathX) / (24 + 120 * depth);
        const float glint = Noise(gx / 5.0f, y / 1.6f, 533);
        const float bright = Clamp01(1 - across) * SmoothStep(0.62f, 0.82f, glint);
        sea = Mix(sea, night ? Hex(0xE6E8D6) : Hex(0xFFFCEA), bright * (night ? 0.75f : 0.5f));
        return sea;
    });
    return c;
}

// A stone pillar with a bronze fire bowl on top, the bowl's rim at (x, rim).
void Brazier(Canvas& c, const Light& L, float x, float rim, float height, float size) {
    c.Fill(Rectangle(x - size * 0.35f, rim + size * 0.5f, size * 0.7f, height), L.Shaded(rim, rim + height, 0xDCCCA8, 0x8A7A5A, 541));
    c.Fill(Rectangle(x - size * 0.5f, rim + size * 0.45f, size, 4), L(0xE6D8B8));
    c.Fill(Polygon({x - size, rim, x + size, rim, x + size * 0.5f, rim + size * 0.55f, x - size * 0.5f, rim + size * 0.55f}),
           [=](float px, float) { return Mix(L(0xD89A48), L(0x6A4018), Clamp01((px - x + size) / (2 * size))); });
    c.Fill(Rectangle(x - size, rim - 1.5f, 2 * size, 3), L(0xF0C070));
    if (L.night) c.Fill(Ellipse(x, rim, size * 0.9f, 2.5f), Hex(0xFFB040));
}

// The foreground works of the harbour: the mole with its beacon tower, the stair down from the town, the quay's
// braziers and the great fire bowl on the right.
Picture Stairs(bool night) {
    const Light L{night};
    auto c = Blank();
    const Canvas::Paint stone = [=](float x, float y) {
        const float course = std::fmod(y, 9.0f) < 0.9f ? 0.78f : 1.0f;
        const float block = std::fmod(x + (int(y / 9) % 2) * 9.0f, 22.0f) < 0.9f ? 0.82f : 1.0f;
        return L(Scaled(Mix(Hex(0xD6C49C), Hex(0xA89470), Fractal(x / 7, y / 7, 543, 3)), course * block));
    };
    // The mole runs out from the foot of the town, the beacon tower at its end (its fire bowl at (417, 321)).
    c->Fill(Polygon({300, 430, 330, 404, 452, 404, 466, 414, 466, 428, 300, 440}), stone);
    c->Fill(Rectangle(300, 426, 166, 10), L(0x000000, 0.22f), 3.0f);
    c->Fill(Rectangle(330, 401, 122, 4), L(0xECDDBA));
    c->Fill(Polygon({398, 406, 402, 338, 432, 338, 436, 406}), stone);
    c->Fill(Polygon({420, 406, 424, 338, 432, 338, 436, 406}), L(0x000000, 0.2f));
    c->Fill(Rectangle(396, 334, 42, 6), L(0xE6D6B0));
    c->Fill(Rectangle(411, 352, 12, 16), night ? Hex(kLamp, 0.9f) : L(0x2A2018));
    Brazier(*c, L, 417, 322, 10, 13);
    // The stair from the town down to the quay, and its parapet.
    for (int k = 0; k < 12; ++k) {
        const float y = 416 + k * 8.0f, left = 120 - k * 6.0f, right = 262 + k * 5.0f;
        c->Fill(Rectangle(left, y, right - left, 8), L.Shaded(y, y + 8, 0xE4D4AE, 0xA8966E, 545 + k));
        c->Fill(Rectangle(left, y + 7, right - left, 1.2f), L(0x5A4A34, 0.6f));
    }
    c->Fill(Polygon({262, 416, 278, 416, 330, 512, 316, 512}), stone);
    c->Fill(Polygon({262, 410, 280, 410, 280, 417, 262, 417}), L(0xEEE0C0));
    // The landing with the brazier of the stair (its bowl at (147, 341)).
    c->Fill(Rectangle(98, 400, 110, 17), stone);
    c->Fill(Rectangle(98, 398, 110, 3), L(0xEEE0C0));
    Brazier(*c, L, 147, 342, 56, 11);
    // The near quay's right end: a platform with the great bronze bowl (its fire at (675, 146)).
    c->Fill(Polygon({560, 600, 586, 468, 800, 462, 800, 600}), stone);
    c->Fill(Rectangle(586, 462, 214, 5), L(0xEEE0C0));
    c->Fill(Polygon({560, 600, 586, 468, 592, 468, 568, 600}), L(0x000000, 0.25f));
    c->Fill(Polygon({640, 466, 650, 430, 700, 430, 710, 466}), [=](float x, float) {
        return Mix(L(0xC08A40), L(0x5A3818), Clamp01((x - 640) / 70));
    });
    Brazier(*c, L, 675, 452, 0, 30);
    // Bollards and a coil of rope on the quay.
    for (float bx : {360.0f, 470.0f, 760.0f}) {
        const float by = bx > 700 ? 480 : 520;
        c->Fill(RoundRect(bx - 6, by - 16, 12, 18, 4), L.Shaded(by - 16, by, 0x8A7A62, 0x4A3E2E, 547));
    }
    c->Fill(Ring(Ellipse(520, 560, 26, 9), Ellipse(520, 560, 12, 4)), L.Mottled(0xC8A870, 0x8A6A40, 2, 549));
    return c;
}

// An amphora lying or standing, its belly centred at (x, y), `size` tall.
void Amphora(Canvas& c, const Light& L, float x, float y, float size, float angle, std::uint32_t clay, int seed) {
    const std::vector<float> outline = {0, -0.5f, 0.09f, -0.46f, 0.1f, -0.36f, 0.24f, -0.24f, 0.26f, 0.0f, 0.2f, 0.24f,
                                        0.06f, 0.46f, 0.0f, 0.52f, -0.06f, 0.46f, -0.2f, 0.24f, -0.26f, 0.0f, -0.24f,
                                        -0.24f, -0.1f, -0.36f, -0.09f, -0.46f};
    std::vector<float> xy;
    for (size_t i = 0; i < outline.size(); i += 2) {
        xy.push_back(x + outline[i] * size);
        xy.push_back(y + outline[i + 1] * size);
    }
    xy = Turned(xy, x, y, angle);
    c.Fill(Ellipse(x + 6, y + size * 0.48f, size * 0.3f, size * 0.06f), L(0x000000, 0.3f), 5.0f);
    c.Fill(Polygon(xy), [=](float px, float py) {
        const float side = ((px - x) * std::cos(angle) + (py - y) * std::sin(angle)) / (size * 0.26f);
        const float v = Fractal(px / 4, py / 4, seed, 2);
        Rgba clayColour = Mix(Scaled(Hex(clay), 1.25f), Scaled(Hex(clay), 0.55f), Clamp01(0.5f + 0.5f * side + 0.2f * (v - 0.5f)));
        return L(clayColour);
    });
    for (float side : {-1.0f, 1.0f})
        c.Fill(Outline(Ellipse(x + side * size * 0.14f, y - size * 0.36f, size * 0.07f, size * 0.08f), size * 0.012f + 0.6f),
               L(Scaled(Hex(clay), 0.7f)));
    // A painted band round the belly.
    c.Fill(Intersection(Polygon(xy), Rectangle(x - size, y - size * 0.1f, 2 * size, size * 0.05f)), L(0x3A2016, 0.7f));
}

// Amphorae on the quay, waiting for a ship.
Picture Vase(bool night) {
    const Light L{night};
    auto c = Blank();
    Amphora(*c, L, 214, 520, 96, 0.0f, 0xB8683A, 551);
    Amphora(*c, L, 262, 534, 84, 0.15f, 0xC8844A, 553);
    Amphora(*c, L, 178, 548, 76, -0.2f, 0xA85A30, 555);
    Amphora(*c, L, 240, 586, 70, 1.35f, 0xC07A44, 557);
    return c;
}

// The frame of the scene before us: a tall terracotta pot with an oleander at the left and bales of purple cloth.
Picture Pot(bool night) {
    const Light L{night};
    auto c = Blank();
    Foliage(*c, L, 44, 440, 64, 74, 0x2A4A24, 0x6A9A48, 561, 30);
    Dice dice(563);
    for (int i = 0; i < 26; ++i) {
        const float a = dice.In(0, 2 * kPi), r = std::sqrt(dice.Next());
        c->Fill(Circle(44 + std::cos(a) * 58 * r, 440 + std::sin(a) * 66 * r, dice.In(3, 5)), L(dice.Next() < 0.5f ? 0xF07AA0 : 0xE85A8A));
    }
    c->Fill(Polygon({6, 600, 0, 520, 10, 498, 98, 498, 108, 520, 96, 600}), [=](float x, float y) {
        return L(Mix(Hex(0xD07A48), Hex(0x7A3A1C), Clamp01((x - 10) / 100 + 0.15f * (Fractal(x / 5, y / 5, 565, 2) - 0.5f))));
    });
    c->Fill(Rectangle(4, 494, 108, 9), L(0xE08A58));
    c->Fill(Rectangle(8, 530, 96, 3), L(0x3A2016, 0.6f));
    // Bales of dyed cloth on the right, lying rolled and tied with rope.
    const float bales[][4] = {{706, 566, 100, 40}, {752, 532, 84, 36}, {650, 590, 86, 30}};
    for (int i = 0; i < 3; ++i) {
        const float x = bales[i][0], y = bales[i][1], w = bales[i][2], h = bales[i][3];
        c->Fill(Ellipse(x + 6, y + h * 0.45f, w * 0.55f, 6), L(0x000000, 0.3f), 6.0f);
        c->Fill(RoundRect(x - w / 2, y - h / 2, w, h, h / 2), [=](float px, float py) {
            const float round = (py - y) / (h / 2);  // the roll's curve, lit from above
            const float weave = 0.06f * std::sin(px * 1.3f) * std::sin(py * 1.1f);
            const float v = Fractal(px / 7, py / 7, 567 + i, 2);
            Rgba cloth = Mix(Hex(0xB04A9A), Hex(0x3A0C34), Clamp01(0.25f + 0.55f * round * round + 0.35f * round + 0.2f * (v - 0.5f)));
            return L(Scaled(cloth, 1.0f + weave));
        });
        c->Fill(Ellipse(x + w / 2 - h * 0.22f, y, h * 0.2f, h / 2 - 1), L.Mottled(0x9A3A88, 0x5A1A50, 2, 569 + i));
        for (float k : {-0.25f, 0.22f}) c->Fill(Rectangle(x + k * w - 1.5f, y - h / 2, 3, h), L(0xC8A86A));
    }
    return c;
}

// A cedar's boughs reaching in at the top left: flat dark tiers of needles on a grey trunk.
Picture Cedar(bool night) {
    const Light L{night};
    auto c = Sized(420, 216);
    c->Fill(Stroke({-10, 216, 20, 150, 40, 60, 60, -10}, 16, 10), L.Mottled(0x6A5A4A, 0x3A3026, 5, 571));
    const float tiers[][4] = {{120, 30, 140, 22}, {200, 70, 190, 20}, {90, 110, 120, 18}, {260, 14, 160, 16}, {50, 160, 80, 16}};
    Dice dice(573);
    for (int i = 0; i < 5; ++i) {
        const float cx = tiers[i][0], cy = tiers[i][1], rx = tiers[i][2], ry = tiers[i][3];
        c->Fill(Stroke({40, cy + 10, cx, cy + 4, cx + rx * 0.7f, cy}, 4, 1.5f), L(0x4A3A2C));
        for (int k = 0; k < 14; ++k) {
            const float x = cx + dice.In(-rx * 0.8f, rx * 0.8f), y = cy + dice.In(-ry * 0.4f, ry * 0.5f);
            const float w = dice.In(24, 46);
            c->Fill(Blob(x, y, w, w * 0.3f, 0.3f, 575 + i * 20 + k), L.Shaded(y - w * 0.3f, y + w * 0.3f, 0x5A7A44, 0x1E3220, 577 + k));
        }
    }
    return c;
}


// A merchant ship: a curved hull ending in a horse's head, the square sail in purple stripes; its keel's middle at
// the bottom middle of the picture (90, 140).
void ShipShape(Canvas& c, const Light& L, bool mirror) {
    auto P = [&](std::vector<float> xy) {
        if (mirror)
            for (size_t i = 1; i < xy.size(); i += 2) xy[i] = (140 - xy[i]) * 0.28f;
        return xy;
    };
    const Canvas::Paint planks = [=](float x, float y) {
        const float strake = std::fmod(y, 5.0f) < 0.8f ? 0.75f : 1.0f;
        return L(Scaled(Mix(Hex(0x8A5A32), Hex(0x5A3820), Fractal(x / 6, y / 3, 591, 2)), strake));
    };
    c.Fill(Polygon(P({8, 104, 24, 124, 60, 138, 122, 138, 154, 124, 170, 100, 166, 98, 150, 112, 30, 112, 16, 100})), planks);
    // The horse's head at the prow and the curled stern.
    c.Fill(Polygon(P({166, 100, 172, 84, 170, 74, 178, 68, 174, 80, 178, 88, 172, 102})), L(0x6A4226));
    c.Fill(Stroke(P({10, 104, 4, 90, 8, 80, 16, 82}), 3, 1.5f), L(0x6A4226));
    c.Fill(Stroke(P({22, 116, 60, 128, 122, 128, 158, 114}), 1.2f, 1.2f), L(0xE0C080));
    for (float x = 40; x < 150; x += 14) c.Fill(Circle(x, P({0, 120})[1], 2.2f), L(0x2A1A10));
    if (mirror) return;
    c.Fill(Rectangle(88, 14, 4, 100), L(0x4A3420));
    c.Fill(Rectangle(44, 18, 92, 3), L(0x4A3420));
    c.Fill(Polygon({46, 20, 134, 20, 130, 84, 50, 84}), [=](float x, float y) {
        const bool stripe = std::fmod(x - 46, 22.0f) < 11.0f;
        const float belly = std::sin(kPi * Clamp01((x - 46) / 88)) * 0.25f;
        Rgba cloth = stripe ? Hex(0x8A2A7A) : Hex(0xE8DCC8);
        return L(Scaled(cloth, 1.05f - belly - 0.25f * Clamp01((y - 20) / 64)));
    });
    c.Fill(Stroke({46, 84, 90, 108, 134, 84}, 0.6f, 0.6f), L(0x3A2A1A));
}

Picture Ship(bool night) {
    auto c = Sized(180, 140);
    ShipShape(*c, Light{night}, false);
    return c;
}

// The same ship further out, at half the size.
Picture FarShip(bool night) { return Half(*Ship(night)); }

Picture ShipMirror(bool night) {
    Canvas hull(180, 40);
    ShipShape(hull, Light{night}, true);
    auto c = Sized(180, 40);
    const Rgba water = night ? Hex(0x0A1E2A) : Hex(0x2A8A9A);
    c->Fill(Everywhere(), [&](float x, float y) {
        const Rgba p = hull.At(int(x), int(y));
        Rgba out = Mix(p, water, 0.5f);
        out.a = p.a * 0.5f * (1 - y / 40.0f) * (0.75f + 0.25f * std::sin(y * 1.7f));
        return out;
    });
    return c;
}

// Foam running along the foot of the quay, and a long swell out on the bay: white on nothing, fading at the ends.
Picture Foam(bool night) {
    auto c = Sized(256, 24);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float ends = std::sin(kPi * Clamp01(x / 256));
        const float crest = 10 + 4 * std::sin(x / 19.0f) + 3 * (Fractal(x / 12, 0.5f, 593, 3) - 0.5f) * 4;
        const float d = std::fabs(y - crest);
        const float lace = SmoothStep(0.35f, 0.7f, Fractal(x / 4, y / 2, 595, 3));
        const float a = Clamp01(1.2f - d / 5) * (0.55f + 0.45f * lace) * ends;
        return night ? Hex(0x9AAAC0, a * 0.8f) : Hex(0xFFFFFF, a);
    });
    return c;
}
Picture Swell(bool night) {
    auto c = Sized(256, 16);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float ends = std::pow(std::sin(kPi * Clamp01(x / 256)), 2.0f);
        const float line = std::exp(-std::pow((y - 8 - 2 * std::sin(x / 30)) / 2.2f, 2.0f));
        const float broken = SmoothStep(0.4f, 0.7f, Fractal(x / 10, 0.5f, 597, 3));
        return night ? Hex(0x6A7A98, line * ends * broken * 0.7f) : Hex(0xE8F6F8, line * ends * broken * 0.85f);
    });
    return c;
}

}  // namespace

void AddPhoenicia(Painters& t) {
    Pairs(t, kPrefix, {
        {"back.png", Back},
        {"sea.jpg", Sea},
        {"stairs.png", Stairs},
        {"vase.png", Vase},
        {"pot.png", Pot},
        {"cedar.png", Cedar},
        {"cypress.png", [](bool night) { return LoneCypress(night, 36, 130, 20, 581); }},
        {"palm.png", [](bool night) { return LonePalm(night, 200, 280, 100, 236, -14, 583); }},
        {"ship.png", Ship},
        {"ship_mirror.png", ShipMirror},
        {"ship_far.png", FarShip},
        {"ship_far_mirror.png", [](bool night) { return Half(*ShipMirror(night)); }},
        {"foam.png", Foam},
        {"swell.png", Swell},
        {"clouds.png", [](bool night) { return CloudBand(1024, 128, night, 599, 0.4f, 0.2f); }},
    });
}

std::vector<Layer> PhoeniciaLayers() {
    const std::string p = kPrefix;
    return {{p, "sea.jpg", 314, 92},       {p, "back.png", 0, 0},        {p, "swell.png", 460, 250},
            {p, "foam.png", 330, 80},      {p, "clouds.png", 0, 440},    {p, "ship_far.png", 650, 250},
            {p, "ship.png", 510, 160},
            {p, "cedar.png", 0, 384},      {p, "cypress.png", 190, 300}, {p, "stairs.png", 0, 0},
            {p, "vase.png", 0, 0},         {p, "palm.png", 645, 100},     {p, "pot.png", 0, 0}};
}

}  // namespace countrykit
