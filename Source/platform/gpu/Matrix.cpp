/*
 * Builds and combines the 4 x 4 row-vector transforms. The factories start from Zero or Identity
 * because a plain Matrix leaves its elements unset, then overwrite only the elements they need.
 * Products and transformed points use the same row-times-column sum, so chained matrices read left
 * to right.
 */
#include "platform/gpu/Matrix.h"

#include <cmath>

namespace platform {
namespace gpu {

Matrix Matrix::Zero() {
    Matrix r;
    for (auto& row : r.m)
        for (float& v : row) v = 0.0f;
    return r;
}

Matrix Matrix::Identity() {
    Matrix r = Zero();
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}

Matrix Matrix::Translation(float x, float y, float z) {
    Matrix r = Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix Matrix::Scaling(float x, float y, float z) {
    Matrix r = Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix Matrix::RotationAxis(float x, float y, float z, float angle) {
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len > 0.0f) {
        x /= len;
        y /= len;
        z /= len;
    }
    // A quarter turn about z gives c = 0, s = 1, t = 1, so m[0][1] = 1 and m[1][0] = -1: (1, 0, 0)
    // goes to (0, 1, 0).
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix r = Identity();
    r.m[0][0] = t * x * x + c;
    r.m[0][1] = t * x * y + s * z;
    r.m[0][2] = t * x * z - s * y;
    r.m[1][0] = t * x * y - s * z;
    r.m[1][1] = t * y * y + c;
    r.m[1][2] = t * y * z + s * x;
    r.m[2][0] = t * x * z + s * y;
    r.m[2][1] = t * y * z - s * x;
    r.m[2][2] = t * z * z + c;
    return r;
}

// Order matters: Scaling(2, 2, 2) * Translation(5, 0, 0) takes x = 1 to 7, the reverse order to
// 12.
Matrix Matrix::operator*(const Matrix& o) const {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// Exact comparison without tolerance; a matrix holding a NaN is unequal even to itself.
bool Matrix::operator==(const Matrix& o) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != o.m[i][j]) return false;
    return true;
}

void Matrix::Transform(float x, float y, float z, float out[4]) const {
    const float v[4] = {x, y, z, 1.0f};
    for (int j = 0; j < 4; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += v[k] * m[k][j];
        out[j] = sum;
    }
}

}  // namespace gpu
}  // namespace platform
