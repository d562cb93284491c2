#pragma once

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "core/Geometry.h"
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
// The mean brightness (0..255) of a sampled game-space box.
int Brightness(const platform::gpu::FrameImage& frame, int x0, int y0, int x1, int y1);

// A game-space point near the centre of a picture that hits test (a mask, or a piece); (-1, -1) for none.
template <typename Hit>
Point PointNear(const FPoint& centre, Hit hit) {
    const Point c(static_cast<int>(centre._x), static_cast<int>(centre._y));
    for (int r = 0; r < 60; r += 2) {
        for (int dx = -r; dx <= r; dx += 2) {
            for (int dy = -r; dy <= r; dy += 2) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                if (hit(Point(c.x + dx, c.y + dy))) return Point(c.x + dx, c.y + dy);
            }
        }
    }
    return Point(-1, -1);
}
