/*
 * Tests the two components that turn engine events into calls bound in scene data: one for
 * visitors entering and leaving a trigger zone, one for being enabled. Each test writes a small
 * JSON scene whose bindings name a counting component, loads it, moves visitors or toggles relays,
 * and compares the counts. The counter has to be registered under the name used in the JSON before
 * a scene is loaded, which happens during static initialization.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/DocumentLibrary.h"
#include "game/presentation/OnEnableInvoke.h"
#include "game/presentation/OnTriggerInvoke.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using outpost::testing::TestWorld;

/// The target of the relays' bound calls.
struct CallCounter : engine::Component {
    // One count for each bound method, starting at zero with every newly loaded scene.
    int enters = 0, exits = 0, enables = 0;
    void Enter() { ++enters; }
    void Exit() { ++exits; }
    void Enabled() { ++enables; }
};
// A namespace-scope constant, so the registration runs before the tests. The component and method
// strings must match those in the scene texts below exactly.
const auto counterType = engine::RegisterComponent<CallCounter>("test::CallCounter")
                             .Method("Enter", &CallCounter::Enter)
                             .Method("Exit", &CallCounter::Exit)
                             .Method("Enabled", &CallCounter::Enabled);

// A trigger zone at the origin relaying to the counter, and two kinematic visitors far outside.
std::string ZoneScene(const std::string& tagsToCheck, const std::string& visitorTag) {
    // `tagsToCheck` is pasted in as a raw JSON array, so the caller supplies brackets and quotes,
    // while `visitorTag` lands between quotes that are already there. Both visitors get the same
    // tag and start 10 units from the zone, on opposite sides.
    return R"({"objects": [
      {"name": "Counter", "id": "counter", "components": [{"component": "test::CallCounter"}]},
      {"name": "Zone", "components": [
        {"component": "engine::BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"component": "outpost::OnTriggerInvoke", "tagsToCheck": )" +
           tagsToCheck + R"(,
         "eventToInvokeOnEnter": [{"target": "counter", "component": "test::CallCounter", "method": "Enter"}],
         "eventToInvokeOnExit": [{"target": "counter", "component": "test::CallCounter", "method": "Exit"}]}]},
      {"name": "First", "tag": ")" +
           visitorTag + R"(", "position": [10, 0, 0],
       "components": [{"component": "engine::BoxCollider", "size": [1, 1, 1]}, {"component": "engine::Rigidbody", "isKinematic": true}]},
      {"name": "Second", "tag": ")" +
           visitorTag + R"(", "position": [-10, 0, 0],
       "components": [{"component": "engine::BoxCollider", "size": [1, 1, 1]}, {"component": "engine::Rigidbody", "isKinematic": true}]}
    ]})";
}

struct Relay : ::testing::Test {
    TestWorld world;
    CallCounter* counter = nullptr;
    int loads = 0;

    void Load(const std::string& text) {
        // One test loads several scenes into the same world, so each gets its own name ("Relay 1",
        // "Relay 2" and so on) and no load finds an earlier text.
        const std::string name = "Relay " + std::to_string(++loads);
        world.engine().scenes().documents().AddScene(name, text);
        world.engine().scenes().LoadScene(name);
        world.StepFrames(2);
        // Fetched again after each load, because the counter of the previous scene went away with
        // that scene.
        counter = GameObject::Find("Counter")->GetComponent<CallCounter>();
        ASSERT_NE(counter, nullptr);
    }
    static void Place(const char* name, engine::Vector3 at) { GameObject::Find(name)->transform().SetPosition(at); }
    // Takes running totals since the load, not the change since the last check.
    void Expect(int enters, int exits, const char* when) const {
        EXPECT_EQ(counter->enters, enters) << when;
        EXPECT_EQ(counter->exits, exits) << when;
    }
};

TEST_F(Relay, RunsTheEnterAndExitCallsOncePerEntryOfAMatchingVisitor) {
    struct Case {
        const char* tagsToCheck;
        const char* visitorTag;
        int perEntry;  // calls per entry and per exit
    };
    // A visitor counts once however many of the listed tags match it, and an empty list matches
    // nobody.
    const Case cases[] = {
        {R"(["Player"])", "Player", 1},
        {R"(["Player", "Player"])", "Player", 1},  // two tags that both match
        {R"(["Squad", "Player"])", "Player", 1},
        {R"(["Squad"])", "Player", 0},
        {R"(["Player"])", "Untagged", 0},
        {R"([])", "Player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tagsToCheck) + " with a visitor tagged " + c.visitorTag);
        Load(ZoneScene(c.tagsToCheck, c.visitorTag));
        const int n = c.perEntry;
        Expect(0, 0, "nobody inside");
        Place("First", {0.5f, 0, 0});
        // Moving the transform alone calls nothing; the zone notices the visitor while frames are
        // stepped.
        world.StepFrames(2);
        Expect(n, 0, "entered");
        // All three positions stay inside the zone, so neither another enter nor an exit may be
        // counted.
        for (float x : {0.2f, -0.3f, 0.0f}) {
            Place("First", {x, 0, 0});
            world.StepFrame();
        }
        Expect(n, 0, "moving about inside");
        Place("First", {10, 0, 0});
        world.StepFrames(2);
        Expect(n, n, "left");
        Place("First", {0, 0.5f, 0});
        Place("Second", {0, -0.5f, 0});
        world.StepFrames(2);
        // The first visitor's earlier entry plus two new ones make three enters, against one exit
        // so far. With a tag that does not match, `n` is 0 and the totals stay at zero.
        Expect(3 * n, n, "both came in");
        Place("First", {10, 0, 0});
        Place("Second", {-10, 0, 0});
        world.StepFrames(2);
        // Each visitor's exit is counted separately, so the exits catch up at three.
        Expect(3 * n, 3 * n, "both left");
    }
}

TEST_F(Relay, ASwitchedOffRelayRunsNothing) {
    Load(ZoneScene(R"(["Player"])", "Player"));
    auto* relay = GameObject::Find("Zone")->GetComponent<outpost::OnTriggerInvoke>();
    relay->SetEnabled(false);
    Place("First", {0, 0, 0});
    world.StepFrames(2);
    // The visitor leaves again before the relay is switched on, so that the later move in is a new
    // entry.
    Place("First", {10, 0, 0});
    world.StepFrames(2);
    Expect(0, 0, "in and out while switched off");
    relay->SetEnabled(true);
    Place("First", {0, 0, 0});
    world.StepFrames(2);
    // Exactly one enter: the visit made while the relay was off is not made up for.
    Expect(1, 0, "switched on again");
}

TEST_F(Relay, OnEnableRunsItsCallsEachTimeItIsEnabled) {
    // The watched relay binds the same call twice, so each enabling adds 2. The sleeping one is
    // bound to `Enter`, so a call from it would show in a count of its own.
    Load(R"({"objects": [
      {"name": "Counter", "id": "counter", "components": [{"component": "test::CallCounter"}]},
      {"name": "Watched", "components": [{"component": "outpost::OnEnableInvoke",
        "eventToInvoke": [{"target": "counter", "component": "test::CallCounter", "method": "Enabled"},
                          {"target": "counter", "component": "test::CallCounter", "method": "Enabled"}]}]},
      {"name": "Sleeping", "active": false, "components": [{"component": "outpost::OnEnableInvoke",
        "eventToInvoke": [{"target": "counter", "component": "test::CallCounter", "method": "Enter"}]}]}
    ]})");
    GameObject& watched = *GameObject::Find("Watched");
    auto& relay = *watched.GetComponent<outpost::OnEnableInvoke>();
    EXPECT_EQ(counter->enables, 2) << "both calls, once, when the scene came up";
    EXPECT_EQ(counter->enters, 0) << "an inactive object's relay waits";
    relay.SetEnabled(false);
    world.StepFrame();
    EXPECT_EQ(counter->enables, 2) << "switching off runs nothing";
    relay.SetEnabled(true);
    // No frame is stepped in between: the calls run inside `SetEnabled` itself.
    EXPECT_EQ(counter->enables, 4);
    watched.SetActive(false);
    watched.SetActive(true);
    // The relay's own switch stayed on throughout; taking the object out and back adds another 2
    // to the 4.
    EXPECT_EQ(counter->enables, 6) << "the object coming back enables it too";
}

}  // namespace
