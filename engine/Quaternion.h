#pragma once

#include "engine/Vector3.h"

namespace engine {

/// A rotation; identity by default.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {}; }
    /// Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation whose forward axis points along `forward`, keeping `up` as close as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Vector3 eulerAngles() const;
    bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
