#pragma once

#include <cstdint>
#include <string>

#include "core/Lerp.h"

class TiXmlElement;

// Channels in memory order blue, green, red, alpha: read as one little-endian
// 32-bit value they are the device colour 0xAARRGGBB.
struct Color {
    unsigned char blue = 0;
    unsigned char green = 0;
    unsigned char red = 0;
    unsigned char alpha = 0;

    Color() = default;
    Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : blue(b), green(g), red(r), alpha(a) {}
    Color(unsigned char r, unsigned char g, unsigned char b) : blue(b), green(g), red(r), alpha(255) {}

    // "#RRGGBB", opaque. A text too short for a channel leaves that channel 0.
    static Color FromString(const std::string& value);
    // Attributes "r", "g", "b" and optional "a"; a missing or unreadable channel stays 255.
    static Color FromXml(const TiXmlElement* elem);

    std::uint32_t ToArgb() const {
        return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
               static_cast<std::uint32_t>(green) << 8 | blue;
    }

    bool operator==(const Color& other) const {
        return blue == other.blue && green == other.green && red == other.red && alpha == other.alpha;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

static_assert(sizeof(Color) == 4, "a colour is one 32-bit device value");

template <>
Color lerp<Color>(const Color& a, const Color& b, float t);

// Each channel lo..hi-1 (lo when equal), drawn alpha, blue, green, red.
Color RandomColor(const Color& lo, const Color& hi);
