#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::GameObject;
using outpost::testing::ContactLog;
using outpost::testing::PhysicsScene;

using PhysicsDocuments = PhysicsScene;

TEST_F(PhysicsDocuments, SphereDroppedOnMeshGroundRestsAtItsRadius) {
    LoadScene("Drop", R"({"objects": [
        {"name": "Ground", "components": [{"component": "engine::MeshCollider",
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
            "triangles": [0, 2, 1, 0, 3, 2]}]},
        {"name": "Ball", "position": [1, 3, 1], "components": [
            {"component": "engine::SphereCollider", "radius": 0.25},
            {"component": "engine::Rigidbody", "mass": 3, "angularDrag": 0.5}]}]})");
    GameObject& ball = *GameObject::Find("Ball");
    auto& body = *ball.GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body.mass(), 3);
    Step(200);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(PhysicsDocuments, MoverWalksThroughATriggerZoneOnItsLayer) {
    ASSERT_TRUE(engine::LayerMask::SetLayerName(9, "Zones"));
    LoadScene("Zone", R"({"objects": [
        {"name": "Zone", "layer": 9, "position": [3, 1, 0], "components": [
            {"component": "engine::BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
        {"name": "Walker", "position": [0, 1, 0], "components": [
            {"component": "engine::CharacterController", "height": 1.8, "radius": 0.3, "stepOffset": 0.2}]}]})");
    auto& zoneLog = GameObject::Find("Zone")->AddComponent<ContactLog>();
    auto& mover = *GameObject::Find("Walker")->GetComponent<engine::CharacterController>();
    EXPECT_FLOAT_EQ(mover.radius(), 0.3f);
    for (int i = 0; i < 60; ++i) {
        mover.Move({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(zoneLog.enters, std::vector<std::string>{"Walker"});
    EXPECT_EQ(zoneLog.exits, std::vector<std::string>{"Walker"});
    // Rays on the default layer do not see the zone.
    EXPECT_FALSE(engine::Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, 1).has_value());
    EXPECT_TRUE(engine::Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, engine::LayerMask::GetMask({"Zones"})).has_value());
}

TEST_F(PhysicsDocuments, CapsuleLiesAlongTheAxisItsDocumentNames) {
    LoadScene("Log", R"({"objects": [{"name": "Log", "components": [
        {"component": "engine::CapsuleCollider", "radius": 0.5, "height": 6, "direction": "X"}]}]})");
    auto along = engine::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(along.has_value());
    EXPECT_NEAR(along->distance, 7, 1e-3);
    EXPECT_TRUE(engine::Physics::Raycast({2.5f, 5, 0}, {0, -1, 0}, 10).has_value());
}

TEST_F(PhysicsDocuments, BadValuesRefuseTheSceneNamingTheirPointer) {
    struct Case {
        const char* component;
        const char* expected;
    };
    for (const Case& c : {
             Case{R"("engine::SphereCollider", "radius": -1)", "/objects/0/components/0/radius: expected a number"},
             Case{R"("engine::CharacterController", "slopeLimit": 120)",
                  "/objects/0/components/0/slopeLimit: expected a number from 0 to 90"},
             Case{R"("engine::CapsuleCollider", "direction": "W")", "/objects/0/components/0/direction: expected"},
             Case{R"("engine::Rigidbody", "mass": "heavy")", "/objects/0/components/0/mass: expected a number"},
             Case{R"("engine::BoxCollider", "size": [1, 2])", "/objects/0/components/0/size: expected"},
         }) {
        SCOPED_TRACE(c.component);
        world.ClearLog();
        LoadScene("Bad", std::string(R"({"objects": [{"components": [{"component": )") + c.component + "}]}]}");
        auto log = world.log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("scenes/Bad.json: " + std::string(c.expected)), std::string::npos) << log[0];
        EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 1).empty());
    }
}

TEST_F(PhysicsDocuments, MeshWithIndicesOutsideItsVerticesGetsNoShapeAndSaysWhy) {
    world.ClearLog();
    LoadScene("Broken", R"({"objects": [{"name": "Broken", "components": [{"component": "engine::MeshCollider",
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 7]}]}]})");
    ASSERT_EQ(world.log().size(), 1u);
    EXPECT_NE(world.log()[0].find("'Broken'"), std::string::npos);
    EXPECT_NE(world.log()[0].find("triangle index 2 is 7"), std::string::npos);
    EXPECT_FALSE(engine::Physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10).has_value());
}

}  // namespace
