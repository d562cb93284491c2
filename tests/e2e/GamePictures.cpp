/*
 * Turns game images and drawn frames into numbers that tests can compare. Pictures and frames
 * share one colour form, red in the top byte and alpha in the lowest, so a single tolerance check
 * serves both. Some measures walk every pixel in window coordinates; the others sample a grid in
 * game space, where y points up, and flip each row before reading.
 */
#include "GamePictures.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <algorithm>

#include "render/ImageInfo.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"

bool GamePicture::Load(const std::string& path) {
    ImageInfo info;
    // On failure the picture keeps whatever size and pixels it had before.
    if (!LoadImageFile(path, info)) return false;
    width = info.width;
    height = info.height;
    rgba.assign(static_cast<size_t>(width) * height, 0);
    const std::uint8_t* pixels = PixelBuffers::Pixels();
    // The loader leaves rows bottom-up in the order blue, green, red, alpha.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            rgba[static_cast<size_t>(y) * width + x] =
                std::uint32_t(p[2]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[0]) << 8 | p[3];
        }
    }
    return true;
}

bool SameColour(std::uint32_t a, std::uint32_t b, int tolerance) {
    // Starting at bit 8 skips the alpha byte, so colours differing only in alpha are the same.
    for (int shift = 8; shift <= 24; shift += 8) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

std::string ColourText(std::uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", rgba);
    return text;
}

int CountChanged(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, int left, int top, int right,
                 int bottom, int tolerance) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!SameColour(a.PixelRgba(x, y), b.PixelRgba(x, y), tolerance)) ++n;
    return n;
}

int ChangedIn(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, int x0, int y0, int x1, int y1,
              int* looked) {
    int changed = 0, count = 0;
    // Clamped to the 800 by 600 frame; a box wholly outside it gives zero for both counts.
    for (int y = std::max(0, y0); y < std::min(600, y1); y += 2) {
        for (int x = std::max(0, x0); x < std::min(800, x1); x += 2) {
            ++count;
            // Game y 0 is the bottom row, 599.
            if (!SameColour(a.PixelRgba(x, 599 - y), b.PixelRgba(x, 599 - y), 40)) ++changed;
        }
    }
    if (looked) *looked = count;
    return changed;
}

int ColoursIn(const platform::gpu::FrameImage& frame, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; y += 4) {
        // The mask drops each channel's low three bits: 0x47 and 0x40 count as one colour. Unlike
        // ChangedIn, the box is not clamped.
        for (int x = x0; x < x1; x += 4) colours.insert(frame.PixelRgba(x, 599 - y) & 0xF8F8F8F8u);
    }
    return static_cast<int>(colours.size());
}

int Brightness(const platform::gpu::FrameImage& frame, int x0, int y0, int x1, int y1) {
    long long sum = 0, count = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            const std::uint32_t p = frame.PixelRgba(x, 599 - y);
            sum += ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF);
            // Three channels per pixel, so the mean stays within 0 to 255.
            count += 3;
        }
    }
    return count ? static_cast<int>(sum / count) : 0;
}
