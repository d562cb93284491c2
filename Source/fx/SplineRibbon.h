#pragma once

#include <cstdint>
#include <vector>

#include "core/Spline.h"
#include "render/TexturedVertex.h"

// A textured band along a curve: x(t), y(t) and the half-width w(t) for t 0..1 are sampled into a
// strip of vertex pairs; a bright band of opacity travels along the strip as the progress runs from
// 0 to 1 while the texture scrolls along it. The owner binds the texture and sets the blending.
class SplineRibbon {
public:
    static constexpr int SEGMENTS = 50;

    // Samples the three curves (each of at least two keys) into the strip; invisible at progress 0.
    void Build();
    void SetProgress(float p);
    // The band in that colour (0xRRGGBB).
    void SetProgressColored(float p, std::uint32_t rgb);
    // Every vertex in one colour (alpha included).
    void SetSolidColor(std::uint32_t argb, float p);
    // The front edge of the band: a point of the curve, and whether it reached the curve's end.
    void GetHeadPoint(float& x, float& y, float& end) const;
    void Draw();

    const std::vector<TexturedVertex>& Vertices() const { return _vertices; }
    int PrimitiveCount() const { return _primitiveCount; }
    float Progress() const { return _progress; }

    SplinePath<float> _x;
    SplinePath<float> _y;
    SplinePath<float> _width;
    // The texture's u moves by -progress x scroll factor and repeats texture-scale times along the strip.
    float _scrollFactor = -16.0f;
    float _textureScale = 6.0f;
    float _bandWidth = 0.25f;

private:
    std::vector<TexturedVertex> _vertices;
    int _primitiveCount = 0;
    float _progress = 0.0f;
    int _segments = 0;
};
