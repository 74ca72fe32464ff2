/*
 * Checks the transform hierarchy, vector stepping and the seeded random source against values
 * worked out by hand. Most Transform cases build a small parent and child tree inside a TestWorld,
 * change one side of the pose (local or world) and read the other side back, so the conversion is
 * tested in both directions. The world is created before the first GameObject in those cases. The
 * Vector3 and RandomSource cases need no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares axis by axis with a tolerance of 1e-4, because rotations by angles such as 90 degrees
// leave small float errors that exact equality would reject.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, ChildWorldPoseFollowsRotatedScaledParent) {
    outpost::testing::TestWorld world;
    auto& parent = engine::GameObject::Create("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = engine::GameObject::Create("c", &parent);
    // The parent's scale, rotation and position apply in that order: (0, 0, 1) doubles to (0, 0,
    // 2), a turn of 90 degrees about y carries +z to +x giving (2, 0, 0), and adding (10, 0, 0)
    // gives (12, 0, 0).
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    // The way back undoes the same steps: (10, 4, 0) less the parent's position is (0, 4, 0), the
    // turn about y leaves it alone, and halving gives (0, 2, 0).
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked) {
    outpost::testing::TestWorld world;
    auto& a = engine::GameObject::Create("a");
    a.transform().SetPosition({5, 0, 0});
    auto& b = engine::GameObject::Create("b");
    b.transform().SetPosition({1, 1, 1});
    // Without a second argument the world pose is kept, so the local position is recomputed as (1,
    // 1, 1) - (5, 0, 0) = (-4, 1, 1).
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1, 1, 1});
    ExpectNear(b.transform().localPosition(), {-4, 1, 1});
    EXPECT_EQ(a.transform().Find("b"), &b.transform());
    // Passing false keeps the local pose instead; with no parent left, (-4, 1, 1) is now the world
    // position.
    b.transform().SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 1, 1});
    EXPECT_EQ(b.parent(), nullptr);
}

TEST(Transform, LookAtTurnsForwardTowardTheTarget) {
    outpost::testing::TestWorld world;
    auto& a = engine::GameObject::Create("a");
    a.transform().LookAt({3, 0, -3});
    ExpectNear(a.transform().forward(), Vector3{1, 0, -1}.normalized());
}

TEST(Transform, RepeatedTurnsStayUnitLength) {
    outpost::testing::TestWorld world;
    // Turning by a small step every frame, both locally and in world space.
    auto& parent = engine::GameObject::Create("parent");
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 33, 0));
    auto& go = engine::GameObject::Create("spinner", &parent);
    // The axis is not of unit length, and the parent's 33 degrees make local and world rotation
    // differ, so the two setters in the loop take different routes to the stored value.
    Quaternion step = Quaternion::AngleAxis(0.7f, {1, 2, 3});
    for (int i = 0; i < 100000; ++i) {
        go.transform().SetLocalRotation(go.transform().localRotation() * step);
        go.transform().SetRotation(go.transform().rotation() * step);
    }
    Quaternion q = go.transform().localRotation();
    EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.0f, 1e-5f);
    EXPECT_NEAR(go.transform().forward().magnitude(), 1.0f, 1e-5f);
}

TEST(Transform, HierarchyChangeStampRisesOnEveryChangeOfItOrAnAncestorOnly) {
    outpost::testing::TestWorld world;
    auto& root = engine::GameObject::Create("root");
    auto& child = engine::GameObject::Create("child", &root);
    auto& other = engine::GameObject::Create("other");
    auto& t = child.transform();
    // The cases run in order on shared objects. After "re-parented keeping nothing" the child
    // hangs under `other`, which is why moving `root` raises the stamp before that row and must
    // leave it alone afterwards. Reordering the rows changes the expected results.
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;
    };
    const Case cases[] = {
        {"local position", [&] { t.SetLocalPosition({1, 2, 3}); }, true},
        {"world rotation", [&] { t.SetRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"scale", [&] { t.SetLocalScale({2, 2, 2}); }, true},
        {"parent moved", [&] { root.transform().Translate({1, 0, 0}); }, true},
        {"re-parented keeping nothing", [&] { t.SetParent(&other.transform(), false); }, true},
        {"old parent moved", [&] { root.transform().Translate({1, 0, 0}); }, false},
        {"only read", [&] { (void)t.position(), (void)t.rotation(), (void)t.lossyScale(); }, false},
        {"an unrelated object moved", [&] { root.transform().SetLocalScale({3, 3, 3}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::uint64_t before = t.hierarchyChangeStamp();
        c.apply();
        EXPECT_EQ(t.hierarchyChangeStamp() > before, c.moves);
    }
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    // The third argument limits the step: 3 of the 10 units are covered here, while a target 1
    // unit away is reached exactly.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
}

TEST(RandomSource, SameSeedSameSequenceAndSphereSamplesStayInside) {
    engine::RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        Vector3 p = a.insideUnitSphere();
        EXPECT_EQ(p, b.insideUnitSphere());
        EXPECT_LE(p.sqrMagnitude(), 1.0f);
        // `|=` does not short-circuit, so `c` is sampled on each pass, even once a difference has
        // been found.
        differs |= !(p == c.insideUnitSphere());
        int r = a.Range(3, 6);
        // `b` has to make the same draws as `a`, or its next sphere sample would come from another
        // place in the sequence. The upper bound is exclusive: 3, 4 or 5.
        b.Range(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
