// Textured quads: every picture of the game is one of these, drawn from
// memory with the current colour and the texture bound last.
#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "render/RenderDevice.h"

using namespace platform::gpu;

namespace {

// Builds textured rectangles as four vertices in the order bottom-left, bottom-right, top-left,
// top-right and sends them to the device as a triangle strip. The integer, inset and partial forms
// convert their arguments and end in DrawTexturedQuadUVF, while free corners, quarter turns and
// gradients fill their own vertex arrays; these paths meet in DrawStrip. Vertices take the shared
// _color, except in DrawGradientQuad, whose callers give a colour for each corner. Texture and
// blend state are not touched here, so both must be set before a call. DrawStripWithDepthTest
// stands apart: it takes finished vertices and switches the depth test around its draw.
TexturedVertex Corner(float x, float y, float z, std::uint32_t color, float u, float v) {
    return TexturedVertex{x, y, z, color, u, v};
}

}  // namespace

// The strip's two triangles are vertices 0, 1, 2 and 1, 2, 3, so the corners must come row by row.
// Given in order around the outline, they would fold the quad over itself.
void RenderDevice::DrawStrip(const TexturedVertex (&quad)[4]) {
    if (!_d3dDevice) return;
    _d3dDevice->SetVertexShader(TEXTURED_VERTEX_FORMAT);
    _d3dDevice->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TexturedVertex));
}

void RenderDevice::DrawTexturedQuad(int x, int y, int width, int height) {
    DrawTexturedQuadUVF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height), 0.0f, 1.0f, 0.0f, 1.0f);
}

void RenderDevice::DrawTexturedQuadF(float x, float y, float width, float height) {
    DrawTexturedQuadUVF(x, y, width, height, 0.0f, 1.0f, 0.0f, 1.0f);
}

// The texture range comes as left, right, bottom, top. All four are floats, so a swapped pair
// compiles and shows up as a mirrored picture.
void RenderDevice::DrawTexturedQuadUV(const Rect& rect, float uLeft, float uRight, float vBottom, float vTop) {
    DrawTexturedQuadUVF(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                        static_cast<float>(rect.height), uLeft, uRight, vBottom, vTop);
}

void RenderDevice::DrawTexturedQuadUVF(float x, float y, float width, float height, float uLeft, float uRight,
                                       float vBottom, float vTop) {
    // The top byte of _color is its alpha. At zero the quad is dropped before any vertex is built,
    // whatever blend mode is set.
    if ((_color >> 24) == 0) return;
    const TexturedVertex quad[4] = {
        Corner(x, y, 0.0f, _color, uLeft, vBottom),
        Corner(x + width, y, 0.0f, _color, uRight, vBottom),
        Corner(x, y + height, 0.0f, _color, uLeft, vTop),
        Corner(x + width, y + height, 0.0f, _color, uRight, vTop),
    };
    DrawStrip(quad);
}

// For a picture that fills just the low corner of its texture: 100 texels of a 128 wide texture
// need a uMax of 0.78125.
void RenderDevice::DrawTexturedQuadPart(int x, int y, int width, int height, float uMax, float vMax) {
    DrawTexturedQuadUVF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height), 0.0f, uMax, 0.0f, vMax);
}

// The margin is a fraction of the texture, not pixels: 0.01 samples from 0.01 to 0.99 on both
// axes. The rectangle keeps its size, so the remaining part is stretched over it, and at 0.5 a
// single point of the texture would fill the quad.
void RenderDevice::DrawTexturedQuadInset(float x, float y, float width, float height, float margin) {
    DrawTexturedQuadUVF(x, y, width, height, margin, 1.0f - margin, margin, 1.0f - margin);
}

void RenderDevice::DrawTexturedQuadCorners(const Vector3& bottomLeft, const Vector3& bottomRight,
                                           const Vector3& topLeft, const Vector3& topRight, float uLeft,
                                           float uRight, float vBottom, float vTop) {
    if ((_color >> 24) == 0) return;
    const TexturedVertex quad[4] = {
        Corner(bottomLeft.x, bottomLeft.y, bottomLeft.z, _color, uLeft, vBottom),
        Corner(bottomRight.x, bottomRight.y, bottomRight.z, _color, uRight, vBottom),
        Corner(topLeft.x, topLeft.y, topLeft.z, _color, uLeft, vTop),
        Corner(topRight.x, topRight.y, topRight.z, _color, uRight, vTop),
    };
    DrawStrip(quad);
}

// Cuts the hole to the quad and draws what is left as up to four pieces, each with its matching
// share of the texture. For a quad from 0 to 100 on both axes and a hole from 40 to 60, these are
// the full-width bands below 40 and above 60, then the two sides between them; the left side gets
// u from 0 to 0.4.
void RenderDevice::DrawTexturedQuadAround(float x, float y, float width, float height, float holeX0, float holeY0,
                                          float holeX1, float holeY1) {
    const float right = x + width, top = y + height;
    const float x0 = std::max(x, holeX0), x1 = std::min(right, holeX1);
    const float y0 = std::max(y, holeY0), y1 = std::min(top, holeY1);
    // A hole that misses the quad, or has no area, leaves the whole picture to draw. Past this
    // point width and height are positive, which the divisions in piece need.
    if (!(x0 < x1 && y0 < y1) || width <= 0.0f || height <= 0.0f) {
        DrawTexturedQuadUVF(x, y, width, height, 0.0f, 1.0f, 0.0f, 1.0f);
        return;
    }
    // Pieces that meet share their corners' very numbers, so no pixel on a seam is drawn twice or left out.
    auto piece = [&](float left, float bottom, float pieceRight, float pieceTop) {
        // A hole that reaches an edge leaves nothing on that side: with holeX0 at or left of x, x0
        // equals x and the left piece is skipped.
        if (!(left < pieceRight && bottom < pieceTop)) return;
        DrawTexturedQuadCorners(Vector3(left, bottom, 0.0f), Vector3(pieceRight, bottom, 0.0f),
                                Vector3(left, pieceTop, 0.0f), Vector3(pieceRight, pieceTop, 0.0f),
                                (left - x) / width, (pieceRight - x) / width, (bottom - y) / height,
                                (pieceTop - y) / height);
    };
    piece(x, y, right, y0);
    piece(x, y1, right, top);
    piece(x, y0, x0, y1);
    piece(x1, y0, right, y1);
}

