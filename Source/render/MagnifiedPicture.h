#pragma once

#include <cstdint>
#include <vector>

#include "render/ImageInfo.h"

// A repeating picture (wrap addressing) that is drawn with a linear filter at about its own size or larger
// costs a software rasterizer several times what point sampling does. Sampled bilinearly, as the device's filter
// samples it, at factorX (factorY) times its resolution across (down), the picture drawn with point sampling shows
// the same pixels to within 1 / (2 factor) of a texel's place on each axis.
// Bytes B, G, R, A, width x height (rows in the order they are uploaded); the result is (factorX width) x (factorY
// height) in the same layout. Empty for a picture or factor that is not positive.
std::vector<std::uint8_t> MagnifyRepeating(const std::uint8_t* bgra, int width, int height, int factorX,
                                           int factorY);

// The picture in the shared pixel buffer (four bytes a texel) replaced by MagnifyRepeating of it, its size
// updated; false, and nothing changed, when it is not four bytes a texel or the result would not fit.
bool MagnifyRepeatingInPlace(ImageInfo& info, int factorX, int factorY);
