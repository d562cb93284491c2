/*
 * Finds the part of a picture that shows, so that particles can be drawn with fewer pixels. Of
 * makes one pass over the alpha bytes and collects bounds for each alpha level; OutlineOf then
 * turns each level's bounds into a box and an octagon in texture coordinates. ForParticle only
 * chooses among these ready outlines, by the particle's alpha and its size on screen.
 */
#include "fx/ParticleOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Corner {
    float x, y;  // texels, y up from the bottom row
};

// The part of a convex polygon where a * x + b * y <= c.
std::vector<Corner> Clip(const std::vector<Corner>& polygon, float a, float b, float c) {
    std::vector<Corner> kept;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& p = polygon[i];
        const Corner& q = polygon[(i + 1) % n];
        // Negative is inside, zero on the line, positive outside. An empty polygon never gets
        // here, so the modulo by n is not reached with 0.
        const float dp = a * p.x + b * p.y - c, dq = a * q.x + b * q.y - c;
        if (dp <= 0.0f) kept.push_back(p);
        // Both tests are strict, so a corner lying on the line is kept once and adds no crossing
        // point of its own.
        if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) {
            // The signs differ, so the divisor is not 0: dp = -1 and dq = 3 give t = 0.25, a
            // quarter of the way from p to q.
            const float t = dp / (dp - dq);
            kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return kept;
}

// Bounds of the texels kept: across, up, and along both diagonals (x + y and x - y).
struct Bounds {
    // The extremes start the wrong way round so that the first texel added replaces them all.
    float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
    float sMin = 1e30f, sMax = -1e30f, dMin = 1e30f, dMax = -1e30f;
    bool any = false;

    // The square of texel (x, y), grown by r on every side.
    void Add(int x, int y, float r) {
        const float x0 = x - r, x1 = x + 1 + r, y0 = y - r, y1 = y + 1 + r;
        xMin = std::min(xMin, x0);
        xMax = std::max(xMax, x1);
        yMin = std::min(yMin, y0);
        yMax = std::max(yMax, y1);
        // Each diagonal extreme sits at one corner of the square. Texel (2, 3) with r = 0.25 spans
        // 1.75..3.25 by 2.75..4.25, so x + y runs from 4.5 to 7.5 and x - y from -2.5 to 0.5.
        sMin = std::min(sMin, x0 + y0);
        sMax = std::max(sMax, x1 + y1);
        dMin = std::min(dMin, x0 - y1);
        dMax = std::max(dMax, x1 - y0);
        any = true;
    }
};

// The corners' area as a share of the quad's.
float ShareOf(const ParticleOutline& o) {
    if (o.whole) return 1.0f;
    // The shoelace sum gives twice the signed area. As u and v are fractions of the quad, the
    // result is the share itself: a box from 0.25 to 0.75 both ways gives 0.25.
    float twice = 0.0f;
    for (int i = 0; i < o.corners; ++i) {
        const int j = (i + 1) % o.corners;
        twice += o.u[i] * o.v[j] - o.u[j] * o.v[i];
    }
    return std::fabs(twice) / 2.0f;
}

