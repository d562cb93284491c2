#pragma once

#include "core/Lerp.h"

class TiXmlElement;

// Float coordinates beyond 2^24 can no longer hold every integer unit of game space.
constexpr float INT_FLOAT_RANGE = 16777216.0f;

// A position or size in game space (800 by 600, y up).
struct Point {
    int x = 0;
    int y = 0;

    Point() = default;
    Point(int x_, int y_) : x(x_), y(y_) {}
    // Attributes "x" and "y"; a missing or unreadable one is reported and stays 0, one
    // beyond game space is bounded (kXmlCoordinateLimit).
    explicit Point(const TiXmlElement* elem);

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

// Every construction checks both coordinates, so that a runaway value is
// reported where it appears rather than where it is finally drawn.
struct FPoint {
    float _x = 0.0f;
    float _y = 0.0f;

    FPoint() = default;
    FPoint(float x, float y);
    FPoint(int x, int y);

    FPoint operator+(const FPoint& other) const;
    FPoint& operator+=(const FPoint& other);
    FPoint operator-(const FPoint& other) const;
    FPoint operator*(float scale) const;
    FPoint operator/(float scale) const;

    // Halves round away from zero.
    Point ToPoint() const;

private:
    void CheckRange() const;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Rect() = default;
    Rect(int x_, int y_, int width_, int height_) : x(x_), y(y_), width(width_), height(height_) {}
    // Attributes "x", "y", "width" and "height", each read like a point coordinate.
    explicit Rect(const TiXmlElement* elem);

    bool operator==(const Rect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator+(const Vector3& other) const { return Vector3(x + other.x, y + other.y, z + other.z); }
    Vector3 operator-(const Vector3& other) const { return Vector3(x - other.x, y - other.y, z - other.z); }
    Vector3 operator*(float scale) const { return Vector3(x * scale, y * scale, z * scale); }
    bool operator==(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Vector3& other) const { return !(*this == other); }
};

template <>
Point lerp<Point>(const Point& a, const Point& b, float t);
template <>
FPoint lerp<FPoint>(const FPoint& a, const FPoint& b, float t);
template <>
Vector3 lerp<Vector3>(const Vector3& a, const Vector3& b, float t);
