#include <gtest/gtest.h>

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::Vector3;
using outpost::testing::PhysicsScene;

/// Drives its body at 1 m/s from FixedUpdate and notes what each step showed it.
struct StepWatcher : engine::Component {
    struct Seen {
        float x;
        float deltaTime;
        float time;
    };
    std::vector<Seen> seen;
    std::vector<std::size_t> enteredAfterStep;

    void FixedUpdate() override {
        auto* body = GetComponent<engine::Rigidbody>();
        seen.push_back({transform().position().x, engine::Time::deltaTime(), engine::Time::time()});
        body->SetVelocity({1, 0, 0});
    }
    void OnTriggerEnter(engine::GameObject&) override { enteredAfterStep.push_back(seen.size()); }
};

using PhysicsStep = PhysicsScene;

TEST_F(PhysicsStep, FixedUpdateRunsBeforeEachStepAndSeesTheStepsTime) {
    Box("Gate", {0.05f, 0, 0}, {0.02f, 4, 4}, true);
    auto& body = Ball("Body", {-0.5f, 0, 0}, 0.5f);
    body.SetUseGravity(false);
    auto& watcher = body.gameObject().AddComponent<StepWatcher>();
    world.engine().Tick(0);     // Start, so the FixedUpdate list holds the watcher
    world.engine().Tick(0.05);  // steps ending at 0.02 and 0.04
    world.engine().Tick(0.05);  // at 0.06, 0.08 and 0.10

    ASSERT_EQ(watcher.seen.size(), 5u);
    for (std::size_t i = 0; i < watcher.seen.size(); ++i) {
        SCOPED_TRACE(i);
        // The velocity set in a FixedUpdate already moves the body in that same step.
        EXPECT_NEAR(watcher.seen[i].x, -0.5f + 0.02f * static_cast<float>(i), 1e-4);
        EXPECT_FLOAT_EQ(watcher.seen[i].deltaTime, 0.02f);
        EXPECT_NEAR(watcher.seen[i].time, 0.02f * static_cast<float>(i + 1), 1e-5);
    }
    EXPECT_NEAR(body.transform().position().x, -0.5f + 0.1f, 1e-4);
    // The ball's edge reaches the gate in the third step; the enter comes before the fourth FixedUpdate.
    EXPECT_EQ(watcher.enteredAfterStep, std::vector<std::size_t>{3});
}

}  // namespace
