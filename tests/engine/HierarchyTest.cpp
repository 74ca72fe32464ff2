/*
 * Checks how parent links carry position, rotation, scale and active state down a tree of
 * GameObjects, and what changing a link does to them. Poses are set as local values, then read
 * back in world space and through the inverse, against numbers worked out by hand. The fixture
 * gives each test one TestWorld, which the cases of a table share, so a case destroys its objects
 * and steps a frame before the next one begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using outpost::testing::TestWorld;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

// A quaternion and its negation describe the same turn, so the dot product may be 1 or -1:
// identity (0, 0, 0, 1) against (0, 0, 0, -1) gives -1 and still counts as equal.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5);
}

// Members left off the end of a braced Pose take these defaults, so {{1, 2, 3}} is a pure offset.
// An inner {} is different: it uses the default of the member's own type.
struct Pose {
    Vector3 position = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
};

void Apply(GameObject& go, const Pose& pose) {
    go.transform().SetLocalPosition(pose.position);
    go.transform().SetLocalRotation(pose.rotation);
    go.transform().SetLocalScale(pose.scale);
}

/// grandparent → parent → child, each with its own local pose.
struct Chain {
    // The order of these members matters, as each initializer uses the reference above it. They
    // own nothing: a Chain going out of scope leaves its objects in the world, and the tests
    // destroy the grandparent themselves.
    GameObject& grandparent = GameObject::Create("grandparent");
    GameObject& parent = GameObject::Create("parent", &grandparent);
    GameObject& child = GameObject::Create("child", &parent);
};

struct Hierarchy : ::testing::Test {
    TestWorld world;
};

// Looks for the object by address in its scene's root list, which is separate evidence from
// parent() being null.
bool IsRoot(const GameObject& go) {
    for (const auto& root : go.scene().rootObjects()) {
        if (root.get() == &go) return true;
    }
    return false;
}

TEST_F(Hierarchy, ParentingUnderItselfOrADescendantIsRefusedWithAnError) {
    struct Case {
        const char* object;
        const char* newParent;
    };
    const Case cases[] = {
        {"grandparent", "grandparent"}, {"grandparent", "parent"}, {"grandparent", "child"}, {"parent", "child"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " under " + c.newParent);
        // Without this, a message logged by an earlier case could satisfy the check below.
        world.ClearLog();
        Chain chain;
        // A scale other than one, set at the top, shows in the child's lossyScale only while both
        // links below it hold.
        chain.grandparent.transform().SetLocalScale({2, 2, 2});
        GameObject* object = GameObject::Find(c.object);
        GameObject* newParent = GameObject::Find(c.newParent);
        // Null when the object is the grandparent, so the check after the refusal also covers an
        // object that had no parent.
        GameObject* parentBefore = object->parent();

        object->transform().SetParent(&newParent->transform());

        EXPECT_TRUE(world.Logged("Transform '" + std::string(c.object) + "' can't be parented under '" + c.newParent +
                                 "' because that is the object itself or one of its children"));
        EXPECT_EQ(object->parent(), parentBefore);
        EXPECT_TRUE(IsRoot(chain.grandparent));
        EXPECT_EQ(chain.child.parent(), &chain.parent);
        EXPECT_EQ(chain.parent.parent(), &chain.grandparent);
        ExpectNear(chain.child.transform().lossyScale(), {2, 2, 2});
        // Find goes by name, so this chain must be gone before the next case creates objects with
        // the same names.
        engine::Destroy(chain.grandparent);
        world.StepFrame();
    }
}

TEST_F(Hierarchy, PointsComposeLevelByLevelThroughScaleRotationAndPosition) {
    struct Case {
        const char* name;
        Pose grandparent, parent, child;
        Vector3 childWorld;
    };
    // At each level a point is scaled, then turned, then moved. In the case with every level
    // moved, the child's (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved to (0,
    // 0, -1) by the parent; the grandparent stretches z by 3 to (0, 0, -3) and adds 10 on x,
    // giving (10, 0, -3).
    const Case cases[] = {
        // A non-uniform scale above a turn stretches along the grandparent's axes, not the child's.
        {"stretch above a turn", {{}, {}, {2, 1, 1}}, {{}, Quaternion::Euler(0, 90, 0)}, {{0, 0, 1}}, {2, 0, 0}},
        {"turn above a stretch", {{}, Quaternion::Euler(0, 90, 0)}, {{}, {}, {2, 1, 1}}, {{1, 0, 0}}, {0, 0, -2}},
        {"every level moved, the middle one turned",
         {{10, 0, 0}, {}, {1, 1, 3}},
         {{0, 0, 1}, Quaternion::Euler(0, 90, 0), {2, 2, 2}},
         {{1, 0, 0}},
         {10, 0, -3}},
        {"nothing but offsets", {{1, 2, 3}}, {{1, 0, 0}}, {{0, 0, 1}}, {2, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        Apply(chain.grandparent, c.grandparent);
        Apply(chain.parent, c.parent);
        Apply(chain.child, c.child);
        engine::Transform& parent = chain.parent.transform();
        engine::Transform& child = chain.child.transform();

        ExpectNear(child.position(), c.childWorld);
        // The child's local position is a point in the parent's space, so the parent's own
        // conversions must agree with the child's position in both directions.
        ExpectNear(parent.TransformPoint(c.child.position), c.childWorld);
        ExpectNear(parent.InverseTransformPoint(c.childWorld), c.child.position);

        // Moves the child away first, so SetPosition has to work out the local position rather
        // than find it already in place.
        child.SetLocalPosition({});
        child.SetPosition(c.childWorld);
        ExpectNear(child.localPosition(), c.child.position);
        ExpectNear(child.position(), c.childWorld);
        engine::Destroy(chain.grandparent);
        world.StepFrame();
    }
}

TEST_F(Hierarchy, TransformPointAndItsInverseCoverTheObjectsOwnPose) {
    Chain chain;
    Apply(chain.grandparent, {{5, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2}});
    Apply(chain.parent, {{0, 1, 0}, {}, {1, 3, 1}});
    Apply(chain.child, {{}, Quaternion::Euler(30, 0, 0), {0.5f, 1, 4}});
    engine::Transform& child = chain.child.transform();
    // Scales multiply axis by axis down the chain: x is 2 * 1 * 0.5 = 1, y is 2 * 3 * 1 = 6 and z
    // is 2 * 1 * 4 = 8.
    ExpectNear(child.lossyScale(), {1, 6, 8});

    struct Case {
        Vector3 local;
        Vector3 world;
    };
    // The grandparent turns +x onto +y and +y onto -x; the child tips +y toward +z by 30 degrees.
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}},
        {{1, 0, 0}, {3, 1, 0}},
        {{0, 1, 0}, {-2.1961524f, 0, 1}},
        {{0, 0, 1}, {15, 0, 6.9282032f}},
    };
    // Traced for (0, 1, 0): the child tips it to (0, 0.866, 0.5), the parent makes it (0, 3.598,
    // 0.5), the grandparent doubles it to (0, 7.196, 1), turns it to (-7.196, 0, 1) and adds 5 on
    // x, which gives (-2.196, 0, 1).
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.local.x << "," << c.local.y << "," << c.local.z);
        ExpectNear(child.TransformPoint(c.local), c.world);
        ExpectNear(child.InverseTransformPoint(c.world), c.local);
    }
}

TEST_F(Hierarchy, ZeroScaleAxesMapToZeroInsteadOfDividingByZero) {
    auto& flat = GameObject::Create("flat");
    flat.transform().SetLocalScale({1, 0, 1});
    // The 5 on the flattened y axis has no inverse and comes back as 0, while x and z are divided
    // by their scale of 1 as usual.
    ExpectNear(flat.transform().InverseTransformPoint({1, 5, 2}), {1, 0, 2});
}

TEST_F(Hierarchy, InstancesUnderAParentStartAtItsOriginUnturned) {
    engine::Prefab prefab{"Crate", {}};
    auto& parent = GameObject::Create("parent");
    // Moved, turned and scaled, so that a local pose and a world pose can't be mistaken for each
    // other.
    Apply(parent, {{5, 1, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}});

    auto& local = engine::Instantiate(prefab, &parent);
    EXPECT_EQ(local.parent(), &parent);
    EXPECT_EQ(local.transform().localPosition(), Vector3::zero());
    EXPECT_EQ(local.transform().localRotation(), Quaternion::identity());
    ExpectNear(local.transform().position(), {5, 1, 0});
    ExpectSameRotation(local.transform().rotation(), parent.transform().rotation());

    // With an explicit pose the pose is in world space.
    auto& placed = engine::Instantiate(prefab, Vector3{5, 1, 2}, Quaternion::identity(), &parent);
    EXPECT_EQ(placed.parent(), &parent);
    ExpectNear(placed.transform().position(), {5, 1, 2});
    ExpectSameRotation(placed.transform().rotation(), Quaternion::identity());
    // The offset from the parent is (0, 0, 2) in world space. Undoing the parent's 90 degree turn
    // makes it (-2, 0, 0), and dividing by its scale of 2 leaves (-1, 0, 0).
    ExpectNear(placed.transform().localPosition(), {-1, 0, 0});
}

TEST_F(Hierarchy, ReparentingKeepsWorldScaleWhenAskedAndLocalScaleOtherwise) {
    struct Case {
        const char* name;
        Vector3 parentScale;
        Quaternion parentRotation;
        bool worldPositionStays;
        Vector3 expectedLocal;
        Vector3 expectedLossy;
    };
    // Keeping the world scale divides by the parent's axis by axis: 3 / 2 = 1.5, 3 / 4 = 0.75 and
    // 3 / 0.5 = 6. The child's own 30 degree turn plays no part in this, even under the uneven
    // parent. With the local pose kept, the same factors multiply instead, to 6, 12 and 1.5.
    const Case cases[] = {
        {"stays under a scaled parent", {2, 4, 0.5f}, {}, true, {1.5f, 0.75f, 6}, {3, 3, 3}},
        {"stays under a turned uniformly scaled parent", {2, 2, 2}, Quaternion::Euler(0, 45, 0), true,
         {1.5f, 1.5f, 1.5f}, {3, 3, 3}},
        {"local pose kept", {2, 4, 0.5f}, {}, false, {3, 3, 3}, {6, 12, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = GameObject::Create("parent");
        Apply(parent, {{1, 2, 3}, c.parentRotation, c.parentScale});
        auto& child = GameObject::Create("child");
        Apply(child, {{4, 5, 6}, Quaternion::Euler(0, 30, 0), {3, 3, 3}});

        child.transform().SetParent(&parent.transform(), c.worldPositionStays);
        ExpectNear(child.transform().localScale(), c.expectedLocal);
        ExpectNear(child.transform().lossyScale(), c.expectedLossy);
        if (c.worldPositionStays) {
            ExpectNear(child.transform().position(), {4, 5, 6});
            ExpectSameRotation(child.transform().rotation(), Quaternion::Euler(0, 30, 0));
            // Leaving the parent without the second argument keeps the world pose too, so the trip
            // there and back must restore the scale and position the child began with.
            child.transform().SetParent(nullptr);
            ExpectNear(child.transform().localScale(), {3, 3, 3});
            ExpectNear(child.transform().position(), {4, 5, 6});
        }
        engine::Destroy(parent);
        // Where the world pose was kept, the child is a root again by now and would not go with
        // the parent.
        engine::Destroy(child);
        world.StepFrame();
    }
}

TEST_F(Hierarchy, ReparentingUnderTheSameParentChangesNothing) {
    auto& parent = GameObject::Create("parent");
    // Uneven scales and turns on both objects would leave rounding behind if the local pose were
    // worked out anew from the world pose. That is why the checks below use EXPECT_EQ and not a
    // tolerance.
    Apply(parent, {{1, 2, 3}, Quaternion::Euler(10, 20, 30), {3, 7, 0.1f}});
    auto& child = GameObject::Create("child", &parent);
    Apply(child, {{0.3f, 0.7f, 0.9f}, Quaternion::Euler(1, 2, 3), {1.1f, 1.3f, 1.7f}});
    Vector3 position = child.transform().localPosition();
    Quaternion rotation = child.transform().localRotation();
    Vector3 scale = child.transform().localScale();
    child.transform().SetParent(&parent.transform());
    EXPECT_EQ(child.transform().localPosition(), position);
    EXPECT_EQ(child.transform().localRotation(), rotation);
    EXPECT_EQ(child.transform().localScale(), scale);
}

/// Counts enable and disable hooks.
struct Toggles : engine::Component {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST_F(Hierarchy, ActiveInHierarchyFollowsTheNewParent) {
    struct Case {
        bool oldParentActive;
        bool newParentActive;
        bool childSelf;
        bool expectedActive;
        int expectedEnables;
        int expectedDisables;
    };
    // The enable count includes the one on being added. In the first row the component is enabled
    // under the active old parent and disabled by the move, hence 1 and 1; in the second it is
    // added while inactive, so its single enable comes from the move.
    const Case cases[] = {
        {true, false, true, false, 1, 1},   // into an inactive parent: disabled
        {false, true, true, true, 1, 0},    // out of an inactive parent: woken and enabled once
        {true, true, true, true, 1, 0},     // between active parents: untouched
        {true, true, false, false, 0, 0},   // inactive itself: stays inactive anywhere
        {false, false, true, false, 0, 0},  // between inactive parents: never woken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.oldParentActive << c.newParentActive << c.childSelf);
        auto& oldParent = GameObject::Create("old");
        auto& newParent = GameObject::Create("new");
        auto& child = GameObject::Create("child", &oldParent);
        auto& grandchild = GameObject::Create("grandchild", &child);
        child.SetActive(c.childSelf);
        oldParent.SetActive(c.oldParentActive);
        newParent.SetActive(c.newParentActive);
        // Added after the active flags are set, so its counts begin from the state under the old
        // parent. It sits on the grandchild, one level below the object that moves, so the change
        // has to travel down.
        auto& toggles = grandchild.AddComponent<Toggles>();

        child.transform().SetParent(&newParent.transform());
        EXPECT_EQ(child.activeInHierarchy(), c.expectedActive);
        EXPECT_EQ(grandchild.activeInHierarchy(), c.expectedActive);
        // The move may change only the inherited state, not the child's own flag.
        EXPECT_EQ(child.activeSelf(), c.childSelf);
        EXPECT_EQ(toggles.isActiveAndEnabled(), c.expectedActive);
        EXPECT_EQ(toggles.enables, c.expectedEnables);
        EXPECT_EQ(toggles.disables, c.expectedDisables);
        engine::Destroy(oldParent);
        engine::Destroy(newParent);
        world.StepFrame();
    }
}

}  // namespace
