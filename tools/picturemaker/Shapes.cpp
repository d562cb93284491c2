/*
 * Builds shapes as functions giving a point's distance to the edge, negative inside and positive
 * outside, each with a box that bounds where the shape can lie. Basic shapes compute that distance
 * from their own numbers, while the combining functions wrap the distances of finished shapes and
 * derive a new box from theirs. The functions capture their inputs by value, so a shape outlives
 * the lists and shapes it was made from. Point lists are flat x, y pairs, turned or placed before
 * they become a polygon or stroke.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from (px, py) to the segment a-b and where along it the nearest point lies (0..1).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float& along) {
    const float dx = bx - ax, dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    // A segment of no length would divide by zero, so its start serves as the nearest point.
    along = lengthSquared > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const float nx = ax + dx * along - px, ny = ay + dy * along - py;
    return std::sqrt(nx * nx + ny * ny);
}

Shape Boxed(std::function<float(float, float)> distance, const std::vector<float>& xy, float margin) {
    // The box starts inside out so that the first point sets all four sides; with no points it
    // stays inside out, left greater than right.
    Shape shape{std::move(distance), 1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        shape.left = std::min(shape.left, xy[i] - margin);
        shape.right = std::max(shape.right, xy[i] + margin);
        shape.top = std::min(shape.top, xy[i + 1] - margin);
        shape.bottom = std::max(shape.bottom, xy[i + 1] + margin);
    }
    return shape;
}

}  // namespace

Shape Circle(float cx, float cy, float radius) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, cx - radius, cy - radius,
            cx + radius, cy + radius};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                // A close estimate of the distance, exact on the axes and good enough for an edge.
                const float px = (x - cx) / rx, py = (y - cy) / ry;
                const float k0 = std::hypot(px, py);
                const float k1 = std::hypot(px / rx, py / ry);
                // At 20 right of the centre with rx 10, k0 is 2 and k1 is 0.2, giving 2 * 1 / 0.2
                // = 10. At the centre k1 is 0, so the shorter half axis stands in as the depth.
                return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape RoundRect(float left, float top, float width, float height, float radius) {
    const float hx = width * 0.5f, hy = height * 0.5f;
    const float cx = left + hx, cy = top + hy;
    // A radius beyond half the shorter side would push the corner centres past the middle.
    radius = std::clamp(radius, 0.0f, std::min(hx, hy));
    return {[=](float x, float y) {
                // Folds the four quarters into one and measures from the corner's centre: both
                // values are positive only in the corner zone, where hypot rounds the edge.
                const float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - radius;
            },
            left, top, left + width, top + height};
}

Shape Rectangle(float left, float top, float width, float height) { return RoundRect(left, top, width, height, 0); }

Shape Polygon(const std::vector<float>& xy) {
    return Boxed(
        [xy](float x, float y) {
            const size_t n = xy.size() / 2;
            if (n < 3) return 1e9f;
            bool in = false;
            float nearest = 1e9f;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // Counts the edges crossed by a ray to the right, each crossing flipping inside
                // and outside. The first test also skips level edges, for which the division would
                // be by zero.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                float along;
                nearest = std::min(nearest, SegmentDistance(x, y, xi, yi, xj, yj, along));
            }
            return in ? -nearest : nearest;
        },
        xy, 0.0f);
}

Shape Stroke(const std::vector<float>& xy, float halfWidthFrom, float halfWidthTo) {
    // The length up to each point, so that the width changes evenly along the line.
    std::vector<float> lengths(1, 0.0f);
    for (size_t i = 2; i + 1 < xy.size(); i += 2)
        lengths.push_back(lengths.back() + std::hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]));
    // Keeps the division below defined when all points coincide.
    const float total = std::max(lengths.back(), 1e-6f);
    return Boxed(
        [=](float x, float y) {
            float best = 1e9f;
            for (size_t i = 0; i + 3 < xy.size(); i += 2) {
                float along;
                const float d = SegmentDistance(x, y, xy[i], xy[i + 1], xy[i + 2], xy[i + 3], along);
                // With legs of 30 and 10, the middle of the second is at 35 / 40 = 0.875, so half
                // widths 2 to 4 give 3.75 there.
                const float at = (lengths[i / 2] + along * (lengths[i / 2 + 1] - lengths[i / 2])) / total;
                best = std::min(best, d - (halfWidthFrom + (halfWidthTo - halfWidthFrom) * at));
            }
            return best;
        },
        xy, std::max(halfWidthFrom, halfWidthTo));
}

Shape Everywhere() {
    return {[](float, float) { return -1e6f; }, -1e9f, -1e9f, 1e9f, 1e9f};
}

Shape Union(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return {[da, db](float x, float y) { return std::min(da(x, y), db(x, y)); }, std::min(a.left, b.left),
            std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A point is inside only if both distances are negative, hence the larger one. Shapes that lie
// apart give a box with left beyond right or top beyond bottom.
Shape Intersection(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return {[da, db](float x, float y) { return std::max(da(x, y), db(x, y)); }, std::max(a.left, b.left),
            std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Negating the inner distance swaps its inside and outside; cutting away never reaches past outer,
// so its box is kept.
Shape Ring(const Shape& outer, const Shape& inner) {
    auto o = outer.distance, i = inner.distance;
    return {[o, i](float x, float y) { return std::max(o(x, y), -i(x, y)); }, outer.left, outer.top, outer.right,
            outer.bottom};
}

Shape Grown(const Shape& shape, float by) {
    auto d = shape.distance;
    // Narrowing keeps the old box, which still covers the smaller shape.
    const float margin = std::max(by, 0.0f);
    return {[d, by](float x, float y) { return d(x, y) - by; }, shape.left - margin, shape.top - margin,
            shape.right + margin, shape.bottom + margin};
}

Shape Outline(const Shape& shape, float halfWidth) {
    auto d = shape.distance;
    // The band lies on both sides of the edge, so a half width of 0.6 paints 1.2 across and
    // reaches 0.6 beyond the old box.
    return {[d, halfWidth](float x, float y) { return std::fabs(d(x, y)) - halfWidth; }, shape.left - halfWidth,
            shape.top - halfWidth, shape.right + halfWidth, shape.bottom + halfWidth};
}

std::vector<float> Turned(const std::vector<float>& xy, float cx, float cy, float angle, float dx, float dy) {
    std::vector<float> out(xy.size());
    const float c = std::cos(angle), s = std::sin(angle);
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const float x = xy[i] - cx, y = xy[i + 1] - cy;
        // The move comes after the turn, so dx and dy are not turned with the points.
        out[i] = cx + x * c - y * s + dx;
        out[i + 1] = cy + x * s + y * c + dy;
    }
    return out;
}

std::vector<float> Placed(const std::vector<float>& xy, float scale, float dx, float dy) {
    std::vector<float> out(xy.size());
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        // Scaling comes first: x of 4 with scale 2 and dx 10 lands on 18.
        out[i] = xy[i] * scale + dx;
        out[i + 1] = xy[i + 1] * scale + dy;
    }
    return out;
}
