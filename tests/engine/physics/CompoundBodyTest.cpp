#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using outpost::testing::ContactLog;
using outpost::testing::PhysicsScene;

using Strings = std::vector<std::string>;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A body of two boxes: the first at the object's origin, the second offset from it.
struct CompoundBodies : PhysicsScene {
    GameObject& TwoBoxes(Vector3 at, Vector3 secondCenter, Vector3 secondSize = Vector3::one(), float mass = 2) {
        auto& go = GameObject::Create("Body");
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        auto& second = go.AddComponent<BoxCollider>();
        second.SetCenter(secondCenter);
        second.SetSize(secondSize);
        go.AddComponent<engine::Rigidbody>().SetMass(mass);
        return go;
    }
    static BoxCollider& Part(GameObject& go, int index) { return *go.GetComponents<BoxCollider>()[index]; }
};

TEST_F(CompoundBodies, MassCentreAndInertiaComeFromEveryPartByVolume) {
    struct Case {
        const char* what;
        Vector3 secondCenter;
        Vector3 secondSize;
        float scale;
        float mass;
        Vector3 centre;   // in the object's turned frame
        Vector3 inertia;  // about the principal axes
    };
    const Case cases[] = {
        // 1 kg each: 1/6 of its own, plus 1 kg at 1 m from the centre across x.
        {"two unit boxes 2 m apart", {2, 0, 0}, {1, 1, 1}, 1, 2, {1, 0, 0}, {1 / 3.0f, 7 / 3.0f, 7 / 3.0f}},
        // 1 kg and 3 kg: the centre lies three quarters of the way to the larger.
        {"a unit box and a long one", {0, 0, 2}, {1, 1, 3}, 1, 4, {0, 0, 1.5f}, {17 / 3.0f, 17 / 3.0f, 2 / 3.0f}},
        // Twice the size, twice as far apart: 2/3 each of its own plus 1 kg at 2 m.
        {"two unit boxes, object scaled by 2", {2, 0, 0}, {1, 1, 1}, 2, 2, {2, 0, 0}, {4 / 3.0f, 28 / 3.0f, 28 / 3.0f}},
        // The second inside the first adds nothing beyond its share of the mass.
        {"the second part inside the first", {0, 0, 0}, {1, 1, 1}, 1, 2, {0, 0, 0}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 at{5, 10, 0};
        const Quaternion turn = Quaternion::AngleAxis(90, Vector3::up());
        auto& go = TwoBoxes(at, c.secondCenter, c.secondSize, c.mass);
        go.transform().SetLocalScale(Vector3::one() * c.scale);
        go.transform().SetRotation(turn);
        auto& body = *go.GetComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        Step();
        ExpectNear(body.centerOfMass(), c.centre, 1e-4f);
        ExpectNear(body.worldCenterOfMass(), at + turn * c.centre, 1e-4f);
        ExpectNear(body.inertiaTensor(), c.inertia, 1e-3f);
        // Spun, it turns about that centre: the centre stays, the object's origin goes round it.
        body.SetAngularVelocity(Vector3::up() * 3.14159265f);  // half a turn per second
        Step(50);
        ExpectNear(go.transform().TransformPoint(c.centre / c.scale), at + turn * c.centre, 2e-3f);
        ExpectNear(go.transform().position(), at + turn * (c.centre * 2), 2e-3f);
        engine::Destroy(go);
        Step();
    }
}

TEST_F(CompoundBodies, ContactsOfTheSecondPartReachTheHooksAsThatPart) {
    struct Case {
        const char* what;
        std::function<void(CompoundBodies&, GameObject& body)> act;
        Strings bodyEnters, bodyCollisions;
        float restingY;  // of the body's origin, when it falls
    };
    const Case cases[] = {
        {"a trigger touching only the second part reports it",
         [](CompoundBodies& t, GameObject& body) {
             t.Box("Zone", {3, 20, 0}, {1, 1, 1}, true).AddComponent<ContactLog>();
             body.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
             t.Step();
         },
         {"Zone"}, {}, 20},
        {"the second part, hanging below, lands on the ground",
         [](CompoundBodies& t, GameObject&) {
             t.Ground();
             t.Step(150);
         },
         {}, {"Ground"}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second part lies 3 m across in the first case and 2 m below in the second.
        const bool across = c.bodyCollisions.empty();
        auto& body = TwoBoxes({0, across ? 20.0f : 5.0f, 0}, across ? Vector3{3, 0, 0} : Vector3{0, -2, 0});
        auto& log = body.AddComponent<ContactLog>();
        c.act(*this, body);
        EXPECT_EQ(log.enters, c.bodyEnters);
        EXPECT_EQ(log.collisions, c.bodyCollisions);
        EXPECT_NEAR(body.transform().position().y, c.restingY, 0.05f);
        // A ray down onto the second part meets that part.
        const Vector3 below = across ? Vector3{3, 30, 0} : Vector3{0.25f, 30, 0};
        auto hit = engine::Physics::Raycast(below, {0, -1, 0}, 100, engine::Physics::kAllLayers,
                                           engine::TriggerQuery::Ignore);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider.get(), &Part(body, across ? 1 : 0));
        if (across) {
            EXPECT_EQ(GameObject::Find("Zone")->GetComponent<ContactLog>()->enters, Strings{"Body"});
            // The pair is the second part's: switching the first off ends nothing, the second does.
            Part(body, 0).SetEnabled(false);
            EXPECT_TRUE(log.exits.empty());
            Part(body, 1).SetEnabled(false);
            EXPECT_EQ(log.exits, Strings{"Zone"});
        }
        for (GameObject* go : {&body, GameObject::Find("Zone"), GameObject::Find("Ground")}) {
            if (go) engine::Destroy(*go);
        }
        Step();
    }
}

TEST_F(CompoundBodies, PartsComingAndGoingRemakeTheBodyKeepingItsMotion) {
    auto& go = TwoBoxes({0, 10, 0}, {2, 0, 0});
    auto& body = *go.GetComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    Step();
    ExpectNear(body.centerOfMass(), {1, 0, 0}, 1e-4f);
    Part(go, 1).SetEnabled(false);
    ExpectNear(body.centerOfMass(), {0, 0, 0}, 1e-4f);
    ExpectNear(body.inertiaTensor(), Vector3::one() / 3.0f, 1e-3f);  // one box of 2 kg
    auto& ball = go.AddComponent<engine::SphereCollider>();
    ball.SetCenter({0, 0, -4});
    // 1 kg box and 2 kg ball-volume ratio: 1 to 4/3·π·0.125 ≈ 0.524.
    const float share = 0.5235988f / 1.5235988f;
    ExpectNear(body.centerOfMass(), {0, 0, -4 * share}, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 1, 1e-5);
    const float x = go.transform().position().x;
    Step(10);
    EXPECT_NEAR(go.transform().position().x - x, 10 * kStep, 1e-4);
    ball.SetEnabled(false);
    Part(go, 0).SetEnabled(false);
    ExpectNear(body.centerOfMass(), {0, 0, 0}, 0);
    EXPECT_NEAR(body.velocity().x, 1, 1e-5);  // kept while it has no parts
}

}  // namespace
