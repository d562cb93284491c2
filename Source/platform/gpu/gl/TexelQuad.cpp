/*
 * Finds out which parts of a textured quad can be skipped or drawn without blending. AlphaTiles
 * sums up a picture's alpha tile by tile when the picture is measured. For a draw, Corners turns a
 * strip of four vertices into pixel and texel corners, from which SampleInsets and
 * MapsTexelsToPixels work. SplitByAlpha needs the mapping of a successful MapsTexelsToPixels call
 * for the same quad: it walks the tiles under the visible texels, joins equal neighbours into
 * rectangles and has EmitPart write each as two triangles. A draw that does not fit the strict
 * tests gets false, not an approximation.
 */
#include "platform/gpu/gl/TexelQuad.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace gpu {

void AlphaTiles::Measure(const std::uint8_t* bgra, int width, int height, int opaqueWidth, int opaqueHeight) {
    // Forgetting first means that a null or empty picture ends as unknown and keeps nothing of the
    // one before.
    Forget();
    if (!bgra || width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    _opaqueWidth = std::clamp(opaqueWidth, 0, width);
    _opaqueHeight = std::clamp(opaqueHeight, 0, height);
    // Rounded up, so a partial tile at the edge counts: 100 texels give (100 + 15) / 16 = 7
    // columns, the last one 4 texels wide.
    _columns = (width + kTile - 1) / kTile;
    _rows = (height + kTile - 1) / kTile;
    // Zero stands for no texel seen yet. Each tile is met by at least one row of texels, so no
    // zero is left at the end.
    _kinds.assign(static_cast<std::size_t>(_columns) * _rows, 0);
    // A picture written every frame is measured every frame: each tile's row of texels is taken at once (all
    // clear, all opaque, or else mixed, which is what its texels one by one give), and a tile already mixed
    // is not looked at again.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* texels = bgra + static_cast<std::size_t>(y) * width * 4;
        std::uint8_t* row = &_kinds[static_cast<std::size_t>(y / kTile) * _columns];
        for (int c = 0; c < _columns; ++c) {
            // Mixed has both bits set, so nothing OR-ed into it could change it.
            if (row[c] == Mixed) continue;
            const int count = std::min(kTile, width - c * kTile);
            const std::uint8_t* alpha = texels + static_cast<std::size_t>(c) * kTile * 4 + 3;
            // The AND stays 0xFF only if each alpha is 0xFF, and the OR stays 0 only if each is 0.
            // Alphas 0x80 and 0x7F give an AND of 0 and an OR of 0xFF, hence Mixed.
            std::uint8_t all = 0xFF, any = 0;
            for (int i = 0; i < count; ++i) {
                all &= alpha[i * 4];
                any |= alpha[i * 4];
            }
            // The bits add up over the rows: a clear row (1) above an opaque one (2) makes 3,
            // which is Mixed.
            row[c] |= any == 0 ? Clear : all == 0xFF ? Opaque : Mixed;
        }
    }
}

// The opaque rectangle covers the whole picture, so Of answers from it without looking at tiles.
void AlphaTiles::MeasureOpaque(int width, int height) {
    Forget();
    if (width <= 0 || height <= 0) return;
    _width = _opaqueWidth = width;
    _height = _opaqueHeight = height;
    _columns = (width + kTile - 1) / kTile;
    _rows = (height + kTile - 1) / kTile;
    _kinds.assign(static_cast<std::size_t>(_columns) * _rows, Opaque);
}

// With no columns Known() is false and Of says Mixed, so nothing is left out or drawn unblended on
// old data. clear() keeps the vector's memory for the next measurement.
void AlphaTiles::Forget() {
    _width = _height = _columns = _rows = 0;
    _opaqueWidth = _opaqueHeight = 0;
    _kinds.clear();
}

