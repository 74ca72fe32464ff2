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
    /// The inverse of a unit quaternion (every rotation the engine stores is one).
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    /// Unit length; identity for a zero quaternion.
    Quaternion normalized() const;
    /// Angles in degrees that `Euler` turns back into this rotation: x in [-90, 90], y and z in
    /// [0, 360). At x = ±90 the z turn is folded into y.
    Vector3 eulerAngles() const;
    bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
