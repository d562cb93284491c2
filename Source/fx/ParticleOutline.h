#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Where a particle's picture shows. Particle pictures are mostly soft round things in a square with clear
// corners and margins: a particle drawn as the box or the octagon around its visible texels (edges across, up
// and on both diagonals) instead of its whole quad fills a fifth to a third fewer pixels and changes the same
// ones; a faint particle also leaves out its faint texels, and fills fewer still. Software rasterizing costs
// what it fills, and the haze in heavy rain fills most of the screen.
struct ParticleOutline {
    // Corners in texture coordinates (u and v 0..1, v = 0 the bottom row), in order around the outline;
    // none when nothing of the picture shows.
    int corners = 0;
    float u[8] = {};
    float v[8] = {};
    // The outline covers the whole quad: drawing it so would gain nothing.
    bool whole = true;
    // The outline's area as a share of the quad's, 0..1.
    float share = 1.0f;
};

// The outlines of one picture for particles of every alpha: level k leaves out the texels of alpha below
// 2^k (level 0 only the clear ones). A texel left out changes a pixel by less than one level of 255 in a
// particle whose alpha times its own stays under 255, so LevelFor picks the level that keeps that. Each level
// has the box around the texels kept and the octagon that also cuts its corners: the octagon takes three
// quads where the box takes one, and each triangle costs the rasterizer about what a few hundred pixels do.
class ParticleOutlines {
public:
    static constexpr int LEVELS = 8;
    // The pixels an octagon must leave out beyond its box to be worth its four more triangles.
    static constexpr float kOctagonGain = 1024.0f;

    // No picture read yet: every level is the whole quad.
    ParticleOutlines() = default;
    // From the picture's texels as the loader leaves them (bottom row first, four bytes a texel, alpha last);
    // a picture of three components is opaque all over.
    // `reach` is how far (in texels) the texture filter reads beyond a texel's square: a texel shows in the
    // octagon grown by it. A picture of no size or an unknown layout gives the whole quad.
    static ParticleOutlines Of(const std::uint8_t* texels, int width, int height, int components, float reach);

    const ParticleOutline& Octagon(int level) const { return _octagons[static_cast<std::size_t>(level)]; }
    const ParticleOutline& Box(int level) const { return _boxes[static_cast<std::size_t>(level)]; }
    // The level for a particle of that alpha (0..255).
    static int LevelFor(std::uint32_t alpha);
    // What a particle of that alpha, drawn over a quad of that size in pixels, is drawn as. A quad smaller than
    // its picture stays whole: there a rounding of its texture coordinates may pick the texel beside, and the
    // pixels it would leave out are few.
    const ParticleOutline& ForParticle(std::uint32_t alpha, float width, float height) const;

private:
    std::array<ParticleOutline, LEVELS> _octagons;
    std::array<ParticleOutline, LEVELS> _boxes;
    int _width = 0;
    int _height = 0;
};
