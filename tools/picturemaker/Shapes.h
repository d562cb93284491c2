#pragma once

#include <vector>

#include "Canvas.h"

// The shapes pictures are made of, as signed distances (see Canvas.h).
Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float left, float top, float width, float height, float radius);
Shape Rectangle(float left, float top, float width, float height);
Shape Polygon(const std::vector<float>& xy);  // x0, y0, x1, y1 ...
// A line through the points, half as wide as given at its start, growing or
// narrowing evenly to the half width given at its end; round ends.
Shape Stroke(const std::vector<float>& xy, float halfWidthFrom, float halfWidthTo);
Shape Everywhere();

Shape Union(const Shape& a, const Shape& b);
Shape Intersection(const Shape& a, const Shape& b);
// What lies in outer and not in inner.
Shape Ring(const Shape& outer, const Shape& inner);
// The shape widened by the given pixels (narrowed when negative).
Shape Grown(const Shape& shape, float by);
// The band of the given half width along the shape's edge.
Shape Outline(const Shape& shape, float halfWidth);

// Point lists turned by an angle (radians, clockwise on the picture) about a
// centre and moved by (dx, dy).
std::vector<float> Turned(const std::vector<float>& xy, float cx, float cy, float angle, float dx = 0, float dy = 0);
// Point lists scaled about the origin and moved.
std::vector<float> Placed(const std::vector<float>& xy, float scale, float dx, float dy);
