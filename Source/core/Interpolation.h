#pragma once

#include "core/Geometry.h"

// Cubic Hermite segment from p0 to p1 with unscaled tangents m0 and m1, at local t in 0..1.
float Hermite(float p0, float p1, float m0, float m1, float t);
FPoint Hermite(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t);
Vector3 Hermite(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t);

// The derivative of Hermite in t.
float HermiteGradient(float p0, float p1, float m0, float m1, float t);
FPoint HermiteGradient(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t);
Vector3 HermiteGradient(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t);

// 0..1 that speeds up over [0, a], runs evenly, and slows down over [1 - b, 1].
float ease(float t, float a, float b);
