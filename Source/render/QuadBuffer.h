#pragma once

#include <cstdint>
#include <vector>

#include "render/TexturedVertex.h"

struct Color;
class RenderDevice;

namespace platform {
namespace gpu {
class VertexBuffer;
}
}  // namespace platform

// A batch of quads of one texture, drawn as one triangle list from a vertex
// buffer; each quad is two triangles (six vertices) placed on its own.
// Callers keep every index below the quad count given to Create.
class QuadBuffer {
public:
    QuadBuffer() = default;
    ~QuadBuffer();
    QuadBuffer(const QuadBuffer&) = delete;
    QuadBuffer& operator=(const QuadBuffer&) = delete;

    // On the given device, or the program's one when null. A second Create
    // replaces the first.
    void Create(int quadCount, RenderDevice* device = nullptr);
    void Release();

    void SetQuad(int index, const Color& color, float x, float y, float width, float height);
    void SetRotatedQuad(int index, float centerX, float centerY, float width, float height, float angle,
                        const Color& color, float uLeft, float uRight, float vBottom, float vTop);
    // The same with the whole picture (u and v 0..1) and the colour as the device value 0xAARRGGBB.
    void SetRotatedQuadCentered(std::uint32_t argb, int index, float centerX, float centerY, float width,
                                float height, float angle);
    // A texture rectangle and the device colour: what a batch of thousands of quads a frame writes.
    void SetRotatedQuadArgb(int index, float centerX, float centerY, float width, float height, float angle,
                            std::uint32_t argb, float uLeft, float uRight, float vBottom, float vTop);
    // Four corners in order around a convex quad (any shape), each with its own texture coordinates.
    void SetQuadCorners(int index, const TexturedVertex (&corners)[4]);
    void Draw(int quadCount);
    // Every vertex's alpha times the current colour's alpha / 256, for this draw only.
    void DrawWithAlpha(int quadCount);

    int QuadCount() const { return static_cast<int>(_vertices.size()) / 6; }
    int VertexCount() const { return _vertexCount; }
    const std::vector<TexturedVertex>& Vertices() const { return _vertices; }

private:
    bool Writable(int index) const;

    platform::gpu::VertexBuffer* _vertexBuffer = nullptr;
    int _vertexCount = 0;
    std::vector<TexturedVertex> _vertices;
    RenderDevice* _device = nullptr;
};
