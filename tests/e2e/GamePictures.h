#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Device.h"

// A picture of the game folder as the game reads it, to compare a drawn frame with.
struct GamePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;  // top row first, 0xRRGGBBAA

    bool Load(const std::string& path);
    // (x, y) from the top-left corner.
    std::uint32_t At(int x, int y) const { return rgba[static_cast<size_t>(y) * width + x]; }
};

// Whether two 0xRRGGBBAA colours differ by at most tolerance in each of red, green and blue.
bool SameColour(std::uint32_t a, std::uint32_t b, int tolerance);
std::string ColourText(std::uint32_t rgba);

// Pixels in the box (window pixels, from the top-left) whose colour passes the test (red, green, blue).
template <class Test>
int CountPixels(const platform::gpu::FrameImage& frame, int left, int top, int right, int bottom, Test test) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t c = frame.PixelRgba(x, y);
            if (test(int(c >> 24), int(c >> 16 & 0xFF), int(c >> 8 & 0xFF))) ++n;
        }
    return n;
}

// Pixels in the box (window pixels, from the top-left) whose colour differs between two frames by more than
// tolerance in red, green or blue.
int CountChanged(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, int left, int top, int right,
                 int bottom, int tolerance = 40);

// The light parchment of the game's windows, hints and scrolls.
inline bool Parchment(int r, int g, int b) { return r > 200 && g > 180 && b > 120 && r - b > 50; }

// Sampled pixels (every second one) of the game-space box (x, y up) that differ between two frames by more than
// 40 in a channel, and how many were looked at.
int ChangedIn(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, int x0, int y0, int x1, int y1,
              int* looked = nullptr);
// Colours (to 5 bits a channel) of a sampled game-space box.
int ColoursIn(const platform::gpu::FrameImage& frame, int x0, int y0, int x1, int y1);
