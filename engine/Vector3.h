/*
 * Value arithmetic on three floats for positions, directions and scales. The operators work
 * component by component and return new values, and the compound forms are built on the plain
 * ones. Comparisons can use sqrMagnitude and spare the square root. Guards sit where a tiny length
 * or an out-of-range fraction would spoil the result.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or direction in world units (y is up).
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A length of 1e-5 or less gives the zero vector instead of dividing, so callers can't count
    // on a result of length 1.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments negates the result; right() crossed with up() gives (0, 0, 1), which
    // is forward().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // Fractions outside 0 to 1 stop at the ends, unlike in Vector2::Lerp, which extrapolates.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    /// Moves `current` toward `target` by at most `maxDistance`, never overshooting.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        Vector3 delta = target - current;
        float sqr = delta.sqrMagnitude();
        // Equal points return here, before a division by zero length. A negative distance has a
        // positive square, so it must skip that test; it then steps away from the target. From (0,
        // 0, 0) toward (3, 0, 4) by 2, sqr is 25 and the factor 2 / 5, giving (1.2, 0, 1.6).
        if (sqr == 0 || (maxDistance >= 0 && sqr <= maxDistance * maxDistance)) return target;
        // One division for the step, not one per component: this sits in every follower's frame.
        return current + delta * (maxDistance / std::sqrt(sqr));
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