// Judges by whole tiles, so the answer may be Mixed for a rectangle whose own texels are all
// opaque, but Opaque or Clear holds for each texel asked about.
AlphaTiles::Kind AlphaTiles::Of(int x0, int y0, int x1, int y1) const {
    if (!Known()) return Mixed;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    // Nothing left after clamping also counts as Mixed, the answer that lets a caller skip
    // nothing.
    if (x1 <= x0 || y1 <= y0) return Mixed;
    // This test is exact where tiles are coarse. If a picture 100 texels wide is padded with clear
    // ones, the tile over 96 to 111 is Mixed, yet columns 96 to 99 are still found opaque here.
    if (x1 <= _opaqueWidth && y1 <= _opaqueHeight) return Opaque;
    std::uint8_t kind = 0;
    // The ends are exclusive, hence the - 1: y1 = 32 stops at row 31 / 16 = 1 and does not touch
    // tile row 2.
    for (int r = y0 / kTile; r <= (y1 - 1) / kTile; ++r)
        for (int c = x0 / kTile; c <= (x1 - 1) / kTile; ++c) kind |= _kinds[static_cast<std::size_t>(r) * _columns + c];
    return static_cast<Kind>(kind);
}

namespace {

// A whole number within the rasteriser's precision (a 256th of a pixel), or false.
bool Whole(double v, int& out) {
    // Written as a negated comparison so that NaN fails too; the limit keeps the cast below within
    // an int.
    if (!(std::fabs(v) < 1e7)) return false;
    const double r = std::round(v);
    // Half of a 256th on either side: 10.001 counts as 10, while 10.01 is refused.
    if (std::fabs(v - r) > 1.0 / 512.0) return false;
    out = static_cast<int>(r);
    return true;
}

int UvOffset(const DrawState& s) { return 12 + (s.vertexFormat & FvfDiffuse ? 4 : 0); }

// The pixels [a, b) map to texels by texel = (pixel - offset) * scale (scale is its own inverse).
void PixelsToTexels(int a, int b, int scale, int offset, int& t0, int& t1) {
    // With offset 10, pixels [10, 20) are texels [0, 10). Mirrored with offset 20, the same pixels
    // are again texels [0, 10); the ends change places there so that t0 stays the lower one.
    if (scale > 0) {
        t0 = a - offset;
        t1 = b - offset;
    } else {
        t0 = offset - b;
        t1 = offset - a;
    }
}

}  // namespace

namespace {

// The corners of one quad in whole pixels and its texture coordinates in texels (the texture transform
// left out or plain), when it is a strip of four vertices placed without perspective, of one depth and one
// colour, a rectangle on the screen with u following x and v following y.
struct QuadCorners {
    // Indexed by vertex in strip order, so 0 and 1 share one edge and 2 and 3 the opposite one.
    int x[4], y[4];
    double u[4], v[4];
};

// On false q may be partly filled, so callers must not read it.
bool Corners(const DrawState& s, PrimitiveType type, const std::uint8_t* vertices, int count, int textureWidth,
             int textureHeight, int drawableHeight, QuadCorners& q) {
    if (type != PrimitiveType::TriangleStrip || count != 4 || !vertices) return false;
    if (!(s.vertexFormat & FvfTex1) || textureWidth <= 0 || textureHeight <= 0) return false;
    const int uvAt = UvOffset(s);
    if (s.stride < uvAt + 8) return false;
    // u and v are taken straight from the vertices below, which is right only if the stage leaves
    // them unchanged.
    const std::uint32_t transform = s.Get(TextureStageState::TextureTransformFlags);
    if (transform != TransformDisable && !(transform == TransformCount2 && s.texture0 == Matrix::Identity()))
        return false;
    const Matrix m = s.world * s.view * s.projection;
    // An affine matrix needs no division by w, so out[3] is not used below.
    if (!DrawState::Affine(m)) return false;
    const PixelRect view = ViewportBounds(s, drawableHeight);
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t* at = vertices + static_cast<std::size_t>(k) * s.stride;
        // One depth and one colour: a part of the quad then gets exactly what the quad gave those pixels.
        if (k > 0 && std::memcmp(at + 8, vertices + 8, static_cast<std::size_t>(uvAt) - 8) != 0) return false;
        float p[3], uv[2];
        // Copied out because the vertex bytes need not be aligned for floats.
        std::memcpy(p, at, sizeof p);
        std::memcpy(uv, at + uvAt, sizeof uv);
        float out[4];
        m.Transform(p[0], p[1], p[2], out);
        // Maps -1 to 1 onto the viewport: with a width of 640, an x of 0 lands 320 pixels right of
        // view.x0.
        const double px = view.x0 + (static_cast<double>(out[0]) + 1.0) * 0.5 * s.viewport[2];
        const double py = view.y0 + (static_cast<double>(out[1]) + 1.0) * 0.5 * s.viewport[3];
        if (!Whole(px, q.x[k]) || !Whole(py, q.y[k])) return false;
        q.u[k] = static_cast<double>(uv[0]) * textureWidth;
        q.v[k] = static_cast<double>(uv[1]) * textureHeight;
    }
    // A rectangle on the screen: vertices 0 and 1 along one edge, 0 and 2 along the other, u following x
    // and v following y.
    if (q.x[0] != q.x[2] || q.x[1] != q.x[3] || q.y[0] != q.y[1] || q.y[2] != q.y[3]) return false;
    // Refuses a quad without width or height, so SampleInsets can divide by both.
    if (q.x[0] == q.x[1] || q.y[0] == q.y[2]) return false;
    return q.u[0] == q.u[2] && q.u[1] == q.u[3] && q.v[0] == q.v[1] && q.v[2] == q.v[3];
}

}  // namespace

