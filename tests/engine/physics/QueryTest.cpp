/*
 * Checks ray casts, sphere overlaps, layer names and the layer collision matrix against small
 * scenes of boxes and balls. The Queries fixture lines up three boxes along +z and takes a step;
 * its tests then put questions to Physics and compare the answers by object name. LayerMatrix
 * tests start from the bare scene and place their own objects. Object positions written by code
 * reach the queries through a Step or SyncTransforms, whereas a changed layer counts at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::TriggerQuery;
using engine::Vector3;
using outpost::testing::ContactLog;
using outpost::testing::PhysicsScene;

using Strings = std::vector<std::string>;

// Keeps the order of the hits, so comparing the result checks the sorting too. The colliders must
// still be alive, because gameObject() is null once a hit's object is gone.
Strings Names(const std::vector<engine::RaycastHit>& hits) {
    Strings names;
    for (auto& h : hits) names.push_back(h.gameObject()->name());
    return names;
}

Strings Names(const std::vector<engine::Collider*>& colliders) {
    Strings names;
    for (auto* c : colliders) names.push_back(c->gameObject().name());
    return names;
}

/// Along +z from the origin: a trigger at 3, a wall on layer "Walls" at 6 and a wall at 9.
struct Queries : PhysicsScene {
    // The boxes are made farthest first, the reverse of their distance from the origin. That lets
    // the tests tell creation order from nearest-first order.
    void SetUp() override {
        ASSERT_TRUE(LayerMask::SetLayerName(8, "Walls"));
        Box("Far", {0, 0, 9}, {4, 4, 1});
        Box("Near", {0, 0, 6}, {4, 4, 1}).SetLayer(8);
        Box("Zone", {0, 0, 3}, {4, 4, 1}, true);
        Step();
    }
};

TEST_F(Queries, RaycastFindsTheNearestHitThatPassesTheFilters) {
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        TriggerQuery triggers;
        const char* expected;  // null: no hit
        float distance;
    };
    const int walls = LayerMask::GetMask({"Walls"});
    // Each box is 1 deep, so its near face lies 0.5 before its centre: 2.5, 5.5 and 8.5. Mask 1 is
    // the bit of layer 0, which holds Far and Zone but not Near. The length of 5 ends just short
    // of Near's face at 5.5.
    for (const Case& c : {
             Case{"everything", 100, Physics::kAllLayers, TriggerQuery::Include, "Zone", 2.5f},
             Case{"no triggers", 100, Physics::kAllLayers, TriggerQuery::Ignore, "Near", 5.5f},
             Case{"default layer only", 100, 1, TriggerQuery::Ignore, "Far", 8.5f},
             Case{"walls only", 100, walls, TriggerQuery::Include, "Near", 5.5f},
             Case{"too short", 5, Physics::kAllLayers, TriggerQuery::Ignore, nullptr, 0},
             Case{"no layer", 100, 0, TriggerQuery::Include, nullptr, 0},
         }) {
        SCOPED_TRACE(c.what);
        // The direction has length 2 on purpose: the distance must still come out in world units,
        // 2.5 for Zone and not 1.25.
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3);
    }
}

TEST_F(Queries, RaycastAllGivesEachColliderOnceNearestFirst) {
    // A closed mesh box is crossed twice but is one collider.
    auto& crate = engine::GameObject::Create("Crate");
    crate.transform().SetPosition({0, 0, 1});
    std::vector<Vector3> v{{-1, -1, -0.5f}, {1, -1, -0.5f}, {1, 1, -0.5f}, {-1, 1, -0.5f},
                           {-1, -1, 0.5f},  {1, -1, 0.5f},  {1, 1, 0.5f},  {-1, 1, 0.5f}};
    // Two triangles form the face at local z -0.5 and two the face at +0.5. The ray at x = y = 0
    // runs through the diagonal that the two triangles of a face share, and must still give a
    // single hit.
    ASSERT_TRUE(crate.AddComponent<engine::MeshCollider>().SetMesh(v, {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6}));
    Step();
    auto hits = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100);
    EXPECT_EQ(Names(hits), (Strings{"Crate", "Zone", "Near", "Far"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 5.5f, 1e-3);  // the crate's near face
    // Mask 1 drops Near on layer 8, and Ignore drops the trigger Zone.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100, 1, TriggerQuery::Ignore)),
              (Strings{"Crate", "Far"}));
}

TEST_F(Queries, HitsKeepTheirColliderOnlyWhileItLives) {
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    // With the default filters the first hit is Zone, triggers included. Destruction completes in
    // the following step, after which the stored hit must answer null and not point at a dead
    // object.
    engine::Destroy(*hit->gameObject());
    Step();
    EXPECT_EQ(hit->gameObject(), nullptr);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject()->name(), "Near");
}

TEST_F(Queries, OverlapSphereListsCollidersInTheOrderTheyWereMade) {
    // A radius of 3.2 around z 6 spans 2.8 to 9.2, which reaches Zone's back face at 3.5 and Far's
    // front face at 8.5. Radius 1 spans only 5 to 7 and leaves Near alone.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 3.2f)), (Strings{"Far", "Near", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 3.2f, Physics::kAllLayers, TriggerQuery::Ignore)),
              (Strings{"Far", "Near"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 3.2f, LayerMask::GetMask({"Walls", "Default"}))),
              (Strings{"Far", "Near", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 1.0f)), Strings{"Near"});
    EXPECT_TRUE(Physics::OverlapSphere({20, 0, 0}, 1.0f).empty());
}

TEST_F(Queries, LayerNamesAreUniqueAndLayerZeroIsDefault) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Walls"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Walls");
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    // An unknown name adds no bit to the mask, though NameToLayer gives -1 for it.
    EXPECT_EQ(LayerMask::GetMask({"Walls", "Nowhere"}), 1 << 8);
    // Emptied first, so the count of 3 below comes from the three refusals alone: a name already
    // held by layer 8, a new name for layer 0, and an index beyond the 32 bits of a mask.
    world.ClearLog();
    EXPECT_FALSE(LayerMask::SetLayerName(9, "Walls"));
    EXPECT_FALSE(LayerMask::SetLayerName(0, "Ground"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Sky"));
    EXPECT_EQ(world.log().size(), 3u);
    EXPECT_EQ(LayerMask::LayerToName(9), "");
}

TEST_F(Queries, ObjectsMovedByCodeAreSeenAfterTheNextStepOrASync) {
    auto& wall = *engine::GameObject::Find("Far");
    // Mask 1 without triggers leaves Far as the sole candidate, so the optional holds a value
    // wherever the tests below put the wall.
    auto distance = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1, TriggerQuery::Ignore)->distance; };
    wall.transform().SetPosition({0, 0, 2});
    // The query still answers from the old place, 9 - 0.5 = 8.5, until the transforms are synced.
    EXPECT_NEAR(distance(), 8.5f, 1e-3);
    Physics::SyncTransforms();
    EXPECT_NEAR(distance(), 1.5f, 1e-3);
    wall.transform().SetPosition({0, 0, 4});
    Step();
    EXPECT_NEAR(distance(), 3.5f, 1e-3);
}

using LayerMatrix = PhysicsScene;

TEST_F(LayerMatrix, IgnoredLayerPairsNeitherTouchNorTrigger) {
    const int ghosts = 9;
    Ground();
    auto& zone = Box("Zone", {5, 1, 0}, {3, 3, 3}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& solid = Ball("Solid", {0, 3, 0});
    auto& ghost = Ball("Ghost", {5, 3, 0});
    ghost.gameObject().SetLayer(ghosts);
    auto& ghostLog = ghost.gameObject().AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(ghosts, 0);
    // Set as (9, 0) and read as (0, 9): the order of the pair does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, ghosts));
    // Two seconds of falling is about 19.6 m, which takes an unhindered ghost from y 3 to well
    // below -5.
    Step(100);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.transform().position().y, -5);  // fell through the ground and the zone
    EXPECT_TRUE(zoneLog.enters.empty());
    EXPECT_TRUE(ghostLog.collisions.empty());

    // Meeting again applies to pairs already overlapping.
    ghost.transform().SetPosition({5, 1, 0});
    // Without gravity or leftover speed the ghost stays inside the zone for both steps, so only
    // the change to the matrix can cause the enter.
    ghost.SetUseGravity(false);
    ghost.SetVelocity({});
    Step();
    EXPECT_TRUE(zoneLog.enters.empty());
    Physics::IgnoreLayerCollision(ghosts, 0, false);
    Step();
    EXPECT_EQ(zoneLog.enters, Strings{"Ghost"});
}

TEST_F(LayerMatrix, MovingAnObjectToAnotherLayerTakesEffectForRays) {
    auto& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    Step();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, 1).has_value());
    wall.SetLayer(3);
    // No step lies between SetLayer and this ray, so the new layer must apply immediately.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, 1).has_value());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, 1 << 3).has_value());
}

}  // namespace
