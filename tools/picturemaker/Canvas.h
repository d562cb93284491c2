#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A picture being painted: straight-alpha RGBA, top row first. Shapes are
// given by an inside test and painted with 4 x 4 samples a pixel, so their
// edges come out smooth.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

Rgba Hex(std::uint32_t rrggbb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = Rgba());

    int Width() const { return _width; }
    int Height() const { return _height; }

    // An area: the inside test and the box that holds it.
    struct Inside {
        std::function<bool(float x, float y)> test;
        float left, top, right, bottom;
    };
    // paint gives the colour at a point (pixel centres at .5).
    using Paint = std::function<Rgba(float x, float y)>;

    void Fill(const Inside& inside, const Paint& paint);
    void Fill(const Inside& inside, const Rgba& colour);

    std::vector<std::uint8_t> ToBytes() const;  // RGBA, 8 bits a channel

private:
    void Blend(int x, int y, const Rgba& colour, float coverage);

    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

// Inside tests.
Canvas::Inside Polygon(const std::vector<float>& xy);  // x0, y0, x1, y1 ...
Canvas::Inside Circle(float cx, float cy, float radius);
Canvas::Inside RoundRect(float x, float y, float width, float height, float radius);
Canvas::Inside Everywhere();
Canvas::Inside Ring(const Canvas::Inside& outer, const Canvas::Inside& inner);
