#pragma once

#include <cstdint>

namespace platform {
namespace video {

// One plane of a decoded picture, rows top first.
struct PixelPlane {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The shown rectangle of a Y'CbCr picture (video range, ITU-R BT.601) as width x height pixels of blue, green,
// red, 255, top row first, into out. Chroma planes are smaller by chromaShiftX / chromaShiftY (0 or 1).
// False, and nothing written, when the rectangle does not lie inside the planes.
bool ConvertYCbCrToBgra(const PixelPlane& y, const PixelPlane& cb, const PixelPlane& cr, int chromaShiftX,
                        int chromaShiftY, int left, int top, int width, int height, std::uint8_t* out);

}  // namespace video
}  // namespace platform
