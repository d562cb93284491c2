#pragma once

// Clamped linear interpolation: t <= 0 gives a, t >= 1 gives b. Each value type
// declares its specialisation beside the type; a type without one fails to link.
template <class T>
T lerp(const T& a, const T& b, float t);

template <>
float lerp<float>(const float& a, const float& b, float t);
// Truncates toward zero.
template <>
int lerp<int>(const int& a, const int& b, float t);
// The fraction is always cut toward the smaller of the two values.
template <>
unsigned char lerp<unsigned char>(const unsigned char& a, const unsigned char& b, float t);
