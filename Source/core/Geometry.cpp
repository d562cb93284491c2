/*
 * Reads points and rectangles from XML, does checked arithmetic on float points and interpolates
 * the geometric types. FPoint operators build their results through the checking constructors, so
 * a value out of range is reported by the operation that produced it.
 */
#include "core/Geometry.h"

#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"

namespace {

// One integer coordinate of a data file: a missing or unreadable attribute is reported and leaves 0;
// one beyond game space is brought back into it.
int ReadCoordinate(const TiXmlElement* elem, const char* name) {
    int value = 0;
    // A null element counts as a missing attribute, so each coordinate asserts and becomes 0.
    const char* text = elem ? elem->Attribute(name) : nullptr;
    if (!text || !ScanInt(text, value)) {
        Assert(false);
        return 0;
    }
    return BoundXmlCoordinate(elem, name, value);
}

}  // namespace

Point::Point(const TiXmlElement* elem) {
    x = ReadCoordinate(elem, "x");
    y = ReadCoordinate(elem, "y");
}

// Width and height pass through the same reader as the position; a negative size is not rejected
// here.
Rect::Rect(const TiXmlElement* elem) {
    x = ReadCoordinate(elem, "x");
    y = ReadCoordinate(elem, "y");
    width = ReadCoordinate(elem, "width");
    height = ReadCoordinate(elem, "height");
}

FPoint::FPoint(float x, float y) : _x(x), _y(y) { CheckRange(); }

FPoint::FPoint(int x, int y) : _x(static_cast<float>(x)), _y(static_cast<float>(y)) { CheckRange(); }

void FPoint::CheckRange() const {
    // Both limits are inclusive. NaN fails these comparisons as well, so it is reported like a
    // runaway value.
    Assert(-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= _y && _y <= INT_FLOAT_RANGE);
}

FPoint FPoint::operator+(const FPoint& other) const { return FPoint(_x + other._x, _y + other._y); }

// Going through operator+ gives the sum the same range check.
FPoint& FPoint::operator+=(const FPoint& other) {
    *this = *this + other;
    return *this;
}

FPoint FPoint::operator-(const FPoint& other) const { return FPoint(_x - other._x, _y - other._y); }

FPoint FPoint::operator*(float scale) const { return FPoint(_x * scale, _y * scale); }

FPoint FPoint::operator/(float scale) const {
    Assert(scale != 0);
    // One reciprocal serves both coordinates: dividing by 4 multiplies each by 0.25.
    float k = 1.0f / scale;
    return FPoint(_x * k, _y * k);
}

Point FPoint::ToPoint() const {
    // The fields are public and may have changed since construction, so the range is checked again
    // before rounding.
    CheckRange();
    return Point(Round(_x), Round(_y));
}

template <>
Point lerp<Point>(const Point& a, const Point& b, float t) {
    // Outside 0..1 the end points are returned unchanged, so t never extrapolates.
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return Point(lerp<int>(a.x, b.x, t), lerp<int>(a.y, b.y, t));
}

template <>
FPoint lerp<FPoint>(const FPoint& a, const FPoint& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    // The difference b - a is an FPoint too and is range-checked along with the scaled step and
    // the sum.
    return a + (b - a) * t;
}

template <>
Vector3 lerp<Vector3>(const Vector3& a, const Vector3& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}
