#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

/// Rotations are equal when they turn every vector alike; q and -q are the same rotation.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 2e-6f);
}

TEST(Quaternion, EulerAnglesReadBackTheRotationEulerBuilt) {
    struct Case {
        Vector3 in;
        std::optional<Vector3> readBack;  // unset where several angle sets name the rotation
        float degrees = 1e-3f;            // near the lock y and z alone are poorly conditioned in floats
    };
    const Case cases[] = {
        {{10, 20, 30}, Vector3{10, 20, 30}},
        {{0, 0, 0}, Vector3{0, 0, 0}},
        {{-45, 270, 15}, Vector3{-45, 270, 15}},
        {{0, 0, -30}, Vector3{0, 0, 330}},
        {{30, -90, 200}, Vector3{30, 270, 200}},
        {{0, 0, 90}, Vector3{0, 0, 90}},
        {{89, 10, 20}, Vector3{89, 10, 20}, 2e-3f},
        {{-89.9f, 300, 45}, Vector3{-89.9f, 300, 45}, 1e-2f},
        {{100, 0, 0}, Vector3{80, 180, 180}},
        // Gimbal lock: y and z turn about the same axis, so only the rotation is pinned down.
        {{90, 30, 0}, std::nullopt},
        {{90, 30, 40}, std::nullopt},
        {{-90, 10, 20}, std::nullopt},
        {{89.999f, 50, 60}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Quaternion q = Quaternion::Euler(c.in.x, c.in.y, c.in.z);
        Vector3 e = q.eulerAngles();
        ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), q);
        EXPECT_GE(e.x, -90.0f);
        EXPECT_LE(e.x, 90.0f);
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
        EXPECT_GE(e.z, 0.0f);
        EXPECT_LT(e.z, 360.0f);
        if (c.readBack) {
            EXPECT_NEAR(e.x, c.readBack->x, c.degrees);
            EXPECT_NEAR(e.y, c.readBack->y, c.degrees);
            EXPECT_NEAR(e.z, c.readBack->z, c.degrees);
        }
    }
}

}  // namespace