bool SampleInsets(const DrawState& s, PrimitiveType type, const std::uint8_t* vertices, int count, int textureWidth,
                  int textureHeight, int drawableHeight, float& insetU, float& insetV) {
    insetU = insetV = 0.0f;
    QuadCorners q;
    if (!Corners(s, type, vertices, count, textureWidth, textureHeight, drawableHeight, q)) return false;
    // Pixel centres lie half a pixel inside edges on whole pixels.
    insetU = static_cast<float>(0.5 * std::fabs(q.u[1] - q.u[0]) / std::abs(q.x[1] - q.x[0]));
    // Half the texels per pixel: 64 texels over 128 pixels give 0.25. Taking absolute values gives
    // a mirrored quad the same inset.
    insetV = static_cast<float>(0.5 * std::fabs(q.v[2] - q.v[0]) / std::abs(q.y[2] - q.y[0]));
    return true;
}

// mapping is written only on success; after false it still holds what the caller had in it.
bool MapsTexelsToPixels(const DrawState& s, PrimitiveType type, const std::uint8_t* vertices, int count,
                        int textureWidth, int textureHeight, int drawableHeight, TexelMapping& mapping) {
    QuadCorners q;
    if (!Corners(s, type, vertices, count, textureWidth, textureHeight, drawableHeight, q)) return false;
    const PixelRect view = ViewportBounds(s, drawableHeight);
    const int* x = q.x;
    const int* y = q.y;
    int u[4], v[4];
    for (int k = 0; k < 4; ++k)
        if (!Whole(q.u[k], u[k]) || !Whole(q.v[k], v[k])) return false;
    const int dx = x[1] - x[0], du = u[1] - u[0], dy = y[2] - y[0], dv = v[2] - v[0];
    // Equal lengths mean one texel per pixel; the signs may differ, which is a mirrored quad.
    if (dx == 0 || dy == 0 || std::abs(dx) != std::abs(du) || std::abs(dy) != std::abs(dv)) return false;
    const int uLow = std::min(u[0], u[1]), uHigh = std::max(u[0], u[1]);
    const int vLow = std::min(v[0], v[2]), vHigh = std::max(v[0], v[2]);
    // Beyond the texture's edges the wrap mode would choose the texels, and a plain offset could
    // not describe that.
    if (uLow < 0 || vLow < 0 || uHigh > textureWidth || vHigh > textureHeight) return false;
    TexelMapping result;
    // Mirrored example: x runs from 100 to 164 while u runs from 64 to 0. Then dx is 64 and du is
    // -64, the scale is -1 and the offset is 100 + 64 = 164, so texel edge 0 lies at pixel edge
    // 164.
    result.scaleX = dx == du ? 1 : -1;
    result.scaleY = dy == dv ? 1 : -1;
    result.offsetX = x[0] - result.scaleX * u[0];
    result.offsetY = y[0] - result.scaleY * v[0];
    int tx0, tx1, ty0, ty1;
    PixelsToTexels(view.x0, view.x1, result.scaleX, result.offsetX, tx0, tx1);
    PixelsToTexels(view.y0, view.y1, result.scaleY, result.offsetY, ty0, ty1);
    result.x0 = std::max(uLow, tx0);
    // Keeps the range from turning backwards when the viewport misses the quad: texels 0 to 64
    // against a visible 100 to 200 give x0 = x1 = 100.
    result.x1 = std::max(result.x0, std::min(uHigh, tx1));
    result.y0 = std::max(vLow, ty0);
    result.y1 = std::max(result.y0, std::min(vHigh, ty1));
    mapping = result;
    return true;
}

