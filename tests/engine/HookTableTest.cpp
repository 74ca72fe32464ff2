/*
 * Checks which components get Update and LateUpdate in a frame, and in what order, while
 * components are switched, destroyed and added. One test makes random changes between frames and
 * compares the recorded calls with a model it keeps alongside the engine. The other makes a single
 * change from inside a component's Update and compares the ids seen in that frame and the next
 * with a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Component;
using engine::GameObject;
using outpost::testing::TestWorld;

// Pairs the component a hook ran on with the kind compiled into that hook, so a call made through
// another type's hook shows as a mismatch.
struct Call {
    const Component* component;
    int kind;
};
// Point to vectors local to the random test. The hooks push through them without a check, so both
// must be set before a frame runs with these components.
std::vector<Call>* updates = nullptr;
std::vector<Call>* lateUpdates = nullptr;

// The kind doubles as the execution order of the types registered with one.
template <int Kind>
struct Churner : Component {
    void Update() override { updates->push_back({this, Kind}); }
    void LateUpdate() override { lateUpdates->push_back({this, Kind}); }
};
// Access is checked against the type a call is made through, so private overrides must still be
// found and called like public ones.
struct KeepsItsHooksPrivate : Component {
private:
    void Update() override { updates->push_back({this, 10}); }
    void LateUpdate() override { lateUpdates->push_back({this, 10}); }
};
// The kinds not registered with an order here are expected to run at order 0, between these two.
const auto early = engine::RegisterComponent<Churner<-2>>("test::ChurnerEarly").Order(-2);
const auto late = engine::RegisterComponent<Churner<3>>("test::ChurnerLate").Order(3);

// What the test believes about one component. The created number gives the expected order among
// equals, and everDisabled ends that expectation for good.
struct Model {
    Component* component;
    int kind;
    int order;
    int created;
    bool everDisabled = false;
    bool dying = false;
    bool started = false;
};

Component& AddOfKind(GameObject& go, int pick) {
    switch (pick) {
        case 0: return go.AddComponent<Churner<0>>();
        case 1: return go.AddComponent<Churner<1>>();
        case 2: return go.AddComponent<Churner<-2>>();
        case 3: return go.AddComponent<Churner<3>>();
        default: return go.AddComponent<KeepsItsHooksPrivate>();
    }
}
// Both arrays are indexed by the pick given to AddOfKind and must follow its switch: pick 2 is
// Churner<-2> with order -2, and pick 4 falls to the default, kind 10 with order 0.
constexpr int kKinds[] = {0, 1, -2, 3, 10};
constexpr int kOrders[] = {0, 0, -2, 3, 0};

// Components are enabled, disabled, deactivated, destroyed and added at random between frames.
// Each frame every live component gets each per-frame hook once, through its own type's call, in
// execution order; those never switched off keep the order they were made in.
TEST(HookLists, RandomChurnKeepsEachCallOnceInOrderAndOnItsOwnComponent) {
    TestWorld world;
    std::vector<Call> updateCalls, lateCalls;
    updates = &updateCalls;
    lateUpdates = &lateCalls;
    // A fixed seed repeats the same churn on each run, so a failure in a given frame can be
    // reproduced.
    std::mt19937 random(20261225);
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::vector<Model> live;
    int made = 0;
    auto add = [&](GameObject& go) {
        const int pick = static_cast<int>(random() % 5);
        live.push_back({&AddOfKind(go, pick), kKinds[pick], kOrders[pick], made++});
    };
    for (int i = 0; i < 40; ++i) {
        auto& go = GameObject::Create("churn");
        for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k) add(go);
    }
    world.StepFrame();
    for (Model& m : live) m.started = true;

    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE(frame);
        for (Model& m : live) {
            if (m.dying) continue;
            if (chance(15)) m.component->SetEnabled(!m.component->enabled());
            // Several components can share one object, so this may switch off others in the list
            // as well.
            if (chance(3)) m.component->gameObject().SetActive(!m.component->gameObject().activeSelf());
            if (chance(2)) {
                engine::Destroy(*m.component);
                m.dying = true;  // still gets this frame's hooks (destruction ends the frame) once started
            }
        }
        // Done after the whole loop, because a later entry may have switched the object of an
        // earlier one. A component switched off and back on within the loop is not marked and must
        // keep its place.
        for (Model& m : live) m.everDisabled |= !m.component->isActiveAndEnabled();
        std::map<const Component*, const Model*> expected;
        for (const Model& m : live) {
            // A component destroyed before its first frame never starts, so no hooks are expected
            // from it.
            if (m.component->isActiveAndEnabled() && (m.started || !m.dying)) expected[m.component] = &m;
        }
        updateCalls.clear();
        lateCalls.clear();
        world.StepFrame();

        for (const std::vector<Call>* calls : {&updateCalls, &lateCalls}) {
            std::set<const Component*> called;
            int lastOrder = -100;
            // Pairs compare by order first and by creation number second, so {-2, 7} comes before
            // {0, 3}. The starting values lie below any real entry.
            std::pair<int, int> lastSteady{-100, -1};
            for (const Call& call : *calls) {
                auto it = expected.find(call.component);
                // Must stop the test here, since the iterator is dereferenced next.
                ASSERT_NE(it, expected.end()) << "a hook reached a component that was not live";
                const Model& m = *it->second;
                EXPECT_EQ(call.kind, m.kind) << "another type's hook ran on the component";
                EXPECT_TRUE(called.insert(call.component).second) << "a hook ran twice";
                EXPECT_GE(m.order, lastOrder);
                lastOrder = m.order;
                // One that was ever off may have moved to the end of its order, so only its order
                // is checked.
                if (m.everDisabled) continue;
                std::pair<int, int> steady{m.order, m.created};
                EXPECT_LT(lastSteady, steady) << "a component never switched off lost its place";
                lastSteady = steady;
            }
            // With strangers and repeats ruled out above, equal sizes mean that no expected
            // component was missed.
            EXPECT_EQ(called.size(), expected.size());
        }
        // The frame has ended these components, so their entries must go before the next line
        // follows the pointers.
        std::erase_if(live, [](const Model& m) { return m.dying; });
        for (Model& m : live) m.started |= m.component->isActiveAndEnabled();
        for (int i = 0, n = static_cast<int>(random() % 3); i < n; ++i) {
            // The empty check also keeps the modulo below from dividing by zero.
            if (chance(50) || live.empty()) {
                add(GameObject::Create("newcomer"));
            } else {
                add(live[random() % live.size()].component->gameObject());
            }
        }
        // Newcomers start, and get their first hooks, in the next frame.
    }
    updates = lateUpdates = nullptr;
}


// One type's components sit in one run of the list, walked by one call: what a hook does to the
// others of its run takes effect as it would between types.
struct Sibling : Component {
    int id = 0;
    std::vector<int>* seen = nullptr;
    std::function<void()> act;  // once, at its next Update
    void Update() override {
        seen->push_back(id);
        // Empties act before running it, so the action happens once; the moved-out function lives
        // until the call returns.
        if (act) std::exchange(act, nullptr)();
    }
};

struct RunCase {
    const char* name;
    std::function<void(std::vector<Sibling*>&, TestWorld&)> before;  // between frames
    std::function<void(std::vector<Sibling*>&)> act;     // from the Update of sibling 1
    // The ids in call order, for the frame in which act runs and for the one after it.
    std::vector<int> thisFrame, nextFrame;
};

TEST(HookLists, WhatAHookDoesToItsOwnTypesRunTakesEffectAsItWouldAcrossTypes) {
    // The trailing pack lets the same lambda serve as before, which also gets the world, and as
    // act, which does not.
    auto disable = [](int i) { return [i](std::vector<Sibling*>& s, auto&&...) { s[i]->SetEnabled(false); }; };
    auto none = [](auto&&...) {};
    const RunCase cases[] = {
        {"disabling a later one skips it", none, disable(3), {0, 1, 2}, {0, 1, 2}},
        {"disabling and enabling a later one keeps its call", none,
         [](std::vector<Sibling*>& s) {
             s[3]->SetEnabled(false);
             s[3]->SetEnabled(true);
         },
         {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"disabling an earlier one ends its calls from the next frame", none, disable(0), {0, 1, 2, 3}, {1, 2, 3}},
        {"enabling an earlier one gives it its place back from the next frame", disable(0),
         [](std::vector<Sibling*>& s) { s[0]->SetEnabled(true); }, {1, 2, 3}, {0, 1, 2, 3}},
        {"enabling one switched off a frame ago puts it last from the next frame",
         [](std::vector<Sibling*>& s, TestWorld& world) {
             // A whole frame runs with sibling 0 off, which costs it its place. In the case above
             // no frame ends between the two switches, and it returns to the front.
             s[0]->SetEnabled(false);
             world.StepFrame();
         },
         [](std::vector<Sibling*>& s) { s[0]->SetEnabled(true); }, {1, 2, 3}, {1, 2, 3, 0}},
        {"enabling a later one calls it in this walk", disable(3),
         [](std::vector<Sibling*>& s) { s[3]->SetEnabled(true); }, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"destroying a later one lets it finish the frame", none,
         [](std::vector<Sibling*>& s) { engine::Destroy(*s[3]); }, {0, 1, 2, 3}, {0, 1, 2}},
        {"a new one of the type starts in the next frame", none,
         [](std::vector<Sibling*>& s) {
             auto& added = s[1]->gameObject().AddComponent<Sibling>();
             added.id = 4;
             added.seen = s[1]->seen;
         },
         {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        std::vector<int> seen;
        std::vector<Sibling*> siblings;
        for (int i = 0; i < 4; ++i) {
            auto& sibling = GameObject::Create("sibling").AddComponent<Sibling>();
            sibling.id = i;
            sibling.seen = &seen;
            siblings.push_back(&sibling);
        }
        world.StepFrame();
        c.before(siblings, world);
        // Set only after the before step, which may run a frame of its own and would use up the
        // action too early.
        siblings[1]->act = [&siblings, &c] { c.act(siblings); };
        seen.clear();
        world.StepFrame();
        EXPECT_EQ(seen, c.thisFrame);
        seen.clear();
        world.StepFrame();
        EXPECT_EQ(seen, c.nextFrame);
    }
}

}  // namespace
