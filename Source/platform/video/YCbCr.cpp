/*
 * Turns a rectangle of a planar picture into four-byte pixels with integer sums of table entries.
 * ConvertYCbCrToBgra first checks the rectangle against all three planes, so the pixel loop needs
 * no bounds tests. The tables are built on first use and only read afterwards.
 */
#include "platform/video/YCbCr.h"

#include <cmath>

namespace platform {
namespace video {

namespace {

// The BT.601 video-range factors in 16.16 fixed point, one table entry per sample value.
struct Tables {
    int luma[256];
    int redFromCr[256];
    int greenFromCb[256];
    int greenFromCr[256];
    int blueFromCb[256];

    Tables() {
        for (int i = 0; i < 256; ++i) {
            // The added 32768 is one half in 16.16, so the shift in Clamp8 rounds to nearest. Only
            // luma carries it, because each colour sums luma once: sample 235 gives about 254.9999
            // and comes out as 255, not 254.
            luma[i] = static_cast<int>(std::lround(1.164383 * (i - 16) * 65536.0)) + 32768;
            redFromCr[i] = static_cast<int>(std::lround(1.596027 * (i - 128) * 65536.0));
            greenFromCb[i] = static_cast<int>(std::lround(-0.391762 * (i - 128) * 65536.0));
            greenFromCr[i] = static_cast<int>(std::lround(-0.812968 * (i - 128) * 65536.0));
            blueFromCb[i] = static_cast<int>(std::lround(2.017232 * (i - 128) * 65536.0));
        }
    }
};

// A function's static is initialised once even when several decoding threads arrive together.
const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

inline std::uint8_t Clamp8(int v) {
    v >>= 16;
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// right and bottom are the last column and row inside the rectangle, not one past it. A negative
// stride is accepted for rows stored bottom up, with data at the top row.
bool Holds(const PixelPlane& plane, int left, int top, int right, int bottom) {
    return plane.data && left >= 0 && top >= 0 && right < plane.width && bottom < plane.height &&
           (plane.stride >= plane.width || plane.stride <= -plane.width);
}

}  // namespace

bool ConvertYCbCrToBgra(const PixelPlane& y, const PixelPlane& cb, const PixelPlane& cr, int chromaShiftX,
                        int chromaShiftY, int left, int top, int width, int height, std::uint8_t* out) {
    if (!out || width <= 0 || height <= 0 || chromaShiftX < 0 || chromaShiftX > 1 || chromaShiftY < 0 ||
        chromaShiftY > 1) {
        return false;
    }
    const int right = left + width - 1, bottom = top + height - 1;
    if (!Holds(y, left, top, right, bottom)) return false;
    // Shifting the inclusive corners covers partly used chroma samples: columns 3 to 6 need chroma
    // 1 to 3.
    const int cLeft = left >> chromaShiftX, cTop = top >> chromaShiftY;
    const int cRight = right >> chromaShiftX, cBottom = bottom >> chromaShiftY;
    if (!Holds(cb, cLeft, cTop, cRight, cBottom) || !Holds(cr, cLeft, cTop, cRight, cBottom)) return false;

    const Tables& t = TheTables();
    for (int row = 0; row < height; ++row) {
        const int fy = top + row;
        const std::uint8_t* yRow = y.data + static_cast<std::ptrdiff_t>(fy) * y.stride;
        const std::uint8_t* cbRow = cb.data + static_cast<std::ptrdiff_t>(fy >> chromaShiftY) * cb.stride;
        const std::uint8_t* crRow = cr.data + static_cast<std::ptrdiff_t>(fy >> chromaShiftY) * cr.stride;
        std::uint8_t* o = out + static_cast<size_t>(row) * width * 4;
        for (int col = 0; col < width; ++col) {
            const int fx = left + col;
            const int l = t.luma[yRow[fx]];
            // Chroma is picked by the column in the whole plane, not in the rectangle, so an odd
            // left still pairs correctly: with left 3, the first pixel uses sample 1 and the
            // second sample 2.
            const int u = cbRow[fx >> chromaShiftX];
            const int v = crRow[fx >> chromaShiftX];
            o[0] = Clamp8(l + t.blueFromCb[u]);
            o[1] = Clamp8(l + t.greenFromCb[u] + t.greenFromCr[v]);
            o[2] = Clamp8(l + t.redFromCr[v]);
            o[3] = 255;
            o += 4;
        }
    }
    return true;
}

}  // namespace video
}  // namespace platform