namespace {

struct Part {
    int x0, x1, y0, y1;  // texels
    AlphaTiles::Kind kind;
};

// The part's two triangles, turned as the quad's were: its corners take the places of the quad's.
void EmitPart(const DrawState& s, const std::uint8_t* vertices, const TexelMapping& mapping, int textureWidth,
              int textureHeight, const Part& part, TexelQuadParts& parts) {
    if (part.kind == AlphaTiles::Clear) return;
    if (part.kind == AlphaTiles::Opaque) {
        PixelRect r;
        // In a mirrored quad the highest texel has the lowest pixel: with offset 164, texels [0,
        // 16) cover pixels [148, 164).
        r.x0 = mapping.offsetX + mapping.scaleX * (mapping.scaleX > 0 ? part.x0 : part.x1);
        r.x1 = r.x0 + (part.x1 - part.x0);
        r.y0 = mapping.offsetY + mapping.scaleY * (mapping.scaleY > 0 ? part.y0 : part.y1);
        r.y1 = r.y0 + (part.y1 - part.y0);
        if (r.Area() > parts.largestOpaque.Area()) parts.largestOpaque = r;
    }
    const int stride = s.stride, uvAt = UvOffset(s);
    // Three corners are enough, as the fourth of a rectangle follows from them.
    float p[3][3], uv[3][2];
    for (int k = 0; k < 3; ++k) {
        std::memcpy(p[k], vertices + static_cast<std::size_t>(k) * stride, sizeof p[k]);
        std::memcpy(uv[k], vertices + static_cast<std::size_t>(k) * stride + uvAt, sizeof uv[k]);
    }
    const double u0 = static_cast<double>(uv[0][0]) * textureWidth, u1 = static_cast<double>(uv[1][0]) * textureWidth;
    const double v0 = static_cast<double>(uv[0][1]) * textureHeight, v2 = static_cast<double>(uv[2][1]) * textureHeight;
    // ua and va lie on vertex 0's side, ub on vertex 1's and vb on vertex 2's. Choosing by the
    // direction of u and v keeps the winding in mirrored quads.
    const int ua = u1 > u0 ? part.x0 : part.x1, ub = u1 > u0 ? part.x1 : part.x0;
    const int va = v2 > v0 ? part.y0 : part.y1, vb = v2 > v0 ? part.y1 : part.y0;
    std::vector<std::uint8_t>& out = part.kind == AlphaTiles::Opaque ? parts.opaque : parts.blended;
    (part.kind == AlphaTiles::Opaque ? parts.opaquePixels : parts.blendedPixels) +=
        static_cast<long long>(part.x1 - part.x0) * (part.y1 - part.y0);
    auto corner = [&](int tu, int tv) {
        const std::size_t at = out.size();
        // Copying a whole vertex brings along the colour and any further bytes; position and
        // texture coordinates are then overwritten. The place is kept as an index because insert
        // may move the vector's memory.
        out.insert(out.end(), vertices, vertices + stride);
        // Shares of the way along each edge: with u from 0 to 64, texel 16 gives 0.25. The
        // divisors are not zero, since the mapping required spans equal to the pixel spans.
        const double fu = (tu - u0) / (u1 - u0), fv = (tv - v0) / (v2 - v0);
        float q[3];
        for (int i = 0; i < 3; ++i)
            q[i] = static_cast<float>(p[0][i] + fu * (static_cast<double>(p[1][i]) - p[0][i]) +
                                      fv * (static_cast<double>(p[2][i]) - p[0][i]));
        const float t[2] = {static_cast<float>(static_cast<double>(tu) / textureWidth),
                            static_cast<float>(static_cast<double>(tv) / textureHeight)};
        std::memcpy(&out[at], q, sizeof q);
        std::memcpy(&out[at + uvAt], t, sizeof t);
    };
    // The strip's triangles: (0, 1, 2), then (2, 1, 3).
    corner(ua, va);
    corner(ub, va);
    corner(ua, vb);
    corner(ua, vb);
    corner(ub, va);
    corner(ub, vb);
}

}  // namespace

