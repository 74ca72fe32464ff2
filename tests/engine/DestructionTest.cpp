/*
 * Fixes the order and completeness of destruction. Destroy and LoadScene only make a request; the
 * objects die in a pass after LateUpdate, in which the doomed hierarchy gets OnDisable throughout,
 * then OnDestroy, and afterwards handles to it are invalid. Closing components write their hooks
 * into the fixture's journal and can run an action from inside one, which lets a test detach, add
 * or move objects in the middle of the pass. The journal is compared with an exact list, so cases
 * that share a world clear it and remove their leftovers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Handle;
using outpost::testing::TestWorld;
using Journal = std::vector<std::string>;

/// Writes its closing hooks (and waking, when asked) into a journal and runs an action from them.
class Closing : public engine::Component {
public:
    Closing(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    bool noteWaking = false;

    void Awake() override {
        if (noteWaking) Note("Awake");
    }
    void OnEnable() override {
        if (noteWaking) Note("OnEnable");
    }
    void OnDisable() override {
        Note("OnDisable");
        // The action is moved out before it runs, so it runs once and the member is already empty
        // if the hook is entered again. The note is written first, so whatever the action causes
        // is listed after this hook.
        if (onDisable) std::exchange(onDisable, nullptr)();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) std::exchange(onDestroy, nullptr)();
    }
    /// Counts frames into `ticks`, which outlives the component.
    engine::Routine Count(int& ticks) {
        for (;;) {
            ++ticks;
            co_await engine::WaitFrame{};
        }
    }

private:
    void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
    Journal& journal_;
    std::string label_;
};

struct Destruction : ::testing::Test {
    Journal journal;  // outlives the world, whose shutdown still writes to it
    TestWorld world;
    engine::SceneManager& scenes = world.engine().scenes();

    Destruction() { scenes.RegisterScene("Empty", [](engine::Scene&) {}); }

    Closing& Add(GameObject& go, std::string label) { return go.AddComponent<Closing>(journal, std::move(label)); }
    /// A component whose waking hooks are written too, so late arrivals show their whole life.
    Closing& AddWatched(GameObject& go, std::string label) {
        // Holds back the waking hooks until the scope ends at the return. If they ran inside Add,
        // noteWaking would not be set yet, and late.Awake and late.OnEnable would be missing from
        // the journal.
        engine::Engine::ConstructionScope scope(world.engine());
        Closing& c = Add(go, std::move(label));
        c.noteWaking = true;
        return c;
    }
};

/// Objects with this name anywhere in the loaded scenes, destroyed or inactive ones included.
int CountNamed(engine::SceneManager& scenes, const std::string& name) {
    int count = 0;
    for (engine::Scene* scene : scenes.loadedScenes()) {
        for (const auto& root : scene->rootObjects()) {
            // The comparison adds 1 or 0. The walk starts at the roots and goes down, so an object
            // detached to the root or moved under another parent is still counted.
            root->ForEachInHierarchy([&](GameObject& o) { count += o.name() == name; });
        }
    }
    return count;
}

enum class Ending { DestroyCall, SceneLoad };

// The object matters only for DestroyCall; a scene load takes it along because it lives in the
// scene being replaced. The step belongs to the helper, so the destruction has happened by the
// time it returns.
void End(Destruction& t, GameObject& go, Ending ending) {
    if (ending == Ending::DestroyCall) {
        engine::Destroy(go);
    } else {
        t.scenes.LoadScene("Empty");
    }
    t.world.StepFrame();
}

TEST_F(Destruction, ObjectsDetachedByTheHooksOfADyingParentAreDestroyedToo) {
    enum class Hook { Disable, Destroy };
    struct Case {
        const char* name;
        Hook hook;
        bool toOutsider;
        Ending ending;
    };
    // The expected journal is the same for all six cases: child and grandchild are doomed together
    // with the parent, wherever a hook moves them. When the move comes from the parent's
    // OnDisable, the child has had no hook at all as it leaves, yet child.OnDisable must still
    // follow.
    const Case cases[] = {
        {"to the root from OnDisable", Hook::Disable, false, Ending::DestroyCall},
        {"to the root from OnDestroy", Hook::Destroy, false, Ending::DestroyCall},
        {"under a survivor from OnDisable", Hook::Disable, true, Ending::DestroyCall},
        {"under a survivor from OnDestroy", Hook::Destroy, true, Ending::DestroyCall},
        {"to the root during a scene load", Hook::Destroy, false, Ending::SceneLoad},
        {"under a survivor during a scene load", Hook::Destroy, true, Ending::SceneLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        auto& survivor = GameObject::Create("survivor");
        // Needed for the scene load cases, which would otherwise take the survivor as well. It
        // carries no Closing, so it adds nothing to the journal.
        engine::DontDestroyOnLoad(survivor);
        auto& parent = GameObject::Create("parent");
        auto& child = GameObject::Create("child", &parent);
        auto& grandchild = GameObject::Create("grandchild", &child);
        Closing& parentHooks = Add(parent, "parent");
        Add(child, "child");
        Add(grandchild, "grandchild");
        auto detach = [&] { child.transform().SetParent(c.toOutsider ? &survivor.transform() : nullptr); };
        (c.hook == Hook::Disable ? parentHooks.onDisable : parentHooks.onDestroy) = detach;
        // Taken before the step, since the references to child and grandchild may not be used
        // after it.
        Handle<GameObject> childHandle(child), grandchildHandle(grandchild), survivorHandle(survivor);

        End(*this, parent, c.ending);
        EXPECT_FALSE(childHandle.valid());
        EXPECT_FALSE(grandchildHandle.valid());
        EXPECT_EQ(CountNamed(scenes, "child"), 0);
        EXPECT_EQ(CountNamed(scenes, "grandchild"), 0);
        ASSERT_TRUE(survivorHandle.valid());
        EXPECT_EQ(survivor.transform().childCount(), 0);
        // Two more frames would reveal a hook that runs a second time, for instance on an object
        // closed once more from its new place.
        world.StepFrames(2);
        EXPECT_EQ(journal, (Journal{"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable", "parent.OnDestroy",
                                    "child.OnDestroy", "grandchild.OnDestroy"}));
        engine::Destroy(survivor);
        world.StepFrame();
    }
}

TEST_F(Destruction, WhatTheHooksAddToADyingHierarchyIsClosedToo) {
    enum class Added { ComponentOnIt, ChildWithComponent, ComponentOnItsChild, SurvivorMovedUnder };
    struct Case {
        const char* name;
        bool fromDisable;
        Added added;
        Journal expected;
    };
    // Newcomers are closed after what was already there. One added in the disable phase still gets
    // OnDisable before the first OnDestroy: dying, then late wakes, then kid, then late, followed
    // by the three OnDestroy calls in the order dying, kid, late. One that arrives in the destroy
    // phase has missed that, so its OnDisable and OnDestroy follow kid.OnDestroy as a pair.
    const Case cases[] = {
        {"component from OnDisable", true, Added::ComponentOnIt,
         {"dying.OnDisable", "late.Awake", "late.OnEnable", "kid.OnDisable", "late.OnDisable", "dying.OnDestroy",
          "kid.OnDestroy", "late.OnDestroy"}},
        {"component from OnDestroy", false, Added::ComponentOnIt,
         {"dying.OnDisable", "kid.OnDisable", "dying.OnDestroy", "late.Awake", "late.OnEnable", "kid.OnDestroy",
          "late.OnDisable", "late.OnDestroy"}},
        {"child object from OnDestroy", false, Added::ChildWithComponent,
         {"dying.OnDisable", "kid.OnDisable", "dying.OnDestroy", "late.Awake", "late.OnEnable", "kid.OnDestroy",
          "late.OnDisable", "late.OnDestroy"}},
        {"component on a dying child from OnDisable", true, Added::ComponentOnItsChild,
         {"dying.OnDisable", "late.Awake", "late.OnEnable", "kid.OnDisable", "late.OnDisable", "dying.OnDestroy",
          "kid.OnDestroy", "late.OnDestroy"}},
        {"survivor moved under it from OnDestroy", false, Added::SurvivorMovedUnder,
         {"dying.OnDisable", "kid.OnDisable", "dying.OnDestroy", "kid.OnDestroy", "late.OnDisable",
          "late.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        auto& dying = GameObject::Create("dying");
        auto& kid = GameObject::Create("kid", &dying);
        Closing& hooks = Add(dying, "dying");
        Add(kid, "kid");
        // Its component is labelled late as well, but it is not watched, so the case that moves it
        // under the dying object expects no waking lines. In the other cases it survives and
        // writes nothing before the comparison.
        auto& outsider = GameObject::Create("outsider");
        Add(outsider, "late");
        Handle<GameObject> outsiderHandle(outsider);
        Handle<GameObject> lateObject;
        auto add = [&, added = c.added] {
            switch (added) {
                case Added::ComponentOnIt: lateObject = &dying; AddWatched(dying, "late"); break;
                case Added::ChildWithComponent:
                    lateObject = &GameObject::Create("late", &dying);
                    AddWatched(*lateObject, "late");
                    break;
                case Added::ComponentOnItsChild: lateObject = &kid; AddWatched(kid, "late"); break;
                case Added::SurvivorMovedUnder:
                    lateObject = &outsider;
                    outsider.transform().SetParent(&dying.transform());
                    break;
            }
        };
        (c.fromDisable ? hooks.onDisable : hooks.onDestroy) = add;
        engine::Destroy(dying);
        world.StepFrame();
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(lateObject.valid());
        EXPECT_EQ(outsiderHandle.valid(), c.added != Added::SurvivorMovedUnder);
        if (outsiderHandle) engine::Destroy(outsider);
        world.StepFrame();
    }
}

TEST_F(Destruction, DisableRunsAcrossTheWholeHierarchyBeforeAnyDestroyParentsFirst) {
    struct Case {
        const char* target;
        Journal expected;
    };
    // Components on one object go in the order they were added, root.a before root.b, and a parent
    // goes before its children. Destroying mid leaves root alone, so neither root.a nor root.b is
    // in that list.
    const Case cases[] = {
        {"root",
         {"root.a.OnDisable", "root.b.OnDisable", "mid.OnDisable", "leaf.OnDisable", "root.a.OnDestroy",
          "root.b.OnDestroy", "mid.OnDestroy", "leaf.OnDestroy"}},
        {"mid", {"mid.OnDisable", "leaf.OnDisable", "mid.OnDestroy", "leaf.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        journal.clear();
        auto& root = GameObject::Create("root");
        auto& mid = GameObject::Create("mid", &root);
        auto& leaf = GameObject::Create("leaf", &mid);
        auto& asleep = GameObject::Create("asleep", &mid);
        asleep.SetActive(false);
        Add(root, "root.a");
        Add(root, "root.b");
        Add(mid, "mid");
        Add(leaf, "leaf");
        Add(asleep, "asleep");  // never woke, so it gets no hooks at all
        Handle<GameObject> rootHandle(root);
        world.StepFrame();

        engine::Destroy(*GameObject::Find(c.target));
        world.StepFrame();
        EXPECT_EQ(journal, c.expected);
        // Only the mid case still has its root here. What its hooks write now comes after the
        // comparison and is cleared at the start of the next round.
        if (rootHandle) engine::Destroy(root);
        world.StepFrame();
    }
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObjectAndSiblings) {
    struct Case {
        const char* name;
        bool disabledFirst;
        bool objectInactive;
        Journal expected;
        int routineTicks;  // its routine runs until the frame it is destroyed in, then never again
    };
    // Ticks for the enabled component: 1 at StartRoutine, 1 in the step before Destroy, 1 in the
    // step it dies in and none after, so 3. Disabling first stops the routine right after its
    // first tick, which leaves 1.
    const Case cases[] = {
        {"enabled", false, false, {"a.OnDisable", "a.OnDestroy"}, 3},
        {"disabled before", true, false, {"a.OnDestroy"}, 1},
        {"on an object that never woke", false, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& go = GameObject::Create("holder");
        go.SetActive(!c.objectInactive);
        Closing& a = Add(go, "a");
        Closing& b = Add(go, "b");
        int ticks = 0;
        if (!c.objectInactive) a.StartRoutine("count", a.Count(ticks));
        if (c.disabledFirst) a.SetEnabled(false);
        world.StepFrame();
        // Drops the OnDisable that SetEnabled(false) wrote, so the disabled case expects OnDestroy
        // alone: a component that is already disabled does not get OnDisable again.
        journal.clear();
        Handle<Closing> handle(a);

        engine::Destroy(a);
        EXPECT_TRUE(handle.valid());  // until the end of the frame
        world.StepFrame();
        EXPECT_FALSE(handle.valid());
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(go.GetComponents<Closing>(), (std::vector<Closing*>{&b}));
        EXPECT_EQ(b.isActiveAndEnabled(), !c.objectInactive);
        // Find does not return inactive objects, so null here does not mean that the holder was
        // destroyed.
        EXPECT_EQ(GameObject::Find("holder") != nullptr, !c.objectInactive);
        world.StepFrame();
        EXPECT_EQ(ticks, c.routineTicks);
        engine::Destroy(go);
        world.StepFrame();
    }
}

TEST_F(Destruction, LoadingASceneDestroysTheOldOneStopsItsRoutinesAndKeepsSurvivors) {
    int doomedTicks = 0, keeperTicks = 0;
    auto& doomed = GameObject::Create("doomed");
    Closing& doomedHooks = Add(doomed, "doomed");
    doomedHooks.StartRoutine("count", doomedHooks.Count(doomedTicks));
    auto& keeper = GameObject::Create("keeper");
    Closing& keeperHooks = Add(keeper, "keeper");
    keeperHooks.StartRoutine("count", keeperHooks.Count(keeperTicks));
    // Marked as a survivor after its routine was started, so the running routine has to carry on
    // across the load.
    engine::DontDestroyOnLoad(keeper);
    Handle<Closing> doomedHandle(doomedHooks);

    scenes.LoadScene("Empty");
    world.StepFrame();
    EXPECT_FALSE(doomedHandle.valid());
    EXPECT_EQ(journal, (Journal{"doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_EQ(doomedTicks, 2);  // at the start and in the frame of the load
    world.StepFrames(3);
    EXPECT_EQ(doomedTicks, 2);
    // One tick at the start, one in the frame of the load and three in the frames after it.
    EXPECT_EQ(keeperTicks, 5);
    EXPECT_EQ(GameObject::Find("keeper"), &keeper);
    EXPECT_EQ(journal.size(), 2u);
}

std::vector<std::string> RootNames(const engine::Scene& scene) {
    std::vector<std::string> out;
    for (const auto& root : scene.rootObjects()) out.push_back(root->name());
    return out;
}

TEST_F(Destruction, RootsDestroyedTogetherLeaveTheOthersInOrderAndVisibleToTheHooks) {
    for (int i = 0; i < 10; ++i) GameObject::Create("r" + std::to_string(i));
    Closing& hooks = Add(*GameObject::Find("r2"), "r2");
    std::vector<std::string> seenByHook;
    GameObject* foundByHook = nullptr;
    // Runs while the doomed roots leave one by one: r0 is already gone, but r2 itself and the
    // waiting r5 and r9 are still listed. The object created here joins at the end of the roots
    // and lives on, since nothing asked for its destruction.
    hooks.onDestroy = [&] {
        seenByHook = RootNames(world.scene());
        foundByHook = GameObject::Find("r3");
        GameObject::Create("spawned");
    };
    for (const char* name : {"r0", "r2", "r5", "r9"}) engine::Destroy(*GameObject::Find(name));
    world.StepFrame();
    EXPECT_EQ(seenByHook, (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
    EXPECT_EQ(foundByHook, GameObject::Find("r3"));
    EXPECT_EQ(RootNames(world.scene()), (std::vector<std::string>{"r1", "r3", "r4", "r6", "r7", "r8", "spawned"}));
    // A new parent takes r4 out of the roots and destruction takes out r3; neither way of leaving
    // may disturb the order of the rest.
    GameObject::Find("r4")->transform().SetParent(&GameObject::Find("r1")->transform());
    engine::Destroy(*GameObject::Find("r3"));
    world.StepFrame();
    EXPECT_EQ(RootNames(world.scene()), (std::vector<std::string>{"r1", "r6", "r7", "r8", "spawned"}));
}

/// Counts its Updates into a shared list.
struct Ticker : engine::Component {
    Ticker(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void Update() override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

TEST_F(Destruction, SurvivorsStillUpdateOncePerFrameInOrderAfterOthersLeave) {
    struct Case {
        const char* name;
        std::vector<int> destroyed;
        std::vector<int> updated;
    };
    const Case cases[] = {
        {"a few", {1, 4}, {0, 2, 3, 5, 6, 7, 8, 9}},
        {"most", {0, 1, 2, 3, 5, 6, 7, 9}, {4, 8}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> updates;
        std::vector<GameObject*> objects;
        for (int i = 0; i < 10; ++i) {
            objects.push_back(&GameObject::Create("t"));
            objects.back()->AddComponent<Ticker>(updates, i);
        }
        world.StepFrame();
        for (int i : c.destroyed) engine::Destroy(*objects[static_cast<std::size_t>(i)]);
        world.StepFrame();
        // Throws away the frames in which the doomed could still update. What follows is a single
        // frame, where a skipped or repeated survivor would show in the list.
        updates.clear();
        world.StepFrame();
        EXPECT_EQ(updates, c.updated);
        // The remaining tickers refer to updates, which ends with this round, so they have to be
        // destroyed first.
        scenes.LoadScene("Empty");
        world.StepFrame();
    }
}

/// Unloads every scene from its Update, then writes its late hook.
struct Unloader : engine::Component {
    explicit Unloader(Journal& journal) : journal_(journal) {}
    void Update() override {
        if (!done) engine::SceneManager::Current().UnloadAll();
        done = true;
    }
    // Still reached in the frame of the unload, which shows that the request does not destroy the
    // object on the spot.
    void LateUpdate() override { journal_.push_back("unloader.LateUpdate"); }
    bool done = false;

private:
    Journal& journal_;
};

TEST_F(Destruction, UnloadingEverythingFromAHookWaitsForTheFramesDestructionPass) {
    auto& first = GameObject::Create("first");
    first.AddComponent<Unloader>(journal);
    Add(first, "first");  // after the unloader on the same object: the walk comes back to it
    auto& keeper = GameObject::Create("keeper");
    Add(keeper, "keeper");
    // Keeps an object through LoadScene but not through UnloadAll: the keeper is expected to go
    // too, after first.
    engine::DontDestroyOnLoad(keeper);
    Handle<GameObject> firstHandle(first), keeperHandle(keeper);
    world.StepFrame();
    EXPECT_FALSE(firstHandle.valid());
    EXPECT_FALSE(keeperHandle.valid());
    EXPECT_EQ(journal, (Journal{"unloader.LateUpdate", "first.OnDisable", "first.OnDestroy", "keeper.OnDisable",
                                "keeper.OnDestroy"}));
    for (engine::Scene* scene : scenes.loadedScenes()) EXPECT_TRUE(scene->rootObjects().empty());
}

}  // namespace
