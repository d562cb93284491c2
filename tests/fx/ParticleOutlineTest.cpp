// The outlines particles are drawn as: every texel that shows stays inside, the clear margins stay out.
#include "fx/ParticleOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A picture as the loader leaves it: bottom row first, four bytes a texel; `alpha` of (x, y), y up.
std::vector<std::uint8_t> Picture(int w, int h, const std::function<int(int x, int y)>& alpha) {
    std::vector<std::uint8_t> texels(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texels[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<std::uint8_t>(alpha(x, y));
    return texels;
}

// Whether (u, v) lies inside the convex outline (or on its edge, within eps).
bool Inside(const ParticleOutline& o, float u, float v, float eps = 1e-4f) {
    if (o.whole) return true;
    if (o.corners < 3) return false;
    float sign = 0.0f;
    for (int i = 0; i < o.corners; ++i) {
        const int j = (i + 1) % o.corners;
        const float cross = (o.u[j] - o.u[i]) * (v - o.v[i]) - (o.v[j] - o.v[i]) * (u - o.u[i]);
        const float length = std::hypot(o.u[j] - o.u[i], o.v[j] - o.v[i]);
        if (length == 0.0f) continue;
        const float d = cross / length;
        if (std::fabs(d) <= eps) continue;
        if (sign == 0.0f) sign = d > 0 ? 1.0f : -1.0f;
        else if (d * sign < 0) return false;
    }
    return true;
}

struct PictureCase {
    const char* name;
    int w, h;
    std::function<int(int, int)> alpha;
    float reach;
    float mostShare;  // of the quad that level 0 may cover
};

const std::vector<PictureCase>& Cases() {
    static const std::vector<PictureCase> cases = {
        // A soft disc fading to nothing at its rim, drawn texel for texel and filtered.
        {"soft disc", 64, 64,
         [](int x, int y) {
             const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30.0f;
             return d >= 1 ? 0 : static_cast<int>(255 * (1 - d) * (1 - d));
         },
         0.25f, 0.85f},
        {"soft disc, filtered", 64, 64,
         [](int x, int y) {
             const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30.0f;
             return d >= 1 ? 0 : static_cast<int>(255 * (1 - d) * (1 - d));
         },
         0.75f, 0.9f},
        // A drop low in its square, with a thin tail up to the top.
        {"drop", 16, 16,
         [](int x, int y) {
             const float body = std::max(0.0f, 1 - std::hypot(x + 0.5f - 8, y + 0.5f - 5) / 4.0f);
             const float tail = x == 8 && y > 5 && y < 14 ? 0.5f : 0.0f;
             return static_cast<int>(255 * std::max(body, tail));
         },
         0.25f, 0.6f},
        // A stroke along the diagonal: the diagonal cuts alone make it small.
        {"diagonal stroke", 32, 32, [](int x, int y) { return std::abs(x - y) <= 1 ? 200 : 0; }, 0.25f, 0.35f},
        // One texel in a corner.
        {"corner texel", 32, 32, [](int x, int y) { return x == 31 && y == 0 ? 7 : 0; }, 0.25f, 0.01f},
        // A picture that shows to its edge is its whole quad.
        {"opaque square", 16, 16, [](int, int) { return 255; }, 0.25f, 1.0f},
    };
    return cases;
}

TEST(ParticleOutlines, EveryTexelThatShowsIsInsideItsLevelsOutlines) {
    for (const PictureCase& c : Cases()) {
        const std::vector<std::uint8_t> texels = Picture(c.w, c.h, c.alpha);
        const ParticleOutlines outlines = ParticleOutlines::Of(texels.data(), c.w, c.h, 4, c.reach);
        for (int k = 0; k < 2 * ParticleOutlines::LEVELS; ++k) {
            const int level = k / 2;
            const ParticleOutline& o = k % 2 ? outlines.Box(level) : outlines.Octagon(level);
            ASSERT_LE(o.corners, 8) << c.name;
            for (int i = 0; i < o.corners; ++i) {
                EXPECT_GE(o.u[i], 0.0f) << c.name;
                EXPECT_LE(o.u[i], 1.0f) << c.name;
                EXPECT_GE(o.v[i], 0.0f) << c.name;
                EXPECT_LE(o.v[i], 1.0f) << c.name;
            }
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    if (c.alpha(x, y) < (1 << level)) continue;
                    // The texel's square grown by the filter's reach, as far as it lies on the picture.
                    const float x0 = std::max(0.0f, x - c.reach), x1 = std::min(float(c.w), x + 1 + c.reach);
                    const float y0 = std::max(0.0f, y - c.reach), y1 = std::min(float(c.h), y + 1 + c.reach);
                    for (float px : {x0, x1})
                        for (float py : {y0, y1})
                            ASSERT_TRUE(Inside(o, px / c.w, py / c.h))
                                << c.name << " level " << level << ": texel " << x << "," << y << " corner " << px
                                << "," << py << " outside";
                }
        }
        EXPECT_LE(outlines.Octagon(0).share, c.mostShare) << c.name;
        EXPECT_LE(outlines.Octagon(0).share, outlines.Box(0).share) << c.name;
    }
}

TEST(ParticleOutlines, HigherLevelsLeaveOutMoreOfASoftPicture) {
    const PictureCase& disc = Cases()[0];
    const std::vector<std::uint8_t> texels = Picture(disc.w, disc.h, disc.alpha);
    const ParticleOutlines outlines = ParticleOutlines::Of(texels.data(), disc.w, disc.h, 4, disc.reach);
    EXPECT_FALSE(outlines.Octagon(0).whole);
    for (int level = 1; level < ParticleOutlines::LEVELS; ++level) {
        EXPECT_LT(outlines.Octagon(level).share, outlines.Octagon(level - 1).share) << level;
        EXPECT_LT(outlines.Box(level).share, outlines.Box(level - 1).share) << level;
    }
    // The texels of alpha 128 and more: a disc of about 0.29 of the radius.
    EXPECT_LT(outlines.Octagon(7).share, 0.15f);
}

TEST(ParticleOutlines, PicturesWithNothingToLeaveOutOrNothingThatShows) {
    const std::vector<std::uint8_t> clear = Picture(8, 8, [](int, int) { return 0; });
    const ParticleOutlines none = ParticleOutlines::Of(clear.data(), 8, 8, 4, 0.25f);
    for (int level = 0; level < ParticleOutlines::LEVELS; ++level) {
        EXPECT_EQ(none.Octagon(level).corners, 0) << "a clear picture draws nothing";
        EXPECT_EQ(none.Box(level).corners, 0) << "a clear picture draws nothing";
        EXPECT_FALSE(none.Octagon(level).whole);
    }
    const std::vector<std::uint8_t> opaque = Picture(8, 8, [](int, int) { return 255; });
    const struct {
        const char* name;
        ParticleOutlines outlines;
    } whole[] = {
        {"opaque", ParticleOutlines::Of(opaque.data(), 8, 8, 4, 0.25f)},
        {"three components", ParticleOutlines::Of(clear.data(), 8, 8, 3, 0.25f)},
        {"no size", ParticleOutlines::Of(clear.data(), 0, 8, 4, 0.25f)},
        {"no texels", ParticleOutlines::Of(nullptr, 8, 8, 4, 0.25f)},
        {"not read yet", ParticleOutlines()},
    };
    for (const auto& c : whole) {
        EXPECT_TRUE(c.outlines.Octagon(0).whole) << c.name;
        EXPECT_TRUE(c.outlines.Box(0).whole) << c.name;
        EXPECT_TRUE(c.outlines.ForParticle(255, 500.0f, 500.0f).whole) << c.name;
        EXPECT_FLOAT_EQ(c.outlines.Octagon(0).share, 1.0f) << c.name;
    }
}

TEST(ParticleOutlines, AParticlesAlphaPicksTheLevelWhoseLeftOutTexelsChangeNoPixelByALevel) {
    const struct {
        std::uint32_t alpha;
        int level;
    } cases[] = {{255, 0}, {200, 1}, {128, 1}, {85, 1}, {84, 2}, {40, 2}, {20, 3}, {10, 4}, {1, 7}, {0, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParticleOutlines::LevelFor(c.alpha), c.level) << "alpha " << c.alpha;
        // What the left-out texels (alpha below 2^level) could change, in levels of 255.
        EXPECT_LT(((1 << c.level) - 1) * c.alpha, 255u) << c.alpha;
    }
}

// A large particle is worth the octagon's extra triangles, a small one only its box, and one smaller than its
// picture is drawn whole.
TEST(ParticleOutlines, LargeParticlesAreDrawnAsOctagonsAndSmallOnesAsBoxes) {
    const std::vector<std::uint8_t> texels = Picture(64, 64, Cases()[0].alpha);
    const ParticleOutlines outlines = ParticleOutlines::Of(texels.data(), 64, 64, 4, 0.25f);
    const struct {
        std::uint32_t alpha;
        float width, height;
        bool octagon;
    } cases[] = {{255, 180.0f, 180.0f, true}, {40, 180.0f, 180.0f, true}, {255, 64.0f, 64.0f, false},
                 {255, 80.0f, 64.0f, false}, {255, -180.0f, 180.0f, true}};
    for (const auto& c : cases) {
        const int level = ParticleOutlines::LevelFor(c.alpha);
        const ParticleOutline& expected = c.octagon ? outlines.Octagon(level) : outlines.Box(level);
        EXPECT_EQ(&outlines.ForParticle(c.alpha, c.width, c.height), &expected) << c.width << " x " << c.height;
        EXPECT_EQ(expected.corners, c.octagon ? 8 : 4);
    }
    for (const auto size : {std::make_pair(63.0f, 200.0f), std::make_pair(200.0f, 63.0f), std::make_pair(2.0f, 10.0f)})
        EXPECT_TRUE(outlines.ForParticle(255, size.first, size.second).whole) << size.first << " x " << size.second;
}

}  // namespace
