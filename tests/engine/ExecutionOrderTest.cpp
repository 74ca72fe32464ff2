/*
 * Checks the order in which components get their hooks and how the engine knows which per-frame
 * hooks a component has. Labelled components write one line per hook to a journal owned by the
 * fixture, which filters it by hook so that orders can be compared. Execution orders come from
 * registrations made during static initialization, and types without one count as 0. The last part
 * checks hook detection both at compile time and by counting updates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

// Points at the log of the running fixture and is null outside one, in which case Note drops the
// line.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

/// Notes each hook under its type's label.
template <int Label>
class Ordered : public engine::Component {
public:
    void Awake() override { Note(Name() + ".Awake"); }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void Start() override { Note(Name() + ".Start"); }
    void Update() override { Note(Name() + ".Update"); }
    void LateUpdate() override { Note(Name() + ".LateUpdate"); }
    void FixedUpdate() override { Note(Name() + ".FixedUpdate"); }
    // The label holds no dot, which Hook relies on when it cuts a line at the first one.
    static std::string Name() { return "o" + std::to_string(Label); }
};
using Late = Ordered<5>;
using Default = Ordered<0>;
using Early = Ordered<-3>;
using AlsoDefault = Ordered<1>;

// These two orders equal the labels. AlsoDefault has label 1 but no registration, so its order is
// 0, the same as Default's.
const auto lateType = engine::RegisterComponent<Late>("test::Late").Order(5);
const auto earlyType = engine::RegisterComponent<Early>("test::Early").Order(-3);

struct ExecutionOrder : ::testing::Test {
    TestWorld world;
    std::vector<std::string> log;
    ExecutionOrder() { journal = &log; }
    // Runs before the members are destroyed, so the pointer is cleared while log still exists.
    // world is declared first and therefore goes last, with no journal to write to.
    ~ExecutionOrder() override { journal = nullptr; }

    std::vector<std::string> Hook(const std::string& hook) const {
        std::vector<std::string> out;
        for (const auto& line : log) {
            // The dot in front keeps "o0.LateUpdate" and "o0.FixedUpdate" out of the answer for
            // "Update". A line such as "o-3.Update" yields "o-3".
            if (line.ends_with("." + hook)) out.push_back(line.substr(0, line.find('.')));
        }
        return out;
    }
};

TEST_F(ExecutionOrder, LowerOrderRunsFirstInEveryPhaseAndEqualOrdersKeepCreationOrder) {
    // The creation order by label is 5, 0, -3, 1. Awake is expected in sorted order too, so it may
    // run only once the whole batch has been built.
    world.Build([] {
        auto& go = engine::GameObject::Create("a");
        go.AddComponent<Late>();
        go.AddComponent<Default>();
        engine::GameObject::Create("b").AddComponent<Early>();
        go.AddComponent<AlsoDefault>();
    });
    world.StepFrames(2);  // 2/60 s holds one fixed step of 0.02 s
    const std::vector<std::string> expected{"o-3", "o0", "o1", "o5"};
    for (const char* hook : {"Awake", "OnEnable", "Start", "FixedUpdate"}) EXPECT_EQ(Hook(hook), expected) << hook;
    const std::vector<std::string> twice{"o-3", "o0", "o1", "o5", "o-3", "o0", "o1", "o5"};
    EXPECT_EQ(Hook("Update"), twice);
    EXPECT_EQ(Hook("LateUpdate"), twice);
}

TEST_F(ExecutionOrder, AComponentAddedLaterWithALowerOrderJoinsTheListsAheadOfTheOthers) {
    engine::GameObject::Create("a").AddComponent<Default>();
    engine::GameObject::Create("b").AddComponent<Late>();
    world.StepFrame();
    engine::GameObject::Create("c").AddComponent<Early>();
    // Only the next frame counts, the first one in which all three components take part.
    log.clear();
    world.StepFrame();
    EXPECT_EQ(Hook("Update"), (std::vector<std::string>{"o-3", "o0", "o5"}));
}

TEST_F(ExecutionOrder, AComponentMadeFromItsRegistrationGetsItsHooksAndOrder) {
    auto& go = engine::GameObject::Create("a");
    go.AddComponent<Default>();
    // The type is known here only by its registered name, so both its hooks and its order have to
    // come from the registration.
    go.AddComponent(*engine::ComponentRegistry::Global().Find("test::Early"));
    world.StepFrame();
    EXPECT_EQ(Hook("Update"), (std::vector<std::string>{"o-3", "o0"}));
}

TEST_F(ExecutionOrder, RegistryAnswersZeroForTypesNobodyRegistered) {
    auto& registry = engine::ComponentRegistry::Global();
    EXPECT_EQ(registry.ExecutionOrder(typeid(Late)), 5);
    EXPECT_EQ(registry.ExecutionOrder(typeid(Default)), 0);
}

// Per-frame hooks are found from the type, so a component is on a hook's list exactly when it
// (or a base below Component) overrides the hook.
class NoHooks : public engine::Component {};
// Calls the base hook as well, which must not take the component off the Update list.
class CallsBaseUpdate : public engine::Component {
public:
    int updates = 0;
    void Update() override {
        Component::Update();
        ++updates;
    }
};
// An override counts even when it is private, since access does not matter for a virtual call made
// through Component.
class PrivateUpdate : public engine::Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};
class InheritsUpdate : public CallsBaseUpdate {};

// Wrong detection stops the build here. InheritsUpdate declares no hook itself, yet must give the
// same answer as its base class.
static_assert(engine::ComponentHooks<NoHooks>() == 0);
static_assert(engine::ComponentHooks<Default>() == 7);
static_assert(engine::ComponentHooks<PrivateUpdate>() != 0);
static_assert(engine::ComponentHooks<InheritsUpdate>() == engine::ComponentHooks<CallsBaseUpdate>());

TEST(ComponentHooks, OverridesStayOnTheListEvenWhenTheyCallTheBaseHook) {
    TestWorld world;
    auto& go = engine::GameObject::Create("a");
    auto& callsBase = go.AddComponent<CallsBaseUpdate>();
    auto& inherits = go.AddComponent<InheritsUpdate>();
    auto& hidden = go.AddComponent<PrivateUpdate>();
    world.StepFrames(3);
    EXPECT_EQ(callsBase.updates, 3);
    EXPECT_EQ(inherits.updates, 3);
    EXPECT_EQ(hidden.updates, 3);
}

}  // namespace