// Turns the picture by handing the corners different texture coordinates. With y growing upwards,
// 1 is a quarter turn clockwise, 2 a half turn and 3 a quarter turn counter-clockwise: for 1 the
// bottom-left corner shows the picture's bottom-right.
void RenderDevice::DrawTexturedQuadUVOriented(const Rect& rect, float uLeft, float uRight, float vBottom, float vTop,
                                              int orientation) {
    if ((_color >> 24) == 0) return;
    struct UV {
        float u, v;
    };
    // Texture coordinates of the bottom-left, bottom-right, top-left and top-right corners.
    UV uv[4];
    bool turned = false;
    switch (orientation) {
    case 0: uv[0] = {uLeft, vBottom}; uv[1] = {uRight, vBottom}; uv[2] = {uLeft, vTop}; uv[3] = {uRight, vTop}; break;
    case 1: uv[0] = {uRight, vBottom}; uv[1] = {uRight, vTop}; uv[2] = {uLeft, vBottom}; uv[3] = {uLeft, vTop};
        turned = true;
        break;
    case 2: uv[0] = {uRight, vTop}; uv[1] = {uLeft, vTop}; uv[2] = {uRight, vBottom}; uv[3] = {uLeft, vBottom}; break;
    case 3: uv[0] = {uLeft, vTop}; uv[1] = {uLeft, vBottom}; uv[2] = {uRight, vTop}; uv[3] = {uRight, vBottom};
        turned = true;
        break;
    // Orientations are not wrapped, so 4 draws nothing rather than acting as 0.
    default: return;
    }
    // A quarter turn turns the rectangle with the picture.
    const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
    // A 30 by 10 rectangle covers 10 by 30 after a quarter turn. It keeps its lower-left corner at
    // x, y and does not turn about its centre.
    const float w = static_cast<float>(turned ? rect.height : rect.width);
    const float h = static_cast<float>(turned ? rect.width : rect.height);
    const TexturedVertex quad[4] = {
        Corner(x, y, 0.0f, _color, uv[0].u, uv[0].v),
        Corner(x + w, y, 0.0f, _color, uv[1].u, uv[1].v),
        Corner(x, y + h, 0.0f, _color, uv[2].u, uv[2].v),
        Corner(x + w, y + h, 0.0f, _color, uv[3].u, uv[3].v),
    };
    DrawStrip(quad);
}

void RenderDevice::DrawGradientQuad(const Vector3& bottomLeft, const Vector3& bottomRight, const Vector3& topLeft,
                                    const Vector3& topRight, const Color& cBottomLeft, const Color& cBottomRight,
                                    const Color& cTopLeft, const Color& cTopRight, float uLeft, float uRight,
                                    float vBottom, float vTop) {
    // Alpha blends from corner to corner, so one visible corner is enough to need the draw.
    // _color, and with it the alpha stack, has no say here.
    if (cBottomLeft.alpha == 0 && cBottomRight.alpha == 0 && cTopLeft.alpha == 0 && cTopRight.alpha == 0) return;
    const TexturedVertex quad[4] = {
        Corner(bottomLeft.x, bottomLeft.y, bottomLeft.z, cBottomLeft.ToArgb(), uLeft, vBottom),
        Corner(bottomRight.x, bottomRight.y, bottomRight.z, cBottomRight.ToArgb(), uRight, vBottom),
        Corner(topLeft.x, topLeft.y, topLeft.z, cTopLeft.ToArgb(), uLeft, vTop),
        Corner(topRight.x, topRight.y, topRight.z, cTopRight.ToArgb(), uRight, vTop),
    };
    DrawStrip(quad);
}

// primitiveCount counts triangles, and a strip needs two vertices more than that: 6 triangles read
// 8 vertices from the array.
void RenderDevice::DrawStripWithDepthTest(const TexturedVertex* vertices, int primitiveCount) {
    if (!_d3dDevice || !vertices || primitiveCount <= 0) return;
    _d3dDevice->SetRenderState(RenderState::ZEnable, 1);
    _d3dDevice->SetRenderState(RenderState::ZFunc, CmpLessEqual);
    _d3dDevice->SetVertexShader(TEXTURED_VERTEX_FORMAT);
    _d3dDevice->DrawPrimitiveUP(PrimitiveType::TriangleStrip, primitiveCount, vertices, sizeof(TexturedVertex));
    // The depth test is left off whatever it was before, as the flat quads expect, while the
    // comparison stays at less-or-equal.
    _d3dDevice->SetRenderState(RenderState::ZEnable, 0);
}
