/*
 * Small helpers for effects: they build a key curve in one call, draw pictures from padded
 * textures at their own pixel size, and turn packed numbers into colours, with null textures
 * passed through or skipped.
 */
#include "match3/EffectCurves.h"

#include <algorithm>

#include "core/Math.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace EffectCurves {

SplinePath<float> Curve(std::initializer_list<float> keys, bool prepare) {
    SplinePath<float> curve;
    for (float key : keys) curve.addKey(key);
    if (prepare) curve.CalculateGradient(false);
    return curve;
}

RectangleTexture* Clamped(RectangleTexture* texture) {
    // The mode is stored in the texture object itself, so it holds for everyone who uses that
    // texture.
    if (texture) texture->_addressMode = 1;
    return texture;
}

RectangleTexture* ClampedPicture(const char* id) { return Clamped(Core::resourceManager.GetTexture(id)); }

void DrawImage(RectangleTexture* texture, float x, float y) {
    if (!texture) return;
    Texture::Bind(texture);
    const float w = float(texture->_imageWidth);
    const float h = float(texture->_imageHeight);
    // The image fills the texture from (0, 0), so 100 pixels of 128 end at 0.78; the max keeps a
    // zero size from dividing.
    TheRenderDevice().DrawTexturedQuadUVF(x, y, w, h, 0.0f, w / float(std::max(texture->_textureWidth, 1)), 0.0f,
                                          h / float(std::max(texture->_textureHeight, 1)));
}

void DrawImageCentred(RectangleTexture* texture) {
    if (!texture) return;
    DrawImage(texture, -float(texture->_imageWidth / 2), -float(texture->_imageHeight / 2));
}

void DrawTexture(RectangleTexture* texture, float x, float y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuadF(x, y, float(texture->_textureWidth), float(texture->_textureHeight));
}

Color ArgbColor(std::uint32_t argb) {
    return Color((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, static_cast<unsigned char>(argb >> 24));
}

Color RgbColor(std::uint32_t rgb, int alpha) {
    // Clamped before the cast, since 300 would otherwise wrap to 44.
    return Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, static_cast<unsigned char>(std::clamp(alpha, 0, 255)));
}

int ClampAlpha(float value) { return std::clamp(TruncateToInt(value), 0, 255); }

}  // namespace EffectCurves