void SplitByAlpha(const DrawState& s, const std::uint8_t* vertices, const TexelMapping& mapping, int textureWidth,
                  int textureHeight, const AlphaTiles& tiles, bool opaqueTilesStayBlended, TexelQuadParts& parts) {
    parts = TexelQuadParts();
    constexpr int T = AlphaTiles::kTile;
    // open holds the rectangles that reached the bottom of the tile row before and may still grow;
    // row collects those of the present one.
    std::vector<Part> open, row;
    auto emitUnused = [&](const std::vector<bool>& used) {
        for (std::size_t i = 0; i < open.size(); ++i)
            if (!used[i]) EmitPart(s, vertices, mapping, textureWidth, textureHeight, open[i], parts);
    };
    // Starts on a tile edge: y0 = 20 gives 16, and the max below cuts that first tile back to 20.
    // This way no step straddles two tiles.
    for (int ty = mapping.y0 / T * T; ty < mapping.y1; ty += T) {
        const int top = std::max(ty, mapping.y0), end = std::min(ty + T, mapping.y1);
        row.clear();
        for (int tx = mapping.x0 / T * T; tx < mapping.x1; tx += T) {
            const int left = std::max(tx, mapping.x0), right = std::min(tx + T, mapping.x1);
            AlphaTiles::Kind kind = tiles.Of(left, top, right, end);
            // Done before joining, so such tiles merge with mixed neighbours and land in the
            // blended list; clear tiles are still dropped.
            if (kind == AlphaTiles::Opaque && opaqueTilesStayBlended) kind = AlphaTiles::Mixed;
            if (!row.empty() && row.back().kind == kind && row.back().x1 == left) row.back().x1 = right;
            else row.push_back(Part{left, right, top, end, kind});
        }
        // A run under one of the same columns and kind in the row before continues it.
        std::vector<bool> used(open.size(), false);
        for (Part& r : row)
            for (std::size_t i = 0; i < open.size(); ++i)
                if (!used[i] && open[i].x0 == r.x0 && open[i].x1 == r.x1 && open[i].kind == r.kind &&
                    open[i].y1 == r.y0) {
                    used[i] = true;
                    // The lower run takes over the upper one's top: equal runs at rows 0 to 16 and
                    // 16 to 32 become one part 32 texels high. Marking the upper as used keeps it
                    // from being drawn a second time.
                    r.y0 = open[i].y0;
                    break;
                }
        // What nothing continued cannot grow any more, and must be written before the swap
        // replaces open.
        emitUnused(used);
        open.swap(row);
    }
    // The rectangles that reach the last tile row are still waiting here.
    emitUnused(std::vector<bool>(open.size(), false));
}

}  // namespace gpu
}  // namespace platform