// The box around the texels kept, its corners cut along the diagonals where `octagon`.
ParticleOutline OutlineOf(const Bounds& b, int width, int height, bool octagon) {
    ParticleOutline outline;
    // The defaults of an outline mean the whole quad, so a level with nothing to show has to
    // overwrite them.
    if (!b.any) {
        outline.corners = 0;
        outline.whole = false;
        outline.share = 0.0f;
        return outline;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Texels at the picture's edge were grown past it; the outline must stay within 0..1.
    const float x0 = std::max(b.xMin, 0.0f), x1 = std::min(b.xMax, w);
    const float y0 = std::max(b.yMin, 0.0f), y1 = std::min(b.yMax, h);
    std::vector<Corner> polygon = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (octagon) {
        // Clip keeps what is at most c, so a lower bound goes in negated: x + y >= sMin becomes -x
        // - y <= -sMin.
        polygon = Clip(polygon, -1.0f, -1.0f, -b.sMin);
        polygon = Clip(polygon, 1.0f, 1.0f, b.sMax);
        polygon = Clip(polygon, -1.0f, 1.0f, -b.dMin);
        polygon = Clip(polygon, 1.0f, -1.0f, b.dMax);
    }
    // Corners a cut only touched stand twice.
    std::vector<Corner> corners;
    for (const Corner& c : polygon) {
        const Corner* last = corners.empty() ? nullptr : &corners.back();
        if (last && std::fabs(last->x - c.x) < 1e-4f && std::fabs(last->y - c.y) < 1e-4f) continue;
        corners.push_back(c);
    }
    // The list is a ring, so the last corner may also repeat the first.
    while (corners.size() > 1 && std::fabs(corners.front().x - corners.back().x) < 1e-4f &&
           std::fabs(corners.front().y - corners.back().y) < 1e-4f)
        corners.pop_back();
    // Four cuts of a rectangle leave at most 8 corners, the size of the outline's arrays.
    outline.corners = static_cast<int>(std::min<size_t>(corners.size(), 8));
    for (int i = 0; i < outline.corners; ++i) {
        outline.u[i] = corners[static_cast<size_t>(i)].x / w;
        outline.v[i] = corners[static_cast<size_t>(i)].y / h;
    }
    outline.whole = outline.corners == 4 && x0 <= 0.0f && y0 <= 0.0f && x1 >= w && y1 >= h;
    outline.share = ShareOf(outline);
    return outline;
}

}  // namespace

ParticleOutlines ParticleOutlines::Of(const std::uint8_t* texels, int width, int height, int components,
                                      float reach) {
    ParticleOutlines outlines;
    if (!texels || width <= 0 || height <= 0 || (components != 3 && components != 4)) return outlines;
    if (components == 3) return outlines;  // opaque all over
    outlines._width = width;
    outlines._height = height;
    std::array<Bounds, LEVELS> bounds;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* texel = texels + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const int alpha = texel[static_cast<size_t>(x) * 4 + 3];
            // An alpha of 20 counts for levels 0 to 4, since 16 <= 20 < 32. A texel that fails one
            // level fails all higher ones, so the loop can stop there.
            for (int level = 0; level < LEVELS && alpha >= (1 << level); ++level) bounds[level].Add(x, y, reach);
        }
    }
    for (int level = 0; level < LEVELS; ++level) {
        outlines._octagons[level] = OutlineOf(bounds[level], width, height, true);
        outlines._boxes[level] = OutlineOf(bounds[level], width, height, false);
    }
    return outlines;
}

// Alpha 255 gives level 0, alpha 100 level 1 (1 * 100 stays under 255, 3 * 100 does not), alpha 2
// level 7 (127 * 2 = 254).
int ParticleOutlines::LevelFor(std::uint32_t alpha) {
    // Texels below 2^k change a pixel by at most (2^k - 1) * alpha / 255 levels.
    int level = 0;
    while (level + 1 < LEVELS && ((1u << (level + 1)) - 1) * alpha < 255u) ++level;
    return level;
}

const ParticleOutline& ParticleOutlines::ForParticle(std::uint32_t alpha, float width, float height) const {
    static const ParticleOutline kWhole;
    // Written as a negated test so that a size that is no number also ends up with the whole quad.
    if (!(std::fabs(width) >= _width && std::fabs(height) >= _height)) return kWhole;
    const int level = LevelFor(alpha);
    const ParticleOutline& octagon = _octagons[static_cast<size_t>(level)];
    const ParticleOutline& box = _boxes[static_cast<size_t>(level)];
    // With shares of 0.8 and 0.7, a 100 by 100 particle saves 1000 pixels and stays a box; at 110
    // by 110 it saves 1210 and becomes an octagon.
    return std::fabs(width * height) * (box.share - octagon.share) >= kOctagonGain ? octagon : box;
}
