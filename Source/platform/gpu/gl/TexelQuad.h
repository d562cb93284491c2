#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/gl/GlDrawList.h"

namespace platform {
namespace gpu {

// Which texels of a picture are clear (alpha 0), opaque (alpha 255) or neither, by square tiles. A
// software driver pays for every pixel a draw covers, most for the blended ones: a picture drawn texel
// for texel (the backgrounds, the scenery planes) can leave out its clear tiles and draw its opaque
// ones without blending, and nothing on the screen changes.
class AlphaTiles {
public:
    static constexpr int kTile = 16;
    // Bits, so that a tile holding both clear and opaque texels is Mixed.
    enum Kind : std::uint8_t { Clear = 1, Opaque = 2, Mixed = 3 };

    // Bytes B, G, R, A, row 0 first, as a texture holds them; every texel of [0, opaqueWidth) x
    // [0, opaqueHeight) is opaque (a picture padded to a larger texture ends inside a tile).
    void Measure(const std::uint8_t* bgra, int width, int height, int opaqueWidth, int opaqueHeight);
    // Every texel opaque (a picture without alpha).
    void MeasureOpaque(int width, int height);
    void Forget();
    bool Known() const { return _columns > 0; }
    // The kind of every texel in the rectangle [x0, x1) x [y0, y1), clamped to the picture; Mixed when unknown.
    Kind Of(int x0, int y0, int x1, int y1) const;

private:
    int _width = 0, _height = 0, _columns = 0, _rows = 0;
    int _opaqueWidth = 0, _opaqueHeight = 0;
    std::vector<std::uint8_t> _kinds;
};

// How a quad puts texels on pixels: pixel = texel * scale + offset on each axis, scale +1 or -1 and a
// whole offset, so that each pixel's centre falls on a texel's centre.
struct TexelMapping {
    int scaleX = 1, scaleY = 1;
    int offsetX = 0, offsetY = 0;
    // The texels the quad shows inside its viewport, [x0, x1) x [y0, y1).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Whether the draw is one quad (a strip of four vertices, colours in OpenGL's byte order, one colour and
// one depth) that puts each texel of a texture of that size inside [0, 1] on exactly one pixel: then a
// linear filter samples each texel at its centre, which is what the nearest texel gives, and any part of
// the quad can be drawn on its own with the same pixels.
bool MapsTexelsToPixels(const DrawState& state, PrimitiveType type, const std::uint8_t* vertices, int count,
                        int textureWidth, int textureHeight, int drawableHeight, TexelMapping& mapping);

// For one quad (a strip of four vertices) whose edges lie on whole pixels, with u following x and v following
// y: how far inside its texture coordinates' range, in texels, the centres of the pixels it covers sample
// (half a pixel's worth); false, and no inset, for any other draw.
bool SampleInsets(const DrawState& state, PrimitiveType type, const std::uint8_t* vertices, int count,
                  int textureWidth, int textureHeight, int drawableHeight, float& insetU, float& insetV);

// The quad's parts with something to draw, as triangle lists in its own vertex layout and winding: the
// parts whose texels are all opaque, then the rest; clear parts are left out. Each part is a rectangle of
// whole tiles (cut at the viewport's edges), placed by interpolating the quad's corners.
struct TexelQuadParts {
    std::vector<std::uint8_t> opaque;
    std::vector<std::uint8_t> blended;
    long long opaquePixels = 0;
    long long blendedPixels = 0;
    // The largest opaque part, in pixels.
    PixelRect largestOpaque;
};
void SplitByAlpha(const DrawState& state, const std::uint8_t* vertices, const TexelMapping& mapping,
                  int textureWidth, int textureHeight, const AlphaTiles& tiles, bool opaqueTilesStayBlended,
                  TexelQuadParts& parts);

}  // namespace gpu
}  // namespace platform
