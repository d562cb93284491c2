#pragma once

#include <cstdint>

// The one vertex of every draw: position (z is 0 for 2-D quads), the vertex
// colour 0xAARRGGBB and texture coordinates; v = 0 is the bottom row of a picture.
struct TexturedVertex {
    float x;
    float y;
    float z;
    std::uint32_t diffuse;
    float u;
    float v;
};

static_assert(sizeof(TexturedVertex) == 24, "the vertex layout the device is told about");

// Position, colour and one pair of texture coordinates.
constexpr std::uint32_t TEXTURED_VERTEX_FORMAT = 0x142;
