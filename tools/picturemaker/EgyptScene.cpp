// Egypt: pyramids on the golden plateau by a teal sea, red desert mountains beyond, an obelisk and a temple gate on
// the shore, palms on the beach and the rocks of the near shore with papyrus.
#include "CountryKit.h"

namespace countrykit {

namespace {

const char* const kPrefix = "countries/egypt_";
const float kHorizon = 270;  // screen rows

// The sea fills the screen (the sky is laid over its upper part): teal near the shore, deep blue far out.
Picture Sea(bool night) {
    auto c = Blank();
    c->Fill(Everywhere(), [=](float x, float y) {
        const float depth = Clamp01((y - kHorizon) / (600 - kHorizon));
        const float swell = Fractal(x / 75.0f, y / (1.6f + 6 * depth), 1201, 4);
        Rgba sea = night ? Mix(Hex(0x0C1C34), Hex(0x08202A), depth) : Mix(Hex(0x2A6A96), Hex(0x1E9AA0), std::pow(depth, 0.7f));
        sea = Mix(sea, night ? Hex(0x04101C) : Hex(0x145A7A), 0.35f * SmoothStep(0.38f, 0.68f, swell));
        sea = Mix(sea, night ? Hex(0x2A3A58) : Hex(0xD8F0EE), 0.35f * SmoothStep(0.64f, 0.86f, swell) * (1 - 0.7f * depth));
        const float pathX = night ? 640 : 560;
        const float across = std::fabs(x - pathX) / (24 + 130 * depth);
        sea = Mix(sea, night ? Hex(0xE0E4D0) : Hex(0xFFF6DC),
                  Clamp01(1 - across) * SmoothStep(0.62f, 0.82f, Noise(x / 5, y / 1.5f, 1203)) * (night ? 0.6f : 0.55f));
        return sea;
    });
    return c;
}

// The sky down to the horizon, open below it where the sea shows.
Picture Sky(bool night) {
    auto c = Blank();
    c->Fill(Rectangle(0, 0, 800, kHorizon), [=](float x, float y) {
        const float t = Clamp01(y / kHorizon);
        if (!night) return Mix(Mix(Hex(0x3A78C0), Hex(0xA8CCE0), std::pow(t, 0.8f)), Hex(0xFAE8C0), std::pow(t, 4.0f));
        Rgba sky = Mix(Hex(0x050818), Hex(0x1E2C4E), std::pow(t, 1.6f));
        return t < 0.85f ? Starry(sky, x, y, 1205, 0.0034f) : sky;
    }, 0.01f);
    if (night) {
        c->Fill(Circle(640, 80, 70), [](float x, float y) { return Hex(0xC8D0F0, 0.28f * std::pow(Clamp01(1 - std::hypot(x - 640, y - 80) / 70), 2.0f)); });
        c->Fill(Ring(Circle(640, 80, 15), Circle(647, 75, 13)), Hex(0xFFF8E0));
    }
    return c;
}

// A pyramid with its sunlit and shaded faces and courses of stone, apex at (x, top), base on row `base`.
void Pyramid(Canvas& c, const Light& L, float x, float top, float base, float halfWidth, float lightSide, int seed) {
    const float split = x + halfWidth * 0.25f;  // where the two visible faces meet at the base
    const Canvas::Paint courses = [=](float px, float py) {
        const bool course = std::fmod(py, 3.0f) < 0.7f;
        const float v = Fractal(px / 6, py / 4, seed, 3);
        return Rgba{course ? 0.9f : 1.0f, 0, v, 1};
    };
    auto face = [&](std::vector<float> xy, std::uint32_t colour) {
        c.Fill(Polygon(xy), [=](float px, float py) {
            const Rgba k = courses(px, py);
            return L(Scaled(Hex(colour), k.r * (0.9f + 0.2f * k.b)));
        });
    };
    face({x, top, x - halfWidth, base, split, base}, lightSide > 0 ? 0xE8C890 : 0xA8844E);
    face({x, top, split, base, x + halfWidth, base}, lightSide > 0 ? 0xA8844E : 0xE8C890);
    c.Fill(Polygon({x, top, x - 4, top + 8, x + 3, top + 8}), L(0xF6E8C4));  // the polished cap
}

// The mountains and the plateau: red desert ranges far off, the pyramids on their golden rise at the left; the sea
// is open to the right.
Picture Mountains(bool night) {
    const Light L{night};
    auto c = Blank();
    // Far ranges along the horizon on the right, pink-red with haze.
    c->Fill({[=](float x, float y) { return Ridge(x, kHorizon - 60, kHorizon - 8, 70, 1211) + 40 * SmoothStep(700, 420, x) - y; },
             380, kHorizon - 70, 800, kHorizon + 1},
            [=](float x, float y) {
                const float v = Fractal(x / 16, y / 10, 1213, 4);
                return Mix(L(0xC88A70), L(0xD8B0A0), Clamp01(0.3f + 0.5f * v - 0.3f * (x - 400) / 400));
            }, 1.2f);
    // The plateau rising from the sea on the left.
    // Its shore bulges out into the sea in one smooth curve.
    std::vector<float> edge, plateau = {0, 440, 0, 250, 120, 246, 260, 252};
    for (int k = 0; k <= 24; ++k) {
        const float t = k / 24.0f;
        edge.push_back(380 + 160 * std::sin(kPi * t) - 80 * t);
        edge.push_back(266 + 166 * t);
    }
    plateau.insert(plateau.end(), edge.begin(), edge.end());
    c->Fill(Polygon(plateau), [=](float x, float y) {
        const float v = Fractal(x / 30, y / 8, 1215, 4);
        const float dune = 0.5f + 0.5f * std::sin(x / 40 + y / 9 + 3 * Fractal(x / 80, y / 30, 1217, 2));
        return Mix(Mix(L(0xE8C488), L(0xC89A5A), v), L(0xB07A40), 0.3f * dune * SmoothStep(260, 400, y));
    });
    // The wet sand and a thin line of foam where the plateau meets the sea.
    c->Fill(Stroke(edge, 3.0f, 4.0f), L(0xC8A674), 2.5f);
    c->Fill(Stroke(Placed(edge, 1.0f, 2.5f, 1.5f), 1.2f, 1.8f), [=](float x, float y) {
        const float lace = SmoothStep(0.4f, 0.65f, Fractal(x / 4, y / 3, 1225, 3));
        return night ? Hex(0x7A86A0, 0.6f * lace) : Hex(0xFFFFFF, 0.75f * lace);
    }, 2.0f);
    Pyramid(*c, L, 130, 96, 252, 120, 1, 1219);
    Pyramid(*c, L, 300, 140, 258, 92, 1, 1221);
    Pyramid(*c, L, 400, 206, 270, 50, 1, 1223);
    // The pyramids' shadows on the sand.
    c->Fill(Polygon({130 + 30, 252, 250, 252, 330, 262, 190, 262}), L(0x6A4A2A, 0.35f), 3.0f);
    return c;
}

// The obelisk, the temple gate and the sphinx on the near part of the shore, the beach below.
Picture Shore(bool night) {
    const Light L{night};
    auto c = Blank();
    // The beach curving round the bay.
    const std::vector<float> beach = {0, 600, 0, 420, 200, 432, 380, 440, 520, 470, 620, 520, 700, 560, 760, 600};
    c->Fill(Polygon(beach), [=](float x, float y) {
        const float v = Fractal(x / 20, y / 6, 1231, 4);
        const float wet = SmoothStep(30, 0, std::fabs(y - (440 + (x - 380) * 0.35f)) + (x < 380 ? 60 : 0));
        return Mix(Mix(L(0xF0D6A0), L(0xD0AE74), v), L(0xA88A60), 0.5f * wet);
    });
    // The temple gate: two sloping towers with a lintel between, painted bands, a dark doorway.
    const float gx = 170, base = 430;
    for (float side : {-1.0f, 1.0f}) {
        const float inner = gx + side * 22, outer = gx + side * 86;
        c->Fill(Polygon({inner, base, inner, base - 120, outer - side * 12, base - 112, outer, base}), [=](float px, float py) {
            const bool course = std::fmod(py, 8.0f) < 0.8f;
            const float v = Fractal(px / 5, py / 5, 1233, 3);
            return L(Scaled(Mix(Hex(0xF0D8A8), Hex(0xC8A46C), Clamp01(0.3f + 0.5f * v + 0.3f * (side > 0 ? 1.0f : 0.0f))), course ? 0.86f : 1.0f));
        });
        c->Fill(Rectangle(std::min(inner, outer - side * 10), base - 104, std::fabs(outer - inner) - 10, 6), L(0x2A5A8A));
        c->Fill(Rectangle(std::min(inner, outer - side * 10), base - 98, std::fabs(outer - inner) - 10, 3), L(0xC04A2A));
    }
    c->Fill(Rectangle(gx - 24, base - 96, 48, 96), L(0xE0C490));
    c->Fill(Rectangle(gx - 30, base - 104, 60, 10), L(0xF0DCB0));
    c->Fill(Rectangle(gx - 14, base - 76, 28, 76), [=](float, float py) {
        // By night a lamp burns inside: the doorway glows, brightest at the floor.
        return night ? Mix(Hex(0x6A3A1A), Hex(0xF0A850), SmoothStep(base - 76, base, py)) : L(0x2A1C12);
    });
    // The obelisk on the right of the gate, its tip gilded.
    c->Fill(Polygon({300, base + 2, 304, base - 170, 316, base - 170, 320, base + 2}), [=](float px, float py) {
        const float glyph = (std::fmod(py, 12.0f) < 3 && std::fabs(px - 310) < 4) ? 0.8f : 1.0f;
        return L(Scaled(Mix(Hex(0xE8B890), Hex(0xB07A58), Clamp01((px - 300) / 20)), glyph));
    });
    c->Fill(Polygon({304, base - 170, 310, base - 184, 316, base - 170}), L(0xF8D060));
    return c;
}

// The rocks of the near shore at the corners, papyrus at their feet.
Picture NearRocks(bool night) {
    const Light L{night};
    auto c = Blank();
    auto rockFill = [&](const std::vector<float>& xy, int seed) {
        c->Fill(Polygon(xy), [=](float x, float y) {
            const float v = Fractal(x / 9, y / 6, seed, 4);
            const float strata = 0.5f + 0.5f * std::sin(y * 0.35f + Fractal(x / 30, y / 30, seed + 1, 2) * 4);
            return L(Scaled(Mix(Hex(0xD0946A), Hex(0x7A4A34), Clamp01(0.3f + 0.45f * v + 0.2f * strata)), 0.8f + 0.3f * Clamp01(1 - (y - 440) / 160)));
        });
    };
    rockFill({0, 600, 0, 470, 40, 452, 90, 466, 130, 500, 170, 530, 200, 600}, 1241);
    rockFill({800, 600, 800, 420, 770, 428, 740, 470, 700, 520, 660, 560, 640, 600}, 1243);
    Dice dice(1245);
    for (int i = 0; i < 46; ++i) {
        const bool left = i < 26;
        const float x = left ? dice.In(120, 260) : dice.In(560, 680), foot = 600 + dice.In(0, 6), h = dice.In(50, 120);
        const float lean = dice.In(-14, 14);
        c->Fill(Stroke({x, foot, x + lean * 0.5f, foot - h * 0.6f, x + lean, foot - h}, 1.4f, 0.8f), L(0x4A7A34));
        // The papyrus head: a spray of fine threads.
        for (int k = 0; k < 9; ++k) {
            const float a = -kPi / 2 + (k - 4) * 0.22f + lean * 0.01f;
            c->Fill(Stroke({x + lean, foot - h, x + lean + std::cos(a) * 14, foot - h + std::sin(a) * 12 + 4}, 0.7f, 0.3f), L(0x7AA048));
        }
    }
    return c;
}

// The sea's foam breaking on the beach: a lacy white line fading at its ends.
Picture Surf(bool night) {
    auto c = Sized(256, 32);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float ends = std::sin(kPi * Clamp01(x / 256));
        const float crest = 14 + 5 * std::sin(x / 23.0f) + 6 * (Fractal(x / 14, 0.5f, 1255, 3) - 0.5f);
        const float below = y - crest;
        const float lace = SmoothStep(0.35f, 0.7f, Fractal(x / 4, y / 2, 1257, 3));
        const float a = (below < 0 ? Clamp01(1 + below / 2.5f) : Clamp01(1 - below / 10) * (0.4f + 0.6f * lace)) * ends;
        return night ? Hex(0x8A9AB8, a * 0.75f) : Hex(0xFFFFFF, a * 0.95f);
    });
    return c;
}

