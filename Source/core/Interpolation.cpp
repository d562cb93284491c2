/*
 * Evaluates cubic Hermite curves and their slopes, and an easing curve. The point and vector
 * overloads apply the scalar formula to each coordinate separately, so a change there reaches all
 * of them.
 */
#include "core/Interpolation.h"

#include "core/Log.h"

float Hermite(float p0, float p1, float m0, float m1, float t) {
    float t2 = t * t;
    float t3 = t * t2;
    // At t = 0 only p0 has weight and at t = 1 only p1, so segments meet exactly. At t = 0.5 the
    // weights are 0.125 for m0, 0.5 for each end and -0.125 for m1.
    return (t3 - 2.0f * t2 + t) * m0 + (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (3.0f * t2 - 2.0f * t3) * p1 +
           (t3 - t2) * m1;
}

FPoint Hermite(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t) {
    return FPoint(Hermite(p0._x, p1._x, m0._x, m1._x, t), Hermite(p0._y, p1._y, m0._y, m1._y, t));
}

Vector3 Hermite(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t) {
    return Vector3(Hermite(p0.x, p1.x, m0.x, m1.x, t), Hermite(p0.y, p1.y, m0.y, m1.y, t),
                   Hermite(p0.z, p1.z, m0.z, m1.z, t));
}

float HermiteGradient(float p0, float p1, float m0, float m1, float t) {
    float t2 = t * t;
    // The slope is m0 at t = 0 and m1 at t = 1, so neighbouring segments sharing a tangent join
    // smoothly.
    return (3.0f * t2 - 4.0f * t + 1.0f) * m0 + 6.0f * (t2 - t) * p0 + 6.0f * (t - t2) * p1 + (3.0f * t2 - 2.0f * t) * m1;
}

FPoint HermiteGradient(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t) {
    return FPoint(HermiteGradient(p0._x, p1._x, m0._x, m1._x, t), HermiteGradient(p0._y, p1._y, m0._y, m1._y, t));
}

Vector3 HermiteGradient(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t) {
    return Vector3(HermiteGradient(p0.x, p1.x, m0.x, m1.x, t), HermiteGradient(p0.y, p1.y, m0.y, m1.y, t),
                   HermiteGradient(p0.z, p1.z, m0.z, m1.z, t));
}

float ease(float t, float a, float b) {
    Assert(0.0f <= t && t <= 1.0f);
    Assert(0.0f <= a && a <= 1.0f);
    Assert(0.0f <= b && b <= 1.0f);
    Assert(a + b <= 1.0f);
    // This scale makes the pieces meet and end at 1: with a = b = 0.25, v is 2/3, and both
    // formulas give 1/6 at t = 0.25.
    float v = 1.0f / (2.0f - a - b);
    // The strict comparisons also keep a zero a or b from being divided by while t is in range.
    if (t < a) return t * (t * (v / a));
    if (t > 1.0f - b) return 1.0f - (1.0f - t) * ((1.0f - t) * (v / b));
    return v * (2.0f * t - a);
}
