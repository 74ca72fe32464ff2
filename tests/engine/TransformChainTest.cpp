#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using outpost::testing::TestWorld;

constexpr float kHalf = 0.70710678f;  // sin 45° = cos 45°

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

Quaternion X(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::right()); }
Quaternion Y(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()); }
Quaternion Z(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::forward()); }

struct Level {
    Vector3 position;
    Quaternion rotation;
};

/// Each level under the one before; the expected axes and position of the deepest one were worked
/// out by hand, one rotation at a time from the innermost outward (x' = x, y' = -z, z' = y for a
/// quarter turn about x; x' = z, z' = -x about y; x' = -y, y' = x about z).
struct ChainCase {
    const char* name;
    std::vector<Level> levels;
    Vector3 forward, up, right, position;
};

const ChainCase kChains[] = {
    // Quarter turns about x then y do not commute: the child's own turn must act first.
    {"parent turned about y, child about x",
     {{{0, 0, 0}, Y(90)}, {{0, 0, 1}, X(90)}},
     {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 0, 0}},
    {"parent turned about x, child about y",
     {{{0, 0, 0}, X(90)}, {{0, 0, 1}, Y(90)}},
     {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}},
    {"three levels: z, y, x quarter turns",
     {{{1, 0, 0}, Z(90)}, {{0, 0, 2}, Y(90)}, {{0, 1, 0}, X(90)}},
     {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 2}},
    {"three levels: y quarter, x quarter, z eighth",
     {{{1, 0, 0}, Y(90)}, {{0, 0, 2}, X(90)}, {{0, 1, 0}, Z(45)}},
     {0, -1, 0}, {kHalf, 0, kHalf}, {kHalf, 0, -kHalf}, {4, 0, 0}},
    {"same axis adds up: 90 and 30 about y",
     {{{0, 0, 0}, Y(90)}, {{0, 0, 0}, Y(30)}},
     {0.8660254f, 0, -0.5f}, {0, 1, 0}, {-0.5f, 0, -0.8660254f}, {0, 0, 0}},
};

/// Builds the chain of `c` and returns the deepest object.
GameObject& Build(const ChainCase& c) {
    GameObject* parent = nullptr;
    for (const Level& level : c.levels) {
        GameObject& go = GameObject::Create("level", parent);
        go.transform().SetLocalPosition(level.position);
        go.transform().SetLocalRotation(level.rotation);
        parent = &go;
    }
    return *parent;
}

struct TransformChain : ::testing::Test {
    TestWorld world;
};

TEST_F(TransformChain, WorldRotationIsParentTimesLocalAtEveryDepth) {
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = Build(c).transform();
        ExpectNear(t.forward(), c.forward);
        ExpectNear(t.up(), c.up);
        ExpectNear(t.right(), c.right);
        ExpectNear(t.rotation() * Vector3::forward(), c.forward);
        ExpectNear(t.position(), c.position);
        ExpectNear(t.TransformDirection({1, 2, 3}), c.right * 1 + c.up * 2 + c.forward * 3);
    }
}

TEST_F(TransformChain, PointsAndDirectionsRoundTripThroughTheChain) {
    const Vector3 samples[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {-1.5f, 2.5f, 0.25f}};
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = Build(c).transform();
        for (Vector3 local : samples) {
            SCOPED_TRACE(::testing::Message() << local.x << "," << local.y << "," << local.z);
            Vector3 inWorld = t.TransformPoint(local);
            ExpectNear(inWorld, c.position + c.right * local.x + c.up * local.y + c.forward * local.z);
            ExpectNear(t.InverseTransformPoint(inWorld), local);
            // A direction is a point's offset from the origin once the chain has no scale.
            ExpectNear(t.InverseTransformPoint(t.position() + t.TransformDirection(local)), local);
        }
    }
}

TEST_F(TransformChain, SettingTheWorldPoseUnderTheChainLandsOnIt) {
    const Quaternion target = Quaternion::LookRotation(Vector3{1, 1, 0}.normalized());
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = Build(c).transform();
        t.SetRotation(target);
        ExpectNear(t.forward(), Vector3{1, 1, 0}.normalized());
        ExpectNear(t.up(), target * Vector3::up());
        t.SetPosition({5, -6, 7});
        ExpectNear(t.position(), {5, -6, 7});
    }
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

TEST_F(TransformChain, ReparentingUnderAFlattenedParentKeepsTheLocalScaleOfTheFlatAxis) {
    struct Case {
        const char* name;
        Vector3 grandparentScale;
        Vector3 parentScale;
        Quaternion parentRotation;
        Vector3 expectedLocalScale;
        Vector3 expectedPosition;  // world; the flat axis lands on the parent's plane
    };
    // The object starts at (1, 2, 3) with world scale (2, 3, 4) under a parent that doubles y; its
    // own scale is (2, 1.5, 4). The new parent stands at (0, 5, 0).
    const Case cases[] = {
        {"flat on y", {1, 1, 1}, {1, 0, 1}, {}, {2, 1.5f, 4}, {1, 5, 3}},
        {"flat on every axis", {1, 1, 1}, {0, 0, 0}, {}, {2, 1.5f, 4}, {0, 5, 0}},
        {"flattened by the grandparent", {1, 0, 1}, {2, 2, 2}, {}, {1, 1.5f, 2}, {1, 0, 3}},
        {"flat on y and turned", {1, 1, 1}, {1, 0, 1}, Z(90), {2, 1.5f, 4}, {0, 2, 3}},
        {"so thin the quotient overflows", {1, 1, 1}, {1, 1e-40f, 1}, {}, {2, 1.5f, 4}, {1, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& grandparent = GameObject::Create("grandparent");
        grandparent.transform().SetLocalScale(c.grandparentScale);
        auto& parent = GameObject::Create("parent", &grandparent);
        parent.transform().SetLocalPosition({0, 5, 0});
        parent.transform().SetLocalRotation(c.parentRotation);
        parent.transform().SetLocalScale(c.parentScale);
        auto& old = GameObject::Create("old");
        old.transform().SetLocalScale({1, 2, 1});
        auto& child = GameObject::Create("child", &old);
        child.transform().SetLocalPosition({1, 1, 3});
        child.transform().SetLocalRotation(Y(30));
        child.transform().SetLocalScale({2, 1.5f, 4});

        child.transform().SetParent(&parent.transform());
        engine::Transform& t = child.transform();
        EXPECT_TRUE(Finite(t.localScale()) && Finite(t.localPosition()) && Finite(t.localRotation()));
        EXPECT_TRUE(Finite(t.lossyScale()) && Finite(t.position()) && Finite(t.rotation()));
        ExpectNear(t.localScale(), c.expectedLocalScale);
        ExpectNear(t.position(), c.expectedPosition);
        ExpectNear(t.forward(), Y(30) * Vector3::forward());

        const Vector3 flattened = t.lossyScale();
        t.SetParent(nullptr);  // back out: the flattened world size is what it keeps
        ExpectNear(t.localScale(), flattened);
        EXPECT_TRUE(Finite(t.position()));
        engine::Destroy(grandparent);
        engine::Destroy(old);
        engine::Destroy(child);
        world.StepFrame();
    }
}

}  // namespace
