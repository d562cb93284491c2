// Carthage: a warm dry land under the twin-peaked mountain, the amphitheatre among flat-roofed houses and palms,
// a slope of flowers before us and a great painted vase on its plinth.
#include "CountryKit.h"

namespace countrykit {

namespace {

const char* const kPrefix = "countries/carthage_";
const float kHorizon = 300;  // screen rows

Picture Sky(bool night) {
    auto c = Blank();
    c->Fill(Everywhere(), [=](float x, float y) {
        const float t = Clamp01(y / kHorizon);
        if (!night) {
            Rgba sky = Mix(Mix(Hex(0x2A64B0), Hex(0x86B6DA), std::pow(t, 0.9f)), Hex(0xF4DCAE), std::pow(t, 3.5f));
            return Mix(sky, Hex(0xF0D8B0), 0.15f * SmoothStep(0.5f, 0.8f, Fractal(x / 200, y / 40, 1101, 3)) * t);
        }
        Rgba sky = Mix(Hex(0x0A0A1C), Hex(0x3A2E4A), std::pow(t, 1.8f));
        if (t < 0.8f) sky = Starry(sky, x, y, 1103, 0.0032f);
        // A large moon low over the mountain, warm with the dust of the land.
        const float d = std::hypot(x - 560, y - 170);
        sky = Mix(sky, Hex(0x8A6A5A), 0.4f * std::exp(-d / 80));
        return sky;
    });
    if (night) {
        c->Fill(Circle(560, 170, 28), [](float x, float y) {
            return Mix(Hex(0xFFE8C0), Hex(0xD8B890), SmoothStep(0.45f, 0.7f, Fractal(x / 7, y / 7, 1105, 3)));
        });
    }
    return c;
}

// The twin-peaked mountain across the plain, red-brown and bare; the plain of fields and olive groves before it.
Picture Mountains(bool night) {
    const Light L{night};
    auto c = Blank();
    auto ridge = [](float x) {
        const float peaks = 150 * std::exp(-std::pow((x - 470) / 60, 2.0f)) + 138 * std::exp(-std::pow((x - 590) / 55, 2.0f)) +
                            60 * std::exp(-std::pow((x - 300) / 140, 2.0f)) + 40 * std::exp(-std::pow((x - 720) / 90, 2.0f));
        return kHorizon - 12 - peaks - 14 * (Fractal(x / 18, 0.5f, 1111, 4) - 0.5f);
    };
    c->Fill({[=](float x, float y) { return ridge(x) - y; }, 0, 0, 800, kHorizon + 2}, [=](float x, float y) {
        const float v = Fractal(x / 14, y / 10, 1113, 4);
        const float gully = SmoothStep(0.5f, 0.7f, Fractal(x / 8, y / 40, 1115, 3));
        const float haze = Clamp01((y - ridge(x)) / 160);
        Rgba rock = Mix(L(0xC0845A), L(0x7A4A34), Clamp01(0.3f + 0.5f * v + 0.3f * gully));
        rock = Scaled(rock, 0.8f + 0.4f * Clamp01(0.5f - (x - 530) / 300));  // the sun from the left
        return Mix(rock, L(0xC8A488), 0.35f * haze + 0.15f);
    }, 1.5f);
    // The plain: fields in strips, olive groves in rows.
    c->Fill(Rectangle(0, kHorizon, 800, 120), [=](float x, float y) {
        const float strip = Fractal(x / 70 + y / 30, y / 6, 1117, 2);
        const Rgba field = Mix(Mix(L(0xD8B878), L(0xB89858), strip), L(0x9A8A4A), SmoothStep(0.55f, 0.7f, strip));
        return Mix(field, L(0xA88858), Clamp01((y - kHorizon) / 120) * 0.4f);
    });
    Dice dice(1119);
    for (int row = 0; row < 9; ++row) {
        const float y = kHorizon + 6 + row * row * 1.4f + row * 4;
        for (float x = dice.In(0, 20); x < 800; x += 12 + row * 3 + dice.In(0, 6)) {
            if (Fractal(x / 90, row * 0.7f, 1121, 2) < 0.45f) continue;
            const float r = 2.2f + row * 0.5f;
            c->Fill(Ellipse(x + 1, y + r * 0.6f, r * 1.2f, r * 0.4f), L(0x5A4A2A, 0.35f), 2.0f);
            c->Fill(Blob(x, y, r * 1.2f, r, 0.3f, 1123 + row * 97 + int(x)), L(dice.Next() < 0.5f ? 0x6A7A44 : 0x586A3A));
        }
    }
    return c;
}

// The amphitheatre in the middle of the town: an oval of arcaded tiers, the flat-roofed houses about it, palms.
Picture Stadium(bool night) {
    const Light L{night};
    auto c = Blank();
    Dice dice(1131);
    // Houses behind and beside the arena.
    for (int i = 0; i < 46; ++i) {
        const float x = dice.In(-10, 800), base = dice.In(400, 430), w = dice.In(18, 36), h = dice.In(14, 26);
        if (x > 230 && x < 600 && base < 425) continue;
        const std::uint32_t wall = dice.Next() < 0.5f ? 0xE8D4B0 : 0xD6B48A;
        c->Fill(Rectangle(x + w, base - h + 3, 6, h - 3), L(Scaled(Hex(wall), 0.65f)));
        c->Fill(Rectangle(x, base - h, w, h), L.Mottled(wall, 0xC8A47C, 5, 1133 + i));
        c->Fill(Rectangle(x - 1, base - h - 2, w + 7, 3), L(Scaled(Hex(wall), 0.85f)));
        const bool lit = night && dice.Next() < 0.45f;
        c->Fill(Rectangle(x + w * 0.3f, base - h * 0.6f, 4, 5), lit ? Hex(kLamp) : L(0x3A2A1E));
    }
    // The arena: an outer wall of three tiers of arches, the far side of the tiers seen over it.
    const float cx = 415, cy = 395, rx = 190, ry = 46, wallH = 58;
    c->Fill(Ellipse(cx, cy - wallH + 6, rx - 8, ry - 10), L.Shaded(cy - wallH - 40, cy - wallH + 40, 0xC8A078, 0x8A6A4A, 1135));
    c->Fill(Ellipse(cx, cy - wallH + 12, rx - 70, ry - 26), L.Mottled(0xE0C490, 0xC8A878, 8, 1137));  // the sand
    // The front of the outer wall: the lower half of the oval, raised by its height.
    const Shape front{[=](float x, float y) {
                          const float t = (x - cx) / rx;
                          if (std::fabs(t) >= 1) return 10.0f;
                          const float curve = ry * std::sqrt(1 - t * t);
                          const float bottom = cy + curve, top = bottom - wallH;
                          return std::max(top - y, y - bottom);
                      },
                      cx - rx, cy - wallH, cx + rx, cy + ry};
    c->Fill(front, [=](float x, float y) {
        const float t = (x - cx) / rx;
        const float curve = ry * std::sqrt(std::max(0.0f, 1 - t * t));
        const float up = cy + curve - y;                 // height above the wall's foot
        const float along = std::asin(Clamp01(std::fabs(t)) * 0.999f) * (t < 0 ? -1 : 1);
        const float arch = std::fmod(along * 26 + 100, 1.0f);  // place within an arch's bay
        const int tier = int(up / (wallH / 3));
        const float inTier = std::fmod(up, wallH / 3) / (wallH / 3);
        const bool opening = tier < 3 && arch > 0.25f && arch < 0.75f &&
                             inTier < 0.72f - 0.25f * std::pow(std::fabs(arch - 0.5f) * 4, 2.0f) && inTier > 0.08f;
        const float v = Fractal(x / 5, y / 5, 1139, 3);
        Rgba stone = Mix(L(0xE6C89A), L(0xA88058), Clamp01(0.2f + 0.4f * v + 0.45f * Clamp01(t)));
        if (std::fmod(up, wallH / 3) < 1.2f) stone = Scaled(stone, 0.75f);
        return opening ? L(Mix(Hex(0x3A2418), Hex(0x6A4A34), inTier)) : stone;
    });
    // Palms in the town.
    Palm(*c, L, 180, 430, 120, -10, 1141);
    Palm(*c, L, 212, 432, 96, 12, 1143);
    Palm(*c, L, 650, 432, 130, 8, 1145);
    return c;
}

// The slope before us: dry grass, flowering oleanders and poppies, a low wall of stones.
Picture Flowers(bool night) {
    const Light L{night};
    auto c = Blank();
    const std::vector<float> slope = {0, 600, 0, 440, 140, 428, 300, 444, 460, 452, 620, 440, 800, 430, 800, 600};
    c->Fill(Polygon(slope), [=](float x, float y) {
        const float v = Fractal(x / 24, y / 8, 1151, 4);
        return Mix(Mix(L(0xC8B070), L(0x8A8A44), v), L(0x5A5A2E), Clamp01((y - 440) / 180));
    });
    // The low wall along the slope's brow.
    Dice dice(1153);
    for (float x = -6; x < 806; x += dice.In(14, 22)) {
        const float y = 440 + 8 * std::sin(x / 120) + dice.In(-2, 2);
        c->Fill(Blob(x, y, dice.In(8, 12), dice.In(5, 7), 0.15f, 1155 + int(x)), L.Shaded(y - 6, y + 6, 0xD8C4A0, 0x8A7A5E, 1157));
    }
    // Oleanders in bloom.
    const float bushes[][3] = {{70, 470, 60}, {250, 490, 44}, {560, 480, 52}, {760, 466, 50}};
    for (int i = 0; i < 4; ++i) {
        const float x = bushes[i][0], y = bushes[i][1], r = bushes[i][2];
        Foliage(*c, L, x, y, r, r * 0.7f, 0x2A4A28, 0x5E8A48, 1161 + i * 5, 18);
        for (int k = 0; k < 40; ++k) {
            const float a = dice.In(0, 2 * kPi), d = std::sqrt(dice.Next()) * 0.9f;
            c->Fill(Circle(x + std::cos(a) * r * d, y + std::sin(a) * r * 0.7f * d - 4, dice.In(2.2f, 3.6f)),
                    L(dice.Next() < 0.6f ? 0xE8509A : 0xF8A0C8));
        }
    }
    // Grass and poppies along the bottom.
    for (int i = 0; i < 700; ++i) {
        const float x = dice.In(-10, 810), foot = 604, h = dice.In(14, 44) * (0.5f + 0.5f * Noise(x / 50, 0, 1163));
        const float lean = dice.In(-10, 10);
        c->Fill(Stroke({x, foot, x + lean * 0.4f, foot - h * 0.6f, x + lean, foot - h}, 1.3f, 0.3f), Mix(L(0x6A7A34), L(0xC8B460), dice.Next()));
    }
    for (int i = 0; i < 40; ++i) {
        const float x = dice.In(0, 800), y = dice.In(500, 590);
        c->Fill(Circle(x, y, dice.In(2.5f, 3.8f)), L(i % 3 ? 0xE0281A : 0xF4D040));
    }
    return c;
}

// The great vase on its plinth at the right: black-glazed with a band of red figures and a meander.
Picture Vase(bool night) {
    const Light L{night};
    auto c = Blank();
    const float cx = 690, foot = 560;
    c->Fill(Rectangle(cx - 70, foot, 140, 40), L.Shaded(foot, 600, 0xE8D8B8, 0x9A8A6A, 1171));
    c->Fill(Rectangle(cx - 76, foot - 6, 152, 8), L(0xF0E4C8));
    // The vase's outline: foot, swelling belly, neck and a flared mouth; two handles.
    const std::vector<float> half = {0, 20, 26, 20, 26, 26, 14, 32, 14, 40, 34, 62, 54, 100, 60, 140, 54, 176, 38, 196,
                                     30, 206, 30, 222, 44, 232, 48, 238};
    std::vector<float> xy;
    for (size_t i = 0; i < half.size(); i += 2) xy.push_back(cx + half[i]), xy.push_back(foot - half[i + 1] + 20);
    for (size_t i = half.size(); i >= 2; i -= 2) xy.push_back(cx - half[i - 2]), xy.push_back(foot - half[i - 1] + 20);
    for (float side : {-1.0f, 1.0f})
        c->Fill(Outline(Ellipse(cx + side * 62, foot - 156, 14, 22), 3.5f), L(0x2A1A12));
    c->Fill(Polygon(xy), [=](float x, float y) {
        const float across = (x - cx) / 60;
        const float sheen = std::exp(-std::pow((across + 0.45f) / 0.18f, 2.0f));
        Rgba glaze = Mix(Hex(0x3A2418), Hex(0x120A06), Clamp01(0.4f + 0.5f * across));
        // The figure band round the belly: terracotta with black figures; the meander above it.
        const float by = foot + 20 - y;
        if (by > 90 && by < 150) {
            glaze = Mix(Hex(0xD0703A), Hex(0x8A3A1A), Clamp01(0.3f + 0.6f * across));
            // An ivy vine running round: a wavy stem with pairs of heart-shaped leaves.
            const float u = x - cx + 200;
            const float stem = 120 + 9 * std::sin(u / 9.0f);
            const float phase = std::fmod(u, 2 * kPi * 9.0f) / (2 * kPi * 9.0f);
            const float leafX = std::fmod(u, 28.3f) - 14, leafY = by - stem - (phase < 0.5f ? 9 : -9);
            const bool figure = std::fabs(by - stem) < 1.3f || std::hypot(leafX * 1.2f, leafY) < 5.5f - 0.15f * std::fabs(leafX);
            if (figure) glaze = Hex(0x1A0E08);
        } else if (by > 156 && by < 168) {
            const float m = std::fmod(x - cx + 200, 12.0f);
            glaze = (m < 2 || (by > 165) || (m < 8 && by < 159)) ? Hex(0xC8683A) : glaze;
        }
        return L(Mix(glaze, Hex(0xFFF0D8), 0.5f * sheen));
    });
    return c;
}


}  // namespace

void AddCarthage(Painters& t) {
    Pairs(t, kPrefix, {
        {"sky.jpg", Sky},
        {"mountains.png", Mountains},
        {"stadium.png", Stadium},
        {"flowers.png", Flowers},
        {"vase.png", Vase},
        {"palm.png", [](bool night) { return LonePalm(night, 200, 300, 100, 260, -16, 1181); }},
        {"cypress.png", [](bool night) { return LoneCypress(night, 40, 170, 24, 1185); }},
        // The screen colours its clouds by the hour's keys.
        {"clouds.png", [](bool night) { return CloudBand(1024, 128, night, 1183, 0.38f, 0.22f); }},
    });
}

std::vector<Layer> CarthageLayers() {
    const std::string p = kPrefix;
    return {{p, "sky.jpg", 0, 0},         {p, "clouds.png", 0, 400},  {p, "mountains.png", 0, 0},
            {p, "stadium.png", 0, 0},     {p, "flowers.png", 0, 0},   {p, "palm.png", 20, 60},
            {p, "cypress.png", 380, 110}, {p, "vase.png", 0, 0}};
}

}  // namespace countrykit
