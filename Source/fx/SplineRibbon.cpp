/*
 * Turns three splines into a triangle strip and lights part of it by rewriting vertex alpha. Build
 * fixes the geometry; the progress setters only recolour it and store the progress that Draw
 * scrolls the texture by. Build therefore comes first, and again after a curve changes, while a
 * new band width shows at the next SetProgress.
 */
#include "fx/SplineRibbon.h"

#include <algorithm>
#include <cmath>

#include "render/RenderDevice.h"

void SplineRibbon::Build() {
    _x.CalculateGradient(false);
    _y.CalculateGradient(false);
    _width.CalculateGradient(false);
    _vertices.clear();
    _vertices.reserve(2 * (SEGMENTS + 1));
    for (int i = 0; i <= SEGMENTS; ++i) {
        const float t = i * 0.02f;
        const float px = _x.getGlobalFrame(t), py = _y.getGlobalFrame(t);
        const float dx = _x.getGlobalGradient(t), dy = _y.getGlobalGradient(t);
        const float w = _width.getGlobalFrame(t);
        const float length = std::sqrt(dx * dx + dy * dy);
        // Where the curve stands still it has no side to widen towards: the pair meets on the line.
        float ox = 0.0f, oy = 0.0f;
        // The offset is the tangent turned a quarter and scaled to w, so the full width is 2w. A
        // negative width also collapses the pair.
        if (length > 0.0f && w >= 0.0f) {
            ox = dy / length * w;
            oy = -dx / length * w;
        }
        _vertices.push_back(TexturedVertex{px + ox, py + oy, 0.0f, 0x01010101u, t, 0.0f});
        _vertices.push_back(TexturedVertex{px - ox, py - oy, 0.0f, 0x01010101u, t, 1.0f});
    }
    _primitiveCount = 2 * SEGMENTS;
    _segments = SEGMENTS;
    SetProgress(0.0f);
}

void SplineRibbon::SetProgress(float p) { SetProgressColored(p, 0xFFFFFF); }

// The band's centre d runs from -c to 1 + c, so it enters and leaves completely. With c = 0.25 and
// p = 0.5, d is 0.5; pair 25 stands at 25/51, about 0.01 away, and gets alpha of about 245.
// Opacity falls to 0 at distance c.
void SplineRibbon::SetProgressColored(float p, std::uint32_t rgb) {
    _progress = p;
    const float c = _bandWidth;
    const float d = p * (2 * c + 1) - c;
    for (int i = 0; i <= _segments && 2 * i + 1 < static_cast<int>(_vertices.size()); ++i) {
        const float e = static_cast<float>(i) / (_segments + 1);
        const float distance = std::fabs(d - e);
        // A band of no width lights only the pair it stands on.
        const float a = c > 0.0f ? 255.0f - distance * 255.0f / c : (distance == 0.0f ? 255.0f : 0.0f);
        const std::uint32_t alpha = a > 0.0f ? static_cast<std::uint32_t>(std::min(a, 255.0f)) : 0u;
        const std::uint32_t colour = alpha << 24 | (rgb & 0x00FFFFFF);
        _vertices[2 * i].diffuse = _vertices[2 * i + 1].diffuse = colour;
    }
}

void SplineRibbon::SetSolidColor(std::uint32_t argb, float p) {
    _progress = p;
    for (TexturedVertex& v : _vertices) v.diffuse = argb;
}

void SplineRibbon::GetHeadPoint(float& x, float& y, float& end) const {
    // This is the band's centre plus its half-width: with 0.25, progress 0.5 gives 0.75, and the
    // end is reached at 2/3.
    float a = (2 * _bandWidth + 1) * _progress;
    end = a >= 1.0f ? 1.0f : 0.0f;
    a = std::clamp(a, 0.0f, 1.0f);
    x = _x.getGlobalFrame(a);
    y = _y.getGlobalFrame(a);
}

void SplineRibbon::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.Translate(-_progress * _scrollFactor, 0.0f, 0.0f);
    device.Scale(_textureScale, 1.0f, 1.0f);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawStripWithDepthTest(_vertices.data(), std::min(_primitiveCount, static_cast<int>(_vertices.size()) - 2));
    // The texture matrix is reset so that the scroll does not carry over into later drawing.
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
}
