/*
 * Builds the shared parts of the country scenes: tiling noise, day and night colours, trees,
 * clouds, light spots and a few operations on whole pictures. The tree functions paint into a
 * canvas handed to them, while those returning a Picture make a new one and give it to the caller.
 * Tree and brick colours go through a Light, and their geometry takes only sizes and seeds, so
 * both pictures of a pair line up. Randomness comes from seeded noise and Dice, and the order of
 * Dice draws is part of a tree's look: one extra draw shifts those after it.
 */
#include "CountryKit.h"

namespace countrykit {

// Each table entry holds its own copy of paint, so nothing is drawn until the entry is called.
// Prefix "a_" and name "hill" give "a_day_hill" and "a_night_hill"; a key already in the table is
// replaced.
void Pair(Painters& table, const std::string& prefix, const std::string& name, std::function<Picture(bool)> paint) {
    table[prefix + "day_" + name] = [paint] { return paint(false); };
    table[prefix + "night_" + name] = [paint] { return paint(true); };
}

void Pairs(Painters& table, const std::string& prefix, const PairList& pairs) {
    for (const auto& [name, paint] : pairs) Pair(table, prefix, name, paint);
}

// Mixes the cell and seed in unsigned arithmetic, where overflow wraps harmlessly and negative
// coordinates are allowed. The low 24 bits fit a float exactly, so the result runs from 0 to 1
// with both ends possible.
float LatticeHash(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

// Blends the hashes of the four lattice corners round the point. Only the columns wrap: with
// period 6, x = 5.5 lies between columns 5 and 0, and x = -0.5 does too, because the second
// remainder makes negative columns positive. The period must be above zero.
float TileNoise(float x, float y, int period, int seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = ((int(fx) % period) + period) % period, iy = int(fy), jx = (ix + 1) % period;
    float tx = x - fx, ty = y - fy;
    // Easing both fractions flattens the slope at the lattice lines, which would otherwise show as
    // creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float top = LatticeHash(ix, iy, seed) + (LatticeHash(jx, iy, seed) - LatticeHash(ix, iy, seed)) * tx;
    const float bottom =
        LatticeHash(ix, iy + 1, seed) + (LatticeHash(jx, iy + 1, seed) - LatticeHash(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Each octave doubles the period and halves the weight, so every one still fits a whole number of
// cells into the width and the seam stays closed. With width 800 and 6 cells, x = 800 becomes 6,
// which wraps to column 0; the next octave has 12 cells. Dividing by the total weight keeps the
// sum within 0 to 1, and needs at least one octave.
float TileFractal(float x, float y, float width, int cells, int seed, int octaves) {
    float sum = 0, weight = 1, total = 0;
    int period = cells;
    for (int i = 0; i < octaves; ++i) {
        const float scale = period / width;
        sum += TileNoise(x * scale, y * scale, period, seed + i * 101) * weight;
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

// Adds a share of the colour's own channels to a share of its brightness, weighted towards blue.
// White becomes about (0.22, 0.30, 0.53), and black still gets 0.05 of blue; alpha is unchanged.
Rgba Moonlit(const Rgba& c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {0.13f * c.r + 0.09f * l, 0.15f * c.g + 0.15f * l, 0.2f * c.b + 0.28f * l + 0.05f, c.a};
}

// An organic blob: the ellipse's edge pushed in and out by noise, for foliage, bushes and clouds.
Shape Blob(float cx, float cy, float rx, float ry, float rough, int seed) {
    // The bounds are widened by this much on each side to leave room for the bulges.
    const float margin = rough * std::max(rx, ry);
    return {[=](float x, float y) {
                const float px = (x - cx) / rx, py = (y - cy) / ry;
                // Scales the ellipse equation to roughly pixels, negative inside: with radii 20
                // and 10 the centre gives -10. Noise above 0.45 then lowers the value and pushes
                // the edge out, and noise below it pulls the edge in.
                const float d = (std::hypot(px, py) - 1.0f) * std::min(rx, ry);
                return d - rough * std::min(rx, ry) * (Fractal(x / 7.0f, y / 7.0f, seed, 3) - 0.45f) * 2.0f;
            },
            cx - rx - margin, cy - ry - margin, cx + rx + margin, cy + ry + margin};
}

// A leafy crown: many small blobs, darker inside and below, lit on the upper left.
void Foliage(Canvas& c, const Light& L, float cx, float cy, float rx, float ry, std::uint32_t dark,
             std::uint32_t light, int seed, int clumps) {
    Dice dice(seed);
    c.Fill(Blob(cx, cy, rx * 0.92f, ry * 0.9f, 0.25f, seed), L(dark));
    for (int i = 0; i < clumps; ++i) {
        // The square root spreads the clumps evenly over the area instead of crowding them at the
        // middle, and 0.8 keeps their centres off the crown's edge.
        const float a = dice.In(0, 2 * kPi), r = std::sqrt(dice.Next()) * 0.8f;
        const float x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        const float size = dice.In(0.22f, 0.38f) * std::min(rx, ry) + 4;
        // Rows grow downwards, so clumps above and to the left get more light: 0.55 at the centre,
        // 0.95 at the highest position, 0.15 at the lowest.
        const float lit = Clamp01(0.55f - (x - cx) / rx * 0.35f - (y - cy) / ry * 0.5f);
        const Rgba leaf = Mix(L(dark), L(light), lit);
        c.Fill(Blob(x, y, size, size * 0.85f, 0.35f, seed + i * 7), [=](float px, float py) {
            const float v = Fractal(px / 2.5f, py / 2.5f, seed + i, 2);
            return Mix(leaf, Scaled(leaf, 0.72f), Clamp01((py - y) / size * 0.6f + 0.3f + 0.5f * (v - 0.5f)));
        });
    }
}

// A cypress: a tall dark flame of leaves, its foot at (x, foot).
void Cypress(Canvas& c, const Light& L, float x, float foot, float height, float width, int seed) {
    const float top = foot - height;
    c.Fill(Rectangle(x - 2, foot - 12, 4, 12), L(0x3A2A1A));
    const Shape body{[=](float px, float py) {
                         const float t = Clamp01((py - top) / height);
                         const float half = width * 0.5f * std::pow(std::sin(kPi * std::min(t * 1.05f, 1.0f)), 0.6f);
                         const float edge = std::fabs(px - x) - half;
                         return edge - 2.5f * (Fractal(px / 3.0f, py / 4.0f, seed, 2) - 0.5f) * 2.0f;
                     },
                     x - width, top - 3, x + width, foot - 4};
    c.Fill(body, [=](float px, float py) {
        const float side = (px - x) / width + 0.5f;  // lit from the left
        const float v = Fractal(px / 2.2f, py / 3.0f, seed + 3, 3);
        return Mix(L(0x4E6B34), L(0x1C2E18), Clamp01(side * 0.9f + (v - 0.5f) * 0.8f));
    });
}

// The tree is two pixels shorter than the picture, which leaves its ragged tip a little room at
// the top.
Picture LoneCypress(bool night, int width, int height, float crown, int seed) {
    auto c = std::make_unique<Canvas>(width, height);
    Cypress(*c, Light{night}, width / 2.0f, float(height), height - 2.0f, crown, seed);
    return c;
}

Picture LonePalm(bool night, int width, int height, float footX, float tall, float lean, int seed) {
    auto c = std::make_unique<Canvas>(width, height);
    Palm(*c, Light{night}, footX, float(height), tall, lean, seed);
    return c;
}

// An olive tree: a short twisted trunk and a silvery grey-green crown.
void Olive(Canvas& c, const Light& L, float x, float foot, float size, int seed) {
    c.Fill(Stroke({x, foot, x - size * 0.08f, foot - size * 0.3f, x + size * 0.04f, foot - size * 0.55f}, size * 0.07f,
                  size * 0.04f),
           L(0x4A3A2A));
    // Painted after the trunk, so the crown, reaching down to about 0.4 of the size above the
    // foot, hides the trunk's end at 0.55.
    Foliage(c, L, x, foot - size * 0.7f, size * 0.55f, size * 0.33f, 0x4E5A3A, 0x9AA67A, seed, 14);
}

// Soft round lights, added to the scene: a lamp in a window, a torch, the fire.
Picture Glow(int size, std::uint32_t colour, float core) {
    // The colour is constant and only alpha falls off, from 1 at the centre to 0 on the circle
    // touching the picture's sides. A higher core moves weight to the steeper curve: halfway out,
    // alpha is 0.25 for core 0 and about 0.016 for core 1.
    auto c = std::make_unique<Canvas>(size, size);
    const float r = size / 2.0f;
    c->Fill(Everywhere(), [=](float x, float y) {
        const float d = Clamp01(std::hypot(x - r, y - r) / r);
        const float falloff = std::pow(1 - d, 2.0f) * (1 - core) + core * std::pow(1 - d, 6.0f);
        return Hex(colour, Clamp01(falloff));
    });
    return c;
}

// A band of clouds that repeats across its width; the band fades out above and below.
Picture CloudBand(int width, int height, bool night, int seed, float cover, float puff) {
    auto c = std::make_unique<Canvas>(width, height);
    // The noise is given the full picture width, which makes the left and right edges meet.
    // Stretching y by 2.2 flattens the clouds.
    c->Fill(Everywhere(), [=](float x, float y) {
        const float t = y / height;
        const float shape = std::sin(kPi * Clamp01(t * 1.1f)) * (1.0f - 0.25f * t);
        const float n = TileFractal(x, y * 2.2f, float(width), 6, seed, 5);
        // Fractal noise sits about 0.5: cover moves the threshold, puff softens the edges.
        const float threshold = 0.62f - 0.3f * cover;
        // The band shape counts twice: it lowers the noise near the edges, so fewer clouds pass
        // the threshold, and it fades those that do.
        const float density = SmoothStep(threshold, threshold + puff * 0.5f, n * (0.6f + 0.4f * shape)) * shape;
        const float lit = Clamp01(1.1f - t * 1.3f + (n - 0.5f));
        Rgba col = night ? Mix(Hex(0x2A3450), Hex(0x6A7898), lit * lit) : Mix(Hex(0xB4C0D4), Hex(0xFFFFFF), lit);
        col.a = density * (night ? 0.85f : 0.95f);
        return col;
    });
    return c;
}

// Sun-dried brick: courses of blocks, mottled.
Canvas::Paint Brick(const Light& L, std::uint32_t colour, float course, int seed) {
    return [=](float x, float y) {
        // Each course is shifted by one course height while blocks are 2.2 course heights long, so
        // upright joints don't line up. With course 10, blocks are 22 long and the next row is
        // shifted by 10.
        const float row = std::floor(y / course);
        const bool joint = std::fmod(y, course) < 0.8f || std::fmod(x + row * course, course * 2.2f) < 0.7f;
        const float v = Fractal(x / 5, y / 5, seed, 3);
        return L(Scaled(Hex(colour), (joint ? 0.82f : 1.0f) * (0.9f + 0.2f * v)));
    };
}

// A date palm: a slender ringed trunk leaning as given, its crown of arching fronds and hanging dates.
void Palm(Canvas& c, const Light& L, float x, float foot, float height, float lean, int seed) {
    const float topX = x + lean, topY = foot - height;
    // The lean grows faster with height, 30% of it by 40% of the height and 70% by 75%, so the
    // trunk curves instead of tilting.
    const std::vector<float> trunk = {x, foot, x + lean * 0.3f, foot - height * 0.4f, x + lean * 0.7f, foot - height * 0.75f, topX, topY};
    c.Fill(Stroke(trunk, 6, 3.5f), [=](float px, float py) {
        const float ring = 0.5f + 0.5f * std::sin(py * 1.3f);
        return Mix(L(0x8A6A44), L(0x5A4028), Clamp01(0.3f + 0.5f * ring + (px - x - lean * (foot - py) / height) * 0.08f));
    });
    Dice dice(seed);
    for (int k = 0; k < 5; ++k) c.Fill(Circle(topX + dice.In(-6, 6), topY + 8 + dice.In(0, 6), 3), L(0xC8781E));
    const int fronds = 11;
    for (int f = 0; f < fronds; ++f) {
        // Eleven fronds fan from about 9 degrees below the horizontal on the right to the same on
        // the left, each shifted by a small random angle.
        const float a = kPi * (-0.05f + 1.1f * f / (fronds - 1)) + dice.In(-0.1f, 0.1f);  // 0 right .. pi left
        const float length = dice.In(0.28f, 0.4f) * height;
        const float droop = dice.In(0.5f, 0.9f);
        std::vector<float> spine;
        for (int k = 0; k <= 8; ++k) {
            const float t = k / 8.0f;
            spine.push_back(topX + std::cos(a) * length * t);
            // The frond rises first and then gravity wins. Pointing straight up with length 100
            // and droop 0.5, it is 30 above the crown at its middle and 20 at its tip.
            spine.push_back(topY - std::sin(a) * length * t * (1 - t * droop) + length * t * t * droop * 0.6f);
        }
        const std::uint32_t leaf = dice.Next() < 0.5f ? 0x4E7A30 : 0x3A5E26;
        // The direction at a point comes from its two neighbours, so the first and last points,
        // which lack one, are skipped. The sine makes leaflets longest halfway along.
        for (int k = 1; k < 8; ++k) {
            const float sx = spine[2 * k], sy = spine[2 * k + 1];
            const float dx = spine[2 * k + 2] - spine[2 * k - 2], dy = spine[2 * k + 3] - spine[2 * k - 1];
            const float len = std::hypot(dx, dy) + 1e-3f;
            const float nx = -dy / len, ny = dx / len;
            const float w = length * 0.16f * std::sin(kPi * (k / 8.0f));
            for (float side : {-1.0f, 1.0f})
                c.Fill(Stroke({sx, sy, sx + (nx * side + dx / len * 0.6f) * w, sy + (ny * side + dy / len * 0.6f) * w + w * 0.5f},
                              1.4f, 0.4f),
                       L(leaf));
        }
        c.Fill(Stroke(spine, 1.6f, 0.6f), L(0x5A7A34));
    }
}

// Takes the brightest channel as alpha and divides it out, so blending over black gives the colour
// back: an opaque (0.1, 0.2, 0.4) becomes (0.25, 0.5, 1) at alpha 0.4. The floor of 0.02 avoids
// dividing by zero for black.
Rgba OverBlack(const Rgba& colour) {
    const float a = std::clamp(std::max({colour.r, colour.g, colour.b}), 0.02f, 1.0f);
    return {colour.r / a, colour.g / a, colour.b / a, a * colour.a};
}

// Whole pixel coordinates are hashed, so one pixel is wholly star or sky. With share 0.003 a hash
// of 0.9985 is halfway past the threshold and mixes in 0.62 of the star colour. A share of 0
// returns before the division.
Rgba Starry(const Rgba& sky, float x, float y, int seed, float share) {
    const float star = LatticeHash(int(x), int(y), seed), threshold = 1 - share;
    if (star <= threshold) return sky;
    return Mix(sky, Hex(0xFFF4E2), Clamp01(0.32f + 0.6f * (star - threshold) / share));
}

// Reads the noise along one fixed row, so a column gets the same height on every call with the
// same seed. A larger scale gives broader hills.
float Ridge(float x, float top, float bottom, float scale, int seed) {
    return top + (bottom - top) * Fractal(x / scale, 0.5f, seed, 5);
}

// Copies pixel for pixel without scaling; the clamp keeps edge samples inside the picture, which
// must be at least one pixel each way.
void Lay(Canvas& onto, const Canvas& picture, float left, float top) {
    const int w = picture.Width(), h = picture.Height();
    onto.Fill(Rectangle(left, top, float(w), float(h)), [&](float x, float y) {
        const int px = std::clamp(int(x - left), 0, w - 1), py = std::clamp(int(y - top), 0, h - 1);
        return picture.At(px, py);
    }, 0.01f);
}

// An odd last row or column is dropped: width 5 gives 2 pixels, read from columns 0 to 3.
Picture Half(const Canvas& picture) {
    const int w = picture.Width() / 2, h = picture.Height() / 2;
    auto half = std::make_unique<Canvas>(w, h);
    half->Fill(Everywhere(), [&](float x, float y) {
        const int px = std::min(int(x) * 2, picture.Width() - 2), py = std::min(int(y) * 2, picture.Height() - 2);
        Rgba sum;
        for (int k = 0; k < 4; ++k) {
            const Rgba p = picture.At(px + k % 2, py + k / 2);
            // Weighting by alpha keeps the colour of clear pixels out of the mean: one opaque red
            // pixel among three clear ones gives pure red at alpha 0.25.
            sum.r += p.r * p.a, sum.g += p.g * p.a, sum.b += p.b * p.a, sum.a += p.a;
        }
        // Four clear pixels have no weight to divide by.
        if (sum.a <= 0) return Rgba();
        return Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4};
    }, 0.01f);
    return half;
}

}  // namespace countrykit
