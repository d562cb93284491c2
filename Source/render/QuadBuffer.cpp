/*
 * Builds textured quads in ordinary memory and copies them to a device vertex buffer when they are
 * drawn. Create sizes both stores, the setters write six vertices at a quad's index, and Draw
 * uploads the first quads of the batch and issues one triangle list. DrawWithAlpha fades the
 * stored vertices for the length of one Draw and then puts them back. Setters therefore have no
 * visible effect until the next draw.
 */
#include "render/QuadBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Color.h"
#include "render/RenderDevice.h"

using namespace platform::gpu;

QuadBuffer::~QuadBuffer() { Release(); }

// Without a GPU device the vertices are still allocated, so the setters work and Draw submits
// nothing. A negative count becomes 0.
void QuadBuffer::Create(int quadCount, RenderDevice* device) {
    Release();
    _device = device ? device : &TheRenderDevice();
    if (quadCount < 0) quadCount = 0;
    _vertexCount = 6 * quadCount;
    // Quads that are never set have all corners at one point and cover no pixels.
    _vertices.assign(static_cast<size_t>(_vertexCount), TexturedVertex{0, 0, 0, 0, 0, 0});
    Device* gpu = _device->GetDevice();
    if (gpu && quadCount > 0)
        _vertexBuffer = gpu->CreateVertexBuffer(quadCount * 6 * static_cast<int>(sizeof(TexturedVertex)),
                                                TEXTURED_VERTEX_FORMAT);
}

// Can be called repeatedly, as the buffer pointer is cleared. The device pointer is kept.
void QuadBuffer::Release() {
    if (_vertexBuffer) {
        _vertexBuffer->Release();
        _vertexBuffer = nullptr;
    }
    std::vector<TexturedVertex>().swap(_vertices);
    _vertexCount = 0;
}

// For a batch of 3 quads there are 18 vertices: index 2 needs 2 * 6 + 6 = 18 and passes, index 3
// needs 24 and is refused.
bool QuadBuffer::Writable(int index) const {
    // Callers keep indices in range; one that is not must still not write past the batch.
    return index >= 0 && static_cast<size_t>(index) * 6 + 6 <= _vertices.size();
}

void QuadBuffer::SetQuad(int index, const Color& color, float x, float y, float width, float height) {
    if (!Writable(index)) return;
    const std::uint32_t c = color.ToArgb();
    TexturedVertex* v = &_vertices[static_cast<size_t>(index) * 6];
    // Vertices 1 and 2 are the ends of the shared diagonal and are repeated as 3 and 4. The two
    // triangles wind in opposite directions, so both show only with culling off.
    v[0] = {x, y, 0.0f, c, 0.0f, 0.0f};
    v[1] = {x + width, y, 0.0f, c, 1.0f, 0.0f};
    v[2] = {x, y + height, 0.0f, c, 0.0f, 1.0f};
    v[3] = v[1];
    v[4] = v[2];
    v[5] = {x + width, y + height, 0.0f, c, 1.0f, 1.0f};
}

void QuadBuffer::SetRotatedQuad(int index, float centerX, float centerY, float width, float height, float angle,
                                const Color& color, float uLeft, float uRight, float vBottom, float vTop) {
    SetRotatedQuadArgb(index, centerX, centerY, width, height, angle, color.ToArgb(), uLeft, uRight, vBottom, vTop);
}

void QuadBuffer::SetRotatedQuadCentered(std::uint32_t argb, int index, float centerX, float centerY, float width,
                                        float height, float angle) {
    SetRotatedQuadArgb(index, centerX, centerY, width, height, angle, argb, 0.0f, 1.0f, 0.0f, 1.0f);
}

void QuadBuffer::SetRotatedQuadArgb(int index, float centerX, float centerY, float width, float height, float angle,
                                    std::uint32_t argb, float uLeft, float uRight, float vBottom, float vTop) {
    if (!Writable(index)) return;
    const float c = std::cos(angle), s = std::sin(angle);
    // Rotates an offset from the centre by angle, in radians, then moves it into place: at a
    // quarter turn the offset (1, 0) becomes (0, 1).
    auto corner = [&](float dx, float dy, float u, float v) {
        return TexturedVertex{centerX + c * dx - s * dy, centerY + s * dx + c * dy, 0.0f, argb, u, v};
    };
    const float hw = width / 2.0f, hh = height / 2.0f;
    TexturedVertex* v = &_vertices[static_cast<size_t>(index) * 6];
    v[0] = corner(-hw, -hh, uLeft, vBottom);
    v[1] = corner(+hw, -hh, uRight, vBottom);
    v[2] = corner(-hw, +hh, uLeft, vTop);
    v[3] = v[1];
    v[4] = v[2];
    v[5] = corner(+hw, +hh, uRight, vTop);
}

void QuadBuffer::SetQuadCorners(int index, const TexturedVertex (&corners)[4]) {
    if (!Writable(index)) return;
    // Split as the rectangles are, along the diagonal from the second corner to the fourth.
    TexturedVertex* v = &_vertices[static_cast<size_t>(index) * 6];
    // Corners 1 and 3 are used by both triangles; corners 0 and 2 lie on either side of that
    // diagonal and appear once.
    v[0] = corners[0];
    v[1] = corners[1];
    v[2] = corners[3];
    v[3] = corners[1];
    v[4] = corners[3];
    v[5] = corners[2];
}

void QuadBuffer::Draw(int quadCount) {
    if (quadCount > QuadCount()) quadCount = QuadCount();
    if (quadCount < 0) quadCount = 0;
    // VertexCount() reports this last requested amount, even if nothing is submitted below. The
    // limit comes from the vector's size, so drawing few quads does not restrict a later draw.
    _vertexCount = 6 * quadCount;
    Device* gpu = _device ? _device->GetDevice() : nullptr;
    if (!gpu || !_vertexBuffer || quadCount == 0) return;
    const int bytes = _vertexCount * static_cast<int>(sizeof(TexturedVertex));
    void* target = _vertexBuffer->Lock(0, bytes);
    if (!target) return;
    std::memcpy(target, _vertices.data(), static_cast<size_t>(bytes));
    _vertexBuffer->Unlock();
    gpu->SetVertexShader(TEXTURED_VERTEX_FORMAT);
    gpu->SetStreamSource(0, _vertexBuffer, sizeof(TexturedVertex));
    // Three vertices a triangle, so two triangles for each quad.
    gpu->DrawPrimitive(PrimitiveType::TriangleList, 0, _vertexCount / 3);
}

void QuadBuffer::DrawWithAlpha(int quadCount) {
    if (!_device) return;
    if (quadCount > QuadCount()) quadCount = QuadCount();
    if (quadCount <= 0) return;
    // Integer fading (a shift, not a division); the stored colours stay unfaded.
    const std::uint32_t a = _device->GetCurrentColor() >> 24;
    const auto end = _vertices.begin() + 6 * quadCount;
    // Only the quads about to be drawn are saved. Draw copies them into the vertex buffer before
    // it returns, so they can be restored straight after.
    const std::vector<TexturedVertex> saved(_vertices.begin(), end);
    for (auto v = _vertices.begin(); v != end; ++v) {
        // Example: 128 under a current alpha of 128 gives 128 * 128 >> 8 = 64. Because of the
        // shift, 255 under 255 gives 254, not 255.
        const std::uint32_t alpha = (v->diffuse >> 24) * a >> 8;
        v->diffuse = alpha << 24 | (v->diffuse & 0x00FFFFFF);
    }
    Draw(quadCount);
    std::copy(saved.begin(), saved.end(), _vertices.begin());
}
