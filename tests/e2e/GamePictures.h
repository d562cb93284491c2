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
