#pragma once

#include <array>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

/// A 4×4 matrix stored column by column, as OpenGL reads it; vectors are columns.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    /// Right-handed clip space looking down -z (OpenGL): depth -1 at `zNear`, +1 at `zFar`.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float& operator()(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Full projective transform, divided by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform (ignores the bottom row): cheaper for model and view matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    /// The general inverse; the identity for a singular matrix.
    Matrix4x4 inverse() const;
};

}  // namespace engine