// Low mist drifting in front of the mountains: a long soft band.
Picture Mist(bool night) {
    auto c = Sized(1024, 64);
    c->Fill(Everywhere(), [=](float x, float y) {
        const float t = y / 64.0f;
        const float shape = std::sin(kPi * t) * std::sin(kPi * t);
        const float n = TileFractal(x, y * 3, 1024, 5, 1259, 4);
        const float a = SmoothStep(0.4f, 0.7f, n) * shape;
        return night ? Hex(0x5A6480, a * 0.55f) : Hex(0xFFF4E4, a * 0.6f);
    });
    return c;
}

}  // namespace

void AddEgypt(Painters& t) {
    Pairs(t, kPrefix, {
        {"sea.jpg", Sea},
        {"sky.png", Sky},
        {"mountains.png", Mountains},
        {"shore.png", Shore},
        {"rocks.png", NearRocks},
        // The beach's date palm and the great palm at the right edge.
        {"palm.png", [](bool night) { return LonePalm(night, 180, 240, 90, 200, 12, 1251); }},
        {"great_palm.png", [](bool night) { return LonePalm(night, 260, 420, 150, 380, -40, 1253); }},
        {"surf.png", Surf},
        {"mist.png", Mist},
        {"clouds.png", [](bool night) { return CloudBand(1024, 128, night, 1261, 0.32f, 0.22f); }},
    });
}

std::vector<Layer> EgyptLayers() {
    const std::string p = kPrefix;
    return {{p, "sea.jpg", 0, 0},        {p, "sky.png", 0, 0},       {p, "clouds.png", 0, 420},
            {p, "mountains.png", 0, 0},  {p, "surf.png", 400, 140},  {p, "mist.png", 0, 300},
            {p, "shore.png", 0, 0},      {p, "palm.png", 360, 150},  {p, "rocks.png", 0, 0},
            {p, "great_palm.png", 590, 0}};
}

}  // namespace countrykit
