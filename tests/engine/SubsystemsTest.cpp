/*
 * Checks the lifetime of the objects an engine makes on request by type: created at the first
 * request, one per engine, destroyed in reverse order once the scene has let go. The helper types
 * push a line to a shared journal as they are made, destroyed or disabled, and the tests compare
 * those lines with an exact sequence. The last test goes through static physics, layer and
 * navigation calls instead, to see that changes made under one engine do not reach the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;
using Journal = std::vector<std::string>;

/// Where the test subsystems write what happens to them; outlives every engine of a test.
Journal* journal = nullptr;

struct Counter {
    explicit Counter(engine::Engine& owner) : engine(&owner) { journal->push_back("Counter made"); }
    ~Counter() { journal->push_back("Counter gone"); }
    engine::Engine* engine;
    int value = 0;
};

struct Leaf {
    Leaf() { journal->push_back("Leaf made"); }
    ~Leaf() { journal->push_back("Leaf gone"); }
};

/// Relies on a Leaf it asks for while being made, so the Leaf must outlive it.
struct Branch {
    // The Leaf is requested in the initializer, so "Leaf made" is noted before "Branch made".
    explicit Branch(engine::Engine& owner) : leaf(owner.Subsystem<Leaf>()) { journal->push_back("Branch made"); }
    ~Branch() { journal->push_back("Branch gone"); }
    Leaf& leaf;
};

/// Uses a subsystem as it leaves the scene, which every object does when its engine ends.
struct LeavesOnDisable : engine::Component {
    void OnDisable() override {
        // FindSubsystem does not create, so a counter that ended too early would show as "no
        // counter" instead of a fresh one at 0.
        Counter* counter = engine::Engine::Current()->FindSubsystem<Counter>();
        journal->push_back(counter ? "left the counter at " + std::to_string(counter->value) : "no counter");
    }
};

struct Subsystems : ::testing::Test {
    Journal lines;
    // The helpers write through the pointer without a null check, so a test's world must end
    // inside the test body, before TearDown.
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
};

TEST_F(Subsystems, AreMadeOnFirstUseOncePerEngine) {
    TestWorld world;
    engine::Engine& engine = world.engine();
    EXPECT_EQ(engine.FindSubsystem<Counter>(), nullptr);
    Counter& counter = engine.Subsystem<Counter>();
    counter.value = 7;
    EXPECT_EQ(counter.engine, &engine);
    EXPECT_EQ(&engine.Subsystem<Counter>(), &counter);
    EXPECT_EQ(engine.FindSubsystem<Counter>(), &counter);
    EXPECT_EQ(lines, Journal{"Counter made"});
}

TEST_F(Subsystems, EndAfterTheLastSceneObjectNewestFirst) {
    auto world = std::make_unique<TestWorld>();
    engine::Engine& engine = world->engine();
    engine.Subsystem<Counter>().value = 3;
    engine.Subsystem<Branch>();
    engine::GameObject::Create("leaver").AddComponent<LeavesOnDisable>();
    world->StepFrame();
    lines.clear();
    world.reset();
    // Made in the order Counter, Leaf, Branch, they end in reverse, and the object's OnDisable
    // still reads the 3 set above.
    EXPECT_EQ(lines, (Journal{"left the counter at 3", "Branch gone", "Leaf gone", "Counter gone"}));
}

TEST_F(Subsystems, ANewEngineStartsWithoutTheOldOnesSubsystems) {
    auto world = std::make_unique<TestWorld>();
    world->engine().Subsystem<Counter>().value = 5;
    // Reset first: assigning directly would build the new world while the old one still existed.
    world.reset();
    lines.clear();
    world = std::make_unique<TestWorld>();
    // Must come before the Subsystem call below, which creates the counter.
    EXPECT_EQ(world->engine().FindSubsystem<Counter>(), nullptr);
    EXPECT_EQ(world->engine().Subsystem<Counter>().value, 0);
    EXPECT_EQ(lines, Journal{"Counter made"});
}

TEST_F(Subsystems, TheWorldsStartCleanInANewEngine) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> clean;
    };
    const Case cases[] = {
        {"physics world", [] { engine::Physics::SetGravity({0, -1, 0}); },
         [] { return engine::Physics::gravity().y < -9; }},
        {"physics layers", [] { engine::LayerMask::SetLayerName(9, "Bullets"); },
         [] { return engine::LayerMask::NameToLayer("Bullets") == -1; }},
        {"navigation world", [] { engine::NavMesh::SetAreaCost(3, 5); },
         [] { return engine::NavMesh::GetAreaCost(3) == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto world = std::make_unique<TestWorld>();
        ASSERT_TRUE(c.clean());
        c.change();
        // Proves the probe notices the change, for example gravity of -1 is not below -9;
        // otherwise the final check could pass without testing anything.
        ASSERT_FALSE(c.clean());
        world.reset();
        world = std::make_unique<TestWorld>();
        EXPECT_TRUE(c.clean());
    }
}

}  // namespace
