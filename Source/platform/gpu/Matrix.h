#pragma once

namespace platform {
namespace gpu {

// A 4 x 4 transform for row vectors (v' = v M): the translation sits in the
// fourth row, and A * B applies A first. m[r][c] is element _(r+1)(c+1).
struct Matrix {
    float m[4][4];

    static Matrix Identity();
    static Matrix Zero();
    static Matrix Translation(float x, float y, float z);
    static Matrix Scaling(float x, float y, float z);
    // Counter-clockwise about the axis (normalised here) when looking against it, radians.
    static Matrix RotationAxis(float axisX, float axisY, float axisZ, float angle);

    Matrix operator*(const Matrix& other) const;
    bool operator==(const Matrix& other) const;
    bool operator!=(const Matrix& other) const { return !(*this == other); }

    // The point (x, y, z, 1) transformed, before any perspective division.
    void Transform(float x, float y, float z, float out[4]) const;
};

}  // namespace gpu
}  // namespace platform
