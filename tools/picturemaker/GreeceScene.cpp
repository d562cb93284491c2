// Greece: the wine-dark sea seen from a marble terrace, islands on the horizon, a white temple on the headland,
// sailing boats, olives, and the Milky Way over the sea at night.
#include "CountryKit.h"

namespace countrykit {

namespace {

const char* const kPrefix = "countries/greece_";
const float kHorizon = 200;  // screen rows: game y 400, inside the band the rain darkens

Picture Sky(bool night) {
    auto c = Blank();
    c->Fill(Everywhere(), [=](float x, float y) {
        const float t = Clamp01(y / kHorizon);
        if (!night) {
            Rgba sky = Mix(Mix(Hex(0x1648A8), Hex(0x6AA4DC), std::pow(t, 0.85f)), Hex(0xE8EEEA), std::pow(t, 7.0f));
            // High thin streaks of cloud.
            const float streak = Fractal(x / 160, y / 9, 901, 4);
            return Mix(sky, Hex(0xFFFFFF), 0.35f * SmoothStep(0.55f, 0.8f, streak) * (1 - t));
        }
        Rgba sky = Mix(Hex(0x0A0820), Hex(0x2A2C58), std::pow(t, 1.4f));
        // The Milky Way: a pale dusty band across the sky, dark lanes in it, stars thick along it.
        const float along = (y - 40 - x * 0.28f) / 70;
        const float band = std::exp(-along * along);
        const float dust = Fractal(x / 26, y / 26, 903, 5);
        sky = Mix(sky, Hex(0x8A88B0), band * 0.45f * SmoothStep(0.35f, 0.75f, dust));
        sky = Mix(sky, Hex(0x0A0820), band * 0.3f * SmoothStep(0.55f, 0.7f, Fractal(x / 12, y / 8, 905, 3)));
        return t < 0.95f ? Starry(sky, x, y, 907, 0.0025f + 0.004f * band) : sky;
    });
    return c;
}

// The sea below the horizon: deep blue far out, glittering where the sun or the moon stands over it.
Rgba SeaAt(bool night, float x, float y) {
    const float depth = Clamp01((y - kHorizon) / (600 - kHorizon));
    const float swell = Fractal(x / 70.0f, y / (1.5f + 7 * depth), 911, 4);
    Rgba sea = night ? Mix(Hex(0x14183A), Hex(0x0A0E24), depth) : Mix(Hex(0x2C5C9C), Hex(0x1A3A7A), std::sqrt(depth));
    sea = Mix(sea, night ? Hex(0x060818) : Hex(0x10285A), 0.4f * SmoothStep(0.4f, 0.7f, swell));
    sea = Mix(sea, night ? Hex(0x3A3C66) : Hex(0xB8D4EC), 0.35f * SmoothStep(0.64f, 0.85f, swell) * (1 - depth));
    const float pathX = night ? 250 : 420;
    const float across = std::fabs(x - pathX) / (20 + 160 * depth);
    sea = Mix(sea, night ? Hex(0xD8D8E8) : Hex(0xFFFCE8),
              Clamp01(1 - across) * SmoothStep(0.6f, 0.82f, Noise(x / 4.5f, y / 1.4f, 913)) * (night ? 0.45f : 0.7f));
    return sea;
}

// A column drum's marble: fluted, lit from the left.
Canvas::Paint Marble(const Light& L, float left, float width, int seed) {
    return [=](float x, float y) {
        const float across = Clamp01((x - left) / width);
        const float flute = 0.9f + 0.1f * std::cos(2 * kPi * across * 5);
        const float v = Fractal(x / 5, y / 9, seed, 3);
        return L(Scaled(Mix(Hex(0xFBF6EA), Hex(0xBEB4A0), Clamp01(across * 0.9f + 0.2f * (v - 0.5f))), flute));
    };
}

// A boulder of hard rock: an irregular outline and flat faces, lit from the upper left.
void Rock(Canvas& c, const Light& L, float x, float y, float w, float h, int seed) {
    Dice dice(seed);
    std::vector<float> outline;
    const int corners = 11;
    for (int k = 0; k < corners; ++k) {
        const float a = 2 * kPi * k / corners, r = dice.In(0.78f, 1.05f);
        outline.push_back(x + std::cos(a) * w * r);
        outline.push_back(y + std::sin(a) * h * r * (std::sin(a) > 0 ? 0.6f : 1.0f));
    }
    float faces[7];
    for (float& f : faces) f = dice.In(0.55f, 1.1f);
    c.Fill(Polygon(outline), [=](float px, float py) {
        const float a = std::atan2((py - y - h * 0.3f) / h, (px - x) / w);
        const float face = faces[int((a + kPi) / (2 * kPi) * 6.999f)];
        const float lit = Clamp01(0.6f - (px - x) / w * 0.4f - (py - y) / h * 0.5f);
        const float v = Fractal(px / 5, py / 4, seed, 3);
        return L(Scaled(Mix(Hex(0x4A3C30), Hex(0xC8A47A), lit), face * (0.85f + 0.3f * v)));
    });
}

// The sea, the islands, the headland with its temple and the marble terrace before us; open above the horizon.
Picture Back(bool night) {
    const Light L{night};
    auto c = Blank();
    c->Fill(Rectangle(0, kHorizon, 800, 600 - kHorizon), [=](float x, float y) { return SeaAt(night, x, y); }, 0.01f);
    // Islands far out, violet with distance.
    const float islands[][3] = {{110, 150, 14}, {300, 70, 8}, {520, 110, 11}};
    for (int i = 0; i < 3; ++i) {
        const float cx = islands[i][0], w = islands[i][1], h = islands[i][2];
        c->Fill({[=](float x, float y) {
                     const float t = (x - cx) / w;
                     const float top = kHorizon - h * (1 - t * t) * (0.8f + 0.4f * Fractal(x / 14, 0.5f, 915 + i, 3));
                     return std::max(top - y, std::max(y - kHorizon - 1, std::fabs(t) - 1.0f) * 10);
                 },
                 cx - w, kHorizon - h * 1.3f, cx + w, kHorizon + 1},
                L(i == 1 ? 0x9A94B8 : 0x8A86AA), 1.2f);
    }
    // The headland on the right: cliffs of ochre rock falling into the sea, scrub on its top, surf at its foot.
    const std::vector<float> cape = {462, 304, 492, 284, 520, 262, 560, 234, 600, 222, 680, 214, 760, 212, 800, 214,
                                     800, 318, 740, 312, 660, 308, 560, 306};
    c->Fill(Polygon(cape), [=](float x, float y) {
        const float v = Fractal(x / 10, y / 6, 917, 4);
        const float crack = SmoothStep(0.58f, 0.66f, Fractal(x / 3, y / 30, 919, 3));
        const float strata = 0.5f + 0.5f * std::sin(y * 0.7f + Fractal(x / 25, y / 25, 920, 2) * 5);
        const float top = 226 + 10 * Fractal(x / 30, 0.4f, 918, 3);
        Rgba rock = Mix(L(0xEAC690), L(0xA0704A), Clamp01(0.2f + 0.45f * v + 0.15f * strata));
        rock = Scaled(rock, (1 - 0.35f * crack) * (0.8f + 0.3f * Clamp01((x - 470) / 330)));
        rock = Scaled(rock, 1 - 0.3f * SmoothStep(280, 316, y));  // the shadowed foot
        return Mix(Mix(L(0x7A8A4A), L(0x4E6A34), v), rock, SmoothStep(top - 4, top + 6, y));
    });
    Dice dice(921);
    for (int i = 0; i < 30; ++i) {
        const float x = dice.In(540, 800), y = dice.In(214, 236);
        Foliage(*c, L, x, y, dice.In(6, 12), dice.In(3, 6), 0x3E5A2E, 0x7E9452, 923 + i, 4);
    }
    // Surf breaking at the cliff's foot.
    c->Fill(Stroke({466, 306, 560, 310, 660, 312, 740, 316, 800, 320}, 2.5f, 3.5f), [=](float x, float y) {
        const float lace = SmoothStep(0.4f, 0.7f, Fractal(x / 5, y / 2, 926, 3));
        return night ? Hex(0x6A6E98, 0.7f * lace) : Hex(0xFFFFFF, 0.85f * lace);
    }, 2.0f);
    // Rocks of the near shore in the lower right, the sea breaking white round them.
    const float rocks[][4] = {{720, 560, 110, 70}, {610, 585, 70, 34}, {790, 470, 60, 50}, {548, 520, 26, 12}};
    for (int i = 0; i < 4; ++i) {
        const float x = rocks[i][0], y = rocks[i][1], w = rocks[i][2], h = rocks[i][3];
        c->Fill(Ellipse(x, y + h * 0.35f, w * 1.1f, h * 0.35f), [=](float px, float py) {
            return night ? Hex(0x7A7EA8, 0.6f * SmoothStep(0.4f, 0.7f, Fractal(px / 4, py / 2, 943 + i, 3)))
                         : Hex(0xFFFFFF, 0.8f * SmoothStep(0.4f, 0.7f, Fractal(px / 4, py / 2, 943 + i, 3)));
        }, 3.0f);
        Rock(*c, L, x, y, w, h, 945 + i);
    }
    // The temple on the height: three steps, six columns across the front, the pediment.
    const float tx = 600, tw = 168, base = 214;
    for (int k = 0; k < 3; ++k) c->Fill(Rectangle(tx - 6 + k * 3, base - 6 - k * 5, tw + 12 - k * 6, 5), L.Shaded(base - 20, base, 0xF4EEDC, 0xB8AE96, 925));
    const float colTop = base - 80, colBottom = base - 21;
    // The shade inside the colonnade; at night the lamps of the shrine glow in it.
    c->Fill(Rectangle(tx + 2, colTop, tw - 4, colBottom - colTop), [=](float x, float y) {
        const float glow = night ? std::exp(-std::hypot((x - tx - tw / 2) / 1.6f, y - colBottom + 14) / 26) : 0.0f;
        return Mix(L(0x6A6050), Hex(kLamp), 0.85f * glow);
    });
    for (int i = 0; i < 6; ++i) {
        const float x = tx + 6 + i * (tw - 22) / 5.0f;
        c->Fill(Polygon({x, colBottom, x + 1, colTop, x + 9, colTop, x + 10, colBottom}), Marble(L, x, 10, 927 + i));
        c->Fill(Rectangle(x - 2, colTop - 3, 14, 3), L(0xF0EADA));
    }
    c->Fill(Rectangle(tx - 2, colTop - 16, tw + 4, 13), L.Shaded(colTop - 16, colTop - 3, 0xF8F2E4, 0xC8BEA8, 929));
    for (float x = tx + 4; x < tx + tw - 4; x += 14) c->Fill(Rectangle(x, colTop - 12, 4, 8), L(0x8A8270));  // triglyphs
    c->Fill(Polygon({tx - 6, colTop - 16, tx + tw / 2, colTop - 40, tx + tw + 6, colTop - 16}), L(0xF4EEDE));
    c->Fill(Polygon({tx + 8, colTop - 18, tx + tw / 2, colTop - 34, tx + tw - 8, colTop - 18}), L(0xC8BEA8));
    // The terrace before us: marble paving, its balustrade edge, the steps down on the left.
    const Canvas::Paint paving = [=](float x, float y) {
        const float row = std::floor((y - 470) / 22);
        const bool joint = std::fmod(y - 470, 22.0f) < 1.0f || std::fmod(x + row * 31, 62.0f) < 1.0f;
        const float v = Fractal(x / 7, y / 7, 931, 3);
        return L(Scaled(Mix(Hex(0xEAE0CC), Hex(0xB8AC94), v), (joint ? 0.78f : 1.0f) * (0.8f + 0.2f * Clamp01((y - 470) / 130))));
    };
    c->Fill(Polygon({0, 600, 0, 470, 470, 470, 520, 600}), paving);
    c->Fill(Rectangle(0, 452, 480, 20), L.Shaded(452, 472, 0xF2EADA, 0xA89C86, 933));
    for (float x = 8; x < 470; x += 22) c->Fill(RoundRect(x, 436, 10, 18, 4), Marble(L, x, 10, 935));
    c->Fill(Rectangle(0, 432, 480, 6), L(0xF6F0E2));
    // Two standing columns and a fallen drum on the terrace.
    for (float x : {40.0f, 150.0f}) {
        c->Fill(Rectangle(x - 4, 244, 44, 10), L(0xF0EADA));
        c->Fill(Polygon({x, 560, x + 2, 254, x + 34, 254, x + 36, 560}), Marble(L, x, 36, 937));
        c->Fill(Rectangle(x - 6, 556, 48, 12), L.Shaded(556, 568, 0xEEE6D4, 0xA89C86, 939));
        // A bronze fire bowl on its top.
        c->Fill(Polygon({x + 2, 236, x + 34, 236, x + 26, 244, x + 10, 244}), [=](float px, float) {
            return Mix(L(0xD89A48), L(0x6A4018), Clamp01((px - x) / 36));
        });
        c->Fill(Rectangle(x + 1, 234, 34, 3), L(0xF0C070));
        if (night) c->Fill(Ellipse(x + 18, 235, 15, 2.5f), Hex(0xFFB040));
    }
    c->Fill(Ellipse(300, 560, 46, 20), L.Shaded(540, 580, 0xF0E8D8, 0xA09682, 941));
    c->Fill(Ellipse(346, 560, 8, 20), L(0xD8CEB8));
    return c;
}

// A fishing boat under a white sail, centred in its picture.
Picture Boat(bool night) {
    const Light L{night};
    auto c = Sized(120, 110);
    c->Fill(Polygon({8, 80, 20, 94, 96, 94, 112, 78, 104, 80, 16, 82}), L.Mottled(0x3A5A8A, 0x22385A, 3, 951));
    c->Fill(Stroke({10, 82, 110, 80}, 1.2f, 1.2f), L(0xE8D8B0));
    c->Fill(Polygon({20, 94, 96, 94, 92, 98, 26, 98}), L(0x1E2A3A));
    c->Fill(Rectangle(57, 10, 3, 72), L(0x5A4030));
    c->Fill(Polygon({60, 12, 98, 74, 60, 76}), [=](float x, float y) { return L(Mix(Hex(0xFFFCF4), Hex(0xCFC8B8), Clamp01((x - 60) / 40 + (y - 12) / 200))); });
    c->Fill(Polygon({56, 18, 56, 74, 26, 72}), [=](float x, float) { return L(Mix(Hex(0xD8D0C0), Hex(0xF4EEE0), Clamp01((x - 26) / 30))); });
    c->Fill(Circle(86, 74, 4), L(0x8A4A2A));  // the fisherman
    c->Fill(Rectangle(83, 76, 6, 6), L(0xE8E0D0));
    return c;
}

// The olive on the terrace, silver-green, its foot the bottom middle.
Picture TerraceOlive(bool night) {
    const Light L{night};
    auto c = Sized(220, 200);
    c->Fill(Stroke({110, 200, 100, 150, 118, 110, 108, 80}, 9, 5), L.Mottled(0x6A5A48, 0x3A3026, 3, 961));
    c->Fill(Stroke({112, 120, 70, 90}, 5, 2.5f), L(0x5A4A3A));
    c->Fill(Stroke({114, 112, 160, 84}, 5, 2.5f), L(0x5A4A3A));
    Foliage(*c, L, 110, 66, 100, 56, 0x4E5A3A, 0xA6B08A, 963, 34);
    return c;
}

}  // namespace

void AddGreece(Painters& t) {
    Pairs(t, kPrefix, {
        {"sky.jpg", Sky},
        {"back.png", Back},
        {"boat.png", Boat},
        {"boat_far.png", [](bool night) { return Half(*Boat(night)); }},
        {"olive.png", TerraceOlive},
        {"cypress.png", [](bool night) { return LoneCypress(night, 30, 110, 18, 965); }},
        {"clouds.png", [](bool night) { return CloudBand(1024, 128, night, 967, 0.35f, 0.25f); }},
    });
}

std::vector<Layer> GreeceLayers() {
    const std::string p = kPrefix;
    return {{p, "sky.jpg", 0, 0},          {p, "clouds.png", 0, 420},    {p, "back.png", 0, 0},
            {p, "boat_far.png", 170, 372}, {p, "boat.png", 300, 250},    {p, "cypress.png", 775, 386},
            {p, "olive.png", 270, 40}};
}

}  // namespace countrykit
