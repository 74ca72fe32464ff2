/*
 * Checks that physics components described in JSON text behave as their fields say. FromDocument
 * turns a text into a live object, and the tests then step the scene, move a controller or cast
 * rays to see the shape that resulted. Two kinds of bad input are told apart: a field value that
 * cannot be accepted raises a DocumentError with the path to the field, while a mesh with bad
 * indices still gives an object, without a shape and with a logged reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/documents/DocumentError.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::Vector3;
using outpost::testing::ContactLog;
using outpost::testing::PhysicsScene;

using PhysicsDocuments = PhysicsScene;

TEST_F(PhysicsDocuments, SphereDroppedOnMeshGroundRestsAtItsRadius) {
    // Both triangles are wound to face up: for 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have a
    // cross product along +y.
    FromDocument(R"({"name": "Ground", "components": {"engine::MeshCollider": {
        "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
        "triangles": [0, 2, 1, 0, 3, 2]}}})");
    auto& ball = FromDocument(R"({"name": "Ball", "position": [1, 3, 1], "components": {
        "engine::SphereCollider": {"radius": 0.25},
        "engine::Rigidbody": {"mass": 3, "angularDrag": 0.5}}})");
    auto& body = *ball.GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body.mass(), 3);
    // Long enough for the ball to fall from y = 3, settle with its centre one radius above the
    // ground and go to sleep.
    Step(200);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(PhysicsDocuments, TriggerZoneAndMoverPlacedByDocumentsMeet) {
    auto& zone = FromDocument(R"({"name": "Zone", "position": [3, 1, 0], "components": {
        "engine::BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}}})");
    auto& walker = FromDocument(R"({"name": "Walker", "position": [0, 1, 0], "components": {
        "engine::CharacterController": {"height": 1.8, "radius": 0.3, "stepOffset": 0.2}}})");
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& mover = *walker.GetComponent<engine::CharacterController>();
    EXPECT_FLOAT_EQ(mover.radius(), 0.3f);
    // The zone covers x from 2 to 4. With radius 0.3 the walker touches it from x = 1.7 and leaves
    // it at 4.3, and 60 moves of 0.1 carry it to 6, so one enter and one exit are due.
    for (int i = 0; i < 60; ++i) {
        mover.Move({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(zoneLog.enters, std::vector<std::string>{"Walker"});
    EXPECT_EQ(zoneLog.exits, std::vector<std::string>{"Walker"});
}

TEST_F(PhysicsDocuments, CapsuleLiesAlongTheAxisItsDocumentNames) {
    FromDocument(R"({"name": "Log", "components": {
        "engine::CapsuleCollider": {"radius": 0.5, "height": 6, "direction": "X"}}})");
    auto along = engine::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(along.has_value());
    // The height of 6 includes the round ends, so the capsule reaches x = -3 and the ray travels
    // 10 - 3 = 7. Standing upright it would be hit only after 9.5, and the second ray at x = 2.5
    // would miss it.
    EXPECT_NEAR(along->distance, 7, 1e-3);
    EXPECT_TRUE(engine::Physics::Raycast({2.5f, 5, 0}, {0, -1, 0}, 10).has_value());
}

TEST_F(PhysicsDocuments, BadValuesAreRefusedNamingTheirPointer) {
    struct Case {
        const char* document;
        const char* pointer;
    };
    // One value below its range, one above, one unknown name and one of the wrong type. The
    // pointer runs through the components key and the type name down to the field.
    for (const Case& c : {
             Case{R"({"components": {"engine::SphereCollider": {"radius": -1}}})",
                  "/components/engine::SphereCollider/radius"},
             Case{R"({"components": {"engine::CharacterController": {"slopeLimit": 120}}})",
                  "/components/engine::CharacterController/slopeLimit"},
             Case{R"({"components": {"engine::CapsuleCollider": {"direction": "W"}}})",
                  "/components/engine::CapsuleCollider/direction"},
             Case{R"({"components": {"engine::Rigidbody": {"mass": "heavy"}}})",
                  "/components/engine::Rigidbody/mass"},
         }) {
        SCOPED_TRACE(c.document);
        try {
            FromDocument(c.document);
            // Reached only when nothing was thrown; without it an accepted bad value would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DocumentError& error) {
            EXPECT_EQ(error.pointer(), c.pointer);
        }
    }
}

TEST_F(PhysicsDocuments, MeshWithIndicesOutsideItsVerticesGetsNoShapeAndSaysWhy) {
    world.ClearLog();
    FromDocument(R"({"name": "Broken", "components": {"engine::MeshCollider": {
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 7]}}})");
    ASSERT_EQ(world.log().size(), 1u);
    EXPECT_NE(world.log()[0].find("'Broken'"), std::string::npos);
    // The message gives the position in the triangle list, counted from 0, and then the value
    // found there: entry 2 holds 7, while the vertices end at 2.
    EXPECT_NE(world.log()[0].find("triangle index 2 is 7"), std::string::npos);
    EXPECT_FALSE(engine::Physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10).has_value());
}

}  // namespace
