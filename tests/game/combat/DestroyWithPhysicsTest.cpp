/*
 * Builds a prop of three crates, blows it apart, puts it back and checks the bodies and poses that
 * physics leaves behind. Prop() returns with the start poses already recorded, and the tests read
 * them through childsInitialPositions as pairs of child and marker. A killing shows in the
 * velocities only after a physics step, so the tests go from KillEnemy or SetActive through
 * StepPhysics to the checks. The hook on the fixed step counts those steps for StepPhysics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/DestroyWithPhysics.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using outpost::DestroyWithPhysics;

/// A prop turned 30° at (4, 0, 0) with three boxes 3 apart on kinematic, gravity-free rigid bodies (one
/// of them scaled), blown with power 10, radius 5 and an upward modifier of 1.
struct Props : ::testing::Test {
    outpost::testing::TestWorld world;
    int steps = 0;
    // Members are destroyed in reverse order, so the subscription goes before the counter its
    // lambda writes to and before the world it came from.
    engine::Subscription counting = world.engine().AddFixedStepHook([this](double) { ++steps; });

    // The settings and the switch to inactive are made inside the Build callback, so a prop asked
    // for as inactive leaves Build already off.
    DestroyWithPhysics& Prop(bool destroyOnEnable, bool active = true) {
        DestroyWithPhysics* prop = nullptr;
        world.Build([&] {
            auto& root = GameObject::Create("Crates");
            root.transform().SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 30, 0));
            for (int i = 0; i < 3; ++i) {
                auto& box = GameObject::Create("Crate", &root);
                // The root's turn moves these offsets too: crate 1 at local (3, 0.5, 0) stands
                // near (6.6, 0.5, -1.5) in the world.
                box.transform().SetLocalPosition({3.0f * static_cast<float>(i), 0.5f, 0});  // apart: no touching
                // The odd scale shows whether scales are really recorded and restored; with (1, 1,
                // 1) everywhere a forgotten scale would go unnoticed.
                if (i == 2) box.transform().SetLocalScale({1, 2, 1});
                box.AddComponent<engine::BoxCollider>();
                auto& body = box.AddComponent<engine::Rigidbody>();
                body.SetIsKinematic(true);
                // With gravity on, the vertical speeds checked below would mix the fall with the
                // blast.
                body.SetUseGravity(false);
            }
            prop = &root.AddComponent<DestroyWithPhysics>();
            prop->upWardsModifier = 1;
            prop->destroyOnEnable = destroyOnEnable;
            if (!active) root.SetActive(false);
        });
        return *prop;
    }
    static std::vector<engine::Rigidbody*> Bodies(const DestroyWithPhysics& prop) {
        return prop.gameObject().GetComponentsInChildren<engine::Rigidbody>(true);
    }
    /// Steps frames until `n` more physics steps ran.
    void StepPhysics(int n) {
        // A frame may run no physics step, so the loop waits on the count: from 4 steps with n =
        // 10 it runs until 14.
        const int until = steps + n;
        while (steps < until) world.StepFrame();
    }
};

TEST_F(Props, RecordsEachChildsPlaceOnAHiddenMarkerOutsideTheProp) {
    auto& prop = Prop(false);
    ASSERT_EQ(prop.childsInitialPositions.size(), 3u);
    for (auto& [child, marker] : prop.childsInitialPositions) {
        ASSERT_TRUE(child && marker);
        EXPECT_EQ(marker->name(), "dummy");
        EXPECT_TRUE(marker->hideInHierarchy());
        // Without a parent the marker keeps its place whatever happens to the prop's hierarchy.
        EXPECT_EQ(marker->parent(), nullptr);
        EXPECT_LT((marker->transform().position() - child->transform().position()).magnitude(), 1e-5f);
        EXPECT_LT((marker->transform().forward() - child->transform().forward()).magnitude(), 1e-5f);
        EXPECT_EQ(marker->transform().localScale(), child->transform().localScale());
    }
    EXPECT_EQ(prop.gameObject().children().size(), 3u);  // no markers among the pieces
}

TEST_F(Props, KillingFreesEveryBodyAndLiftsItByThePowerLeftAtTheModifiersDistance) {
    const struct {
        // The last case lifts by 3 with a radius of only 1 and still expects 10 × 0.02 = 0.2, so
        // the lift costs no power.
        float power, radius, up;
        // After one 20 ms step, mass 1: the body sits at the blast's centre, so at full power
        // whatever the radius, power × 0.02 straight up; without a modifier it has no direction.
        float speed;
    } cases[] = {{10, 5, 1, 0.2f}, {50, 2, 1, 1.0f}, {10, 5, 0, 0}, {10, 1, 3, 0.2f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.power);
        auto& prop = Prop(false);
        // Changed after the prop was built, so KillEnemy has to read these values when it is
        // called.
        prop.power = c.power;
        prop.radius = c.radius;
        prop.upWardsModifier = c.up;
        prop.KillEnemy();
        EXPECT_TRUE(prop.IsDead);
        StepPhysics(1);
        for (auto* body : Bodies(prop)) {
            EXPECT_FALSE(body->isKinematic());
            EXPECT_NEAR(body->velocity().y, c.speed, 1e-3f);
            EXPECT_NEAR(Vector3(body->velocity().x, 0, body->velocity().z).magnitude(), 0.0f, 1e-5f);
        }
        // The next case builds its crates at the same spot, so the old ones must be gone or the
        // two sets would overlap.
        engine::Destroy(prop.gameObject());
        world.StepFrame();
    }
}

TEST_F(Props, BlowsApartEachTimeItIsEnabled) {
    auto& prop = Prop(true, false);
    StepPhysics(1);
    for (auto* body : Bodies(prop)) EXPECT_TRUE(body->isKinematic());  // not while it was off
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        prop.gameObject().SetActive(true);
        StepPhysics(1);
        for (auto* body : Bodies(prop)) EXPECT_GT(body->velocity().y, 0.1f);
        prop.gameObject().SetActive(false);
        // Makes the bodies kinematic and still again, so the speed seen in the second round can
        // only come from the second enabling.
        prop.RespawnEnemy();
    }
}

TEST_F(Props, RespawnPutsThePiecesBackAndTheyStayPut) {
    auto& prop = Prop(false);
    std::vector<Vector3> places;
    for (auto& [child, marker] : prop.childsInitialPositions) places.push_back(child->transform().position());
    // Scale and rotation are spoiled before the killing, so the restored values must come from the
    // markers and not from the pose at the time of death.
    prop.childsInitialPositions[2].first->transform().SetLocalScale({3, 3, 3});
    prop.childsInitialPositions[1].first->transform().SetRotation(Quaternion::Euler(40, 0, 10));
    prop.KillEnemy();
    StepPhysics(10);
    prop.RespawnEnemy();
    EXPECT_FALSE(prop.IsDead);
    // Kinematic again and still: the restored prop does not drift off at the next steps.
    StepPhysics(10);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject& piece = *prop.childsInitialPositions[i].first;
        EXPECT_LT((piece.transform().position() - places[i]).magnitude(), 1e-4f);
        // The crates were made without a turn of their own, so each faces the root's 30° again.
        EXPECT_LT((piece.transform().forward() - prop.transform().forward()).magnitude(), 1e-4f);
        EXPECT_EQ(piece.transform().localScale(), i == 2 ? Vector3(1, 2, 1) : Vector3(1, 1, 1));
        auto* body = piece.GetComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(body->velocity(), Vector3::zero());
    }
}

TEST_F(Props, AWakeningWithoutDestroyOnEnableLeavesThePropStanding) {
    auto& prop = Prop(false);
    StepPhysics(3);
    EXPECT_FALSE(prop.IsDead);
    for (auto* body : Bodies(prop)) {
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(body->velocity(), Vector3::zero());
    }
}

TEST_F(Props, TheMarkersGoWithTheProp) {
    auto& prop = Prop(false);
    std::vector<engine::Handle<GameObject>> markers;
    // Handles turn false once their object is gone, where plain pointers would dangle. The markers
    // have no parent, so destroying the prop's hierarchy does not by itself take them along.
    for (auto& [child, marker] : prop.childsInitialPositions) markers.push_back(marker);
    engine::Destroy(prop.gameObject());
    world.StepFrame();
    for (auto& marker : markers) EXPECT_FALSE(marker);
}

}  // namespace
