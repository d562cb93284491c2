#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A picture being painted: straight-alpha RGBA, top row first, pixel centres at
// .5. Shapes are given by their signed distance, so an edge is smoothed with
// one sample a pixel and a large flat area costs no more than a small one.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

Rgba Hex(std::uint32_t rrggbb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
// The colour made lighter (factor above 1) or darker (below 1); alpha kept.
Rgba Scaled(const Rgba& colour, float factor);
Rgba WithAlpha(const Rgba& colour, float alpha);

// An area: the distance of a point from its edge in pixels (negative inside)
// and the box that holds the inside.
struct Shape {
    std::function<float(float x, float y)> distance;
    float left, top, right, bottom;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = Rgba());

    int Width() const { return _width; }
    int Height() const { return _height; }

    // paint gives the colour at a pixel centre.
    using Paint = std::function<Rgba(float x, float y)>;

    // Lays the paint over the shape. The edge fades over softness pixels: 1 is a
    // smooth sharp edge, more gives a soft one (shadows, glows), centred on the edge.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    void Fill(const Shape& shape, const Rgba& colour, float softness = 1.0f);

    Rgba At(int x, int y) const { return _pixels[size_t(y) * _width + x]; }

    std::vector<std::uint8_t> ToBytes() const;  // RGBA, 8 bits a channel

private:
    void Blend(int x, int y, const Rgba& colour, float coverage);

    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

