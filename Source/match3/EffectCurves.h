#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/Color.h"

#include "core/Spline.h"

class RectangleTexture;

namespace EffectCurves {

// A curve through the keys in order; prepared (smooth gradients) unless told otherwise, when each key's
// gradient stays its value.
SplinePath<float> Curve(std::initializer_list<float> keys, bool prepare = true);

// The picture with clamped addressing (its edges do not bleed into the opposite side when scaled); null
// stays null.
RectangleTexture* Clamped(RectangleTexture* texture);
// The picture by its "#" name, clamped; null (logged once by the resource manager) when missing.
RectangleTexture* ClampedPicture(const char* id);

// Binds the picture and draws its image part with the corner at (x, y), at its image size.
void DrawImage(RectangleTexture* texture, float x, float y);
// The same, centred on the current origin.
void DrawImageCentred(RectangleTexture* texture);
// Binds the picture and draws the whole texture with the corner at (x, y), at the texture size.
void DrawTexture(RectangleTexture* texture, float x, float y);

// A device colour 0xAARRGGBB, and 0xRRGGBB with an alpha of its own (clamped to 0..255).
Color ArgbColor(std::uint32_t argb);
Color RgbColor(std::uint32_t rgb, int alpha);

// 0..255 from a float that may be anything.
int ClampAlpha(float value);

}  // namespace EffectCurves
