// The two shine effects: an additive band sweeping across a picture in
// strips, and a diagonal glint over the picture's top-left cell.
#include <cmath>

#include "core/Color.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace platform::gpu;

// Lays moving light over a picture by drawing parts of it again with additive blending and an
// alpha worked out for each corner. Both effects draw through DrawGradientQuad, so the device's
// current colour plays no part. DrawShineStrips uses the texture already bound, whereas
// DrawShineCell binds the one it is given. Each sets its blend factors first and ends on the
// normal alpha blend, not on whatever was set before the call.
void RenderDevice::DrawShineStrips(float width, float height, float textureWidth, float textureHeight, int strips,
                                   float position) {
    if (!_d3dDevice || strips <= 0) return;
    _d3dDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    _d3dDevice->SetRenderState(RenderState::DestBlend, BlendOne);
    const float s = width / static_cast<float>(strips);
    const float vTop = height / textureHeight;
    // The first strip's left edge starts fully transparent.
    int previousAlpha = 0;
    for (int i = 0; i < strips; ++i) {
        const float x0 = static_cast<float>(i) * s, x1 = static_cast<float>(i + 1) * s;
        const float u0 = x0 / textureWidth, u1 = x1 / textureWidth;
        // The bright band sits on strip 24 x position and falls off faster on its right.
        const float d = static_cast<float>(i) / 24.0f - position;
        // With position 0.5, strip 12 gets 255, strip 11 gets 222 and strip 13 gets 225. The light
        // reaches zero about 7.9 strips to the left and 8.7 to the right, however many strips are
        // drawn.
        const float t = d < 0.0f ? d * 770.0f : d * 700.0f;
        float a = 255.0f - std::fabs(t);
        a = a < 0.0f ? 0.0f : a > 255.0f ? 255.0f : a;
        const int alpha = static_cast<int>(a);
        const Color left(255, 255, 255, static_cast<unsigned char>(previousAlpha));
        const Color right(255, 255, 255, static_cast<unsigned char>(alpha));
        // Under additive blending the second pass adds the same light once more.
        for (int twice = 0; twice < 2; ++twice)
            DrawGradientQuad(Vector3(x0, 0, 0), Vector3(x1, 0, 0), Vector3(x0, height, 0), Vector3(x1, height, 0),
                             left, right, left, right, u0, u1, 0.0f, vTop);
        // The next strip starts with the alpha this one ended on, so the brightness has no step at
        // the seam.
        previousAlpha = alpha;
    }
    _d3dDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    _d3dDevice->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
}

void RenderDevice::DrawShineCell(RectangleTexture* texture, float a, float b, int maxAlpha, std::uint32_t color) {
    if (!_d3dDevice || !texture) return;
    ::Texture::Bind(texture);
    _d3dDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    _d3dDevice->SetRenderState(RenderState::DestBlend, BlendOne);
    const float tw = static_cast<float>(texture->_textureWidth);
    const float th = static_cast<float>(texture->_textureHeight);
    const float picture = static_cast<float>(texture->_imageHeight);
    // The cell is the 40 rows ending at the picture's height: for 100 rows in a 128 high texture,
    // v runs from 0.46875 to 0.78125.
    const float vLow = (picture - 40.0f) / th, vHigh = picture / th;
    const unsigned char red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;

    auto cornerColor = [&](int gx, int gy) {
        // The delay grows from 0 at the top-left corner to a / 2 at the bottom-right and is equal
        // along each diagonal. With a = 2 and b = 0.5, t is 1, 0.5 and 0 at the top-left, middle
        // and bottom-right, so the middle diagonal shines at maxAlpha and both ends are dark.
        float t = a * b - static_cast<float>(gx - gy + 5) / 10.0f * a / 2.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const float sine = std::sin(3.14159265f * t);
        int alpha;
        if (sine <= 0.0f) alpha = 0;
        else if (sine >= 1.0f) alpha = maxAlpha;
        else alpha = static_cast<int>(static_cast<float>(maxAlpha) * sine);
        alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
        return Color(red, green, blue, static_cast<unsigned char>(alpha));
    };
    for (int j = 0; j < 5; ++j) {
        const float y0 = 8.0f * j, y1 = 8.0f * (j + 1);
        const float v0 = vLow + (vHigh - vLow) * (j / 5.0f);
        const float v1 = vLow + (vHigh - vLow) * ((j + 1) / 5.0f);
        for (int i = 0; i < 5; ++i) {
            const float x0 = 8.0f * i, x1 = 8.0f * (i + 1);
            const float u0 = (i / 5.0f) * 40.0f / tw, u1 = ((i + 1) / 5.0f) * 40.0f / tw;
            DrawGradientQuad(Vector3(x0, y0, 0), Vector3(x1, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0),
                             cornerColor(i, j), cornerColor(i + 1, j), cornerColor(i, j + 1),
                             cornerColor(i + 1, j + 1), u0, u1, v0, v1);
        }
    }
    _d3dDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    _d3dDevice->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
}
