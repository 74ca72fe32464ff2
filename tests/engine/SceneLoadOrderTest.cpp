/*
 * Tests the order in which scene loads, object creation and teardown happen within a frame. Loads
 * journals the hooks of one recorded object per registered scene and stamps finished loads with
 * the frame count, so that a test can compare both with literal lists. The load tests register
 * scenes, ask for them, step a frame and read `loaded`. The two teardown tests journal without
 * frame stamps and compare the closing hooks that Closings picks out. Journals are declared before
 * the world, because hooks still write to them while the world is being destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using outpost::testing::HookRecorder;
using outpost::testing::TestWorld;
using Journal = std::vector<std::string>;

/// A world whose scenes each hold one recorded object; every finished load is written down.
struct Loads {
    Journal journal;  // outlives the world, whose shutdown still writes to it
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    // Initialised from `world`, so it has to stay below it in the struct.
    engine::SceneManager& scenes = world->engine().scenes();
    std::vector<std::string> loaded;
    // Declared after the world, so the subscriptions are destroyed while the engine they came from
    // still exists.
    std::vector<engine::Subscription> listeners;

    Loads() {
        listeners.push_back(scenes.sceneLoaded().Subscribe([this](engine::Scene& scene, engine::LoadSceneMode) {
            // The frame number exposes a late load: "B@1" would become "B@2" if it slipped into
            // the next frame.
            loaded.push_back(scene.name() + "@" + std::to_string(engine::Time::frameCount()));
        }));
    }
    /// Scene `name` holds an object "in <name>" recorded under `name`; `build` runs after it is made.
    void Register(const std::string& name, std::function<void(HookRecorder&)> build = {}) {
        // Takes `name` and `build` by copy, since the builder runs at load time, long after
        // Register has returned.
        scenes.RegisterScene(name, [this, name, build](engine::Scene&) {
            auto& recorder = GameObject::Create("in " + name).AddComponent<HookRecorder>(journal, name);
            // Setting `onHook` here is early enough to catch the recorder's Awake: the cases that
            // load from an Awake rely on that hook coming after this call.
            if (build) build(recorder);
        });
    }
    /// Asks for each scene of `names`, in order, from the recorder's hook `hook`, once.
    static void LoadFrom(HookRecorder& recorder, std::string hook, std::vector<std::string> names) {
        recorder.onHook = [hook = std::move(hook), names = std::move(names), done = false](std::string_view h) mutable {
            // The order of the two tests matters. `done` is set only when the hook matches, so an
            // Awake that comes first doesn't use up a request meant for OnEnable.
            if (h != hook || std::exchange(done, true)) return;
            for (const auto& name : names) engine::SceneManager::Current().LoadScene(name);
        };
    }
    // Unlike LoadFrom this has no once-flag: it asks for `name` each time `after` finishes
    // loading, so a chain that led back to `after` would go round forever.
    void LoadFromSceneLoaded(std::string after, std::string name) {
        listeners.push_back(scenes.sceneLoaded().Subscribe(
            [this, after = std::move(after), name = std::move(name)](engine::Scene& scene, engine::LoadSceneMode) {
                if (scene.name() == after) scenes.LoadScene(name);
            }));
    }
};

struct LoadCase {
    const char* name;
    std::function<void(Loads&)> arrange;  // registers the scenes, then asks for "A" or more
    std::vector<std::string> loaded;      // after one frame
};

// Five places from which B can be requested while A's load is under way. The checks are the same
// for all of them: B follows in frame 1 and replaces A.
TEST(SceneLoadOrder, ALoadRequestedWhileASceneIsBuiltCompletesInTheSameFrame) {
    const LoadCase cases[] = {
        {"from the builder",
         [](Loads& t) { t.Register("A", [&t](HookRecorder&) { t.scenes.LoadScene("B"); }); },
         {"A@1", "B@1"}},
        {"from an Awake", [](Loads& t) { t.Register("A", [](HookRecorder& r) { Loads::LoadFrom(r, "Awake", {"B"}); }); },
         {"A@1", "B@1"}},
        {"from an OnEnable",
         [](Loads& t) { t.Register("A", [](HookRecorder& r) { Loads::LoadFrom(r, "OnEnable", {"B"}); }); },
         {"A@1", "B@1"}},
        {"from a scene-loaded listener",
         [](Loads& t) {
             t.Register("A");
             t.LoadFromSceneLoaded("A", "B");
         },
         {"A@1", "B@1"}},
        {"from an OnDestroy of the scene being replaced",
         [](Loads& t) {
             t.Register("A");
             // Lives in the scene that is active before A. Loading A destroys it, and its
             // OnDestroy then asks for B in the middle of that load.
             auto& old = GameObject::Create("old").AddComponent<HookRecorder>(t.journal, "old");
             Loads::LoadFrom(old, "OnDestroy", {"B"});
         },
         {"A@1", "B@1"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loads t;
        t.Register("B");
        c.arrange(t);
        t.scenes.LoadScene("A");
        t.world->StepFrame();
        EXPECT_EQ(t.loaded, c.loaded);
        EXPECT_EQ(t.scenes.GetActiveScene().name(), "B");
        ASSERT_NE(GameObject::Find("in B"), nullptr);
        EXPECT_EQ(GameObject::Find("in A"), nullptr);
        // B was loaded at the end of frame 1, so its Start and Update need one more frame before
        // the journal is compared.
        t.world->StepFrame();
        // A woke and was closed in frame 1 without ever running; B runs from frame 2.
        const Journal a = {"A.Awake@1", "A.OnEnable@1", "A.OnDisable@1", "A.OnDestroy@1"};
        const Journal b = {"B.Awake@1", "B.OnEnable@1", "B.Start@2", "B.Update@2", "B.LateUpdate@2"};
        Journal seenA, seenB;
        for (const auto& line : t.journal) {
            // Splitting by prefix leaves the order between A's and B's lines open and drops the
            // lines of "old".
            if (line.starts_with("A.")) seenA.push_back(line);
            if (line.starts_with("B.")) seenB.push_back(line);
        }
        EXPECT_EQ(seenA, a);
        EXPECT_EQ(seenB, b);
    }
}

// Requests made during a load behave as a queue: they are served in the order asked, and those
// added by a later scene of the chain are served too, until none is left in that frame.
TEST(SceneLoadOrder, LoadsRequestedDuringALoadChainInTheOrderAskedAllInOneFrame) {
    const LoadCase cases[] = {
        {"two from one builder",
         [](Loads& t) {
             t.Register("A", [&t](HookRecorder&) {
                 t.scenes.LoadScene("B");
                 t.scenes.LoadScene("C");
             });
         },
         {"A@1", "B@1", "C@1"}},
        {"each scene asks for the next",
         [](Loads& t) {
             t.Register("A", [](HookRecorder& r) { Loads::LoadFrom(r, "Awake", {"B"}); });
             t.Register("B", [](HookRecorder& r) { Loads::LoadFrom(r, "Awake", {"C"}); });
         },
         {"A@1", "B@1", "C@1"}},
        {"an Awake, then a scene-loaded listener of the same load",
         [](Loads& t) {
             // A's Awake runs before the scene-loaded event of A, so B is asked for ahead of the
             // listener's C.
             t.Register("A", [](HookRecorder& r) { Loads::LoadFrom(r, "Awake", {"B"}); });
             t.LoadFromSceneLoaded("A", "C");
         },
         {"A@1", "B@1", "C@1"}},
        {"two from one Awake, not in name order",
         [](Loads& t) { t.Register("A", [](HookRecorder& r) { Loads::LoadFrom(r, "Awake", {"C", "B"}); }); },
         {"A@1", "C@1", "B@1"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loads t;
        // Plain scenes by default; a case then replaces the ones that have to ask for a further
        // load.
        for (const char* name : {"A", "B", "C"}) t.Register(name);
        c.arrange(t);  // registering again replaces a builder
        t.scenes.LoadScene("A");
        t.world->StepFrame();
        EXPECT_EQ(t.loaded, c.loaded);
        // The last load decides the active scene: "B@1" cut to one character gives "B".
        EXPECT_EQ(t.scenes.GetActiveScene().name(), c.loaded.back().substr(0, 1));
        t.world->StepFrame();
        EXPECT_EQ(t.loaded, c.loaded);  // nothing is left over for the next frame
    }
}

// Asking for B doesn't cancel the pending A: both are loaded at the end of frame 1, and A is
// replaced straight away.
TEST(SceneLoadOrder, LoadsAskedForBetweenFramesRunInOrderAtTheEndOfTheNextFrame) {
    Loads t;
    for (const char* name : {"A", "B"}) t.Register(name);
    t.scenes.LoadScene("A");
    t.scenes.LoadScene("B");
    t.world->StepFrame();
    EXPECT_EQ(t.loaded, (std::vector<std::string>{"A@1", "B@1"}));
    EXPECT_EQ(t.scenes.GetActiveScene().name(), "B");
}

/// The closing hooks in `journal`, in order.
Journal Closings(const Journal& journal) {
    Journal out;
    for (const auto& line : journal) {
        // Matching the end of the line works because Recorded leaves out the frame suffix;
        // "r1.OnDestroy@3" would not be found.
        if (line.ends_with(".OnDisable") || line.ends_with(".OnDestroy")) out.push_back(line);
    }
    return out;
}

// Makes an object and a recorder of the same name. The last argument, false, gives lines without
// "@frame", which Closings depends on.
HookRecorder& Recorded(Journal& journal, const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent).AddComponent<HookRecorder>(journal, name, false);
}

// The roots close as r2, r1, r0. Within one root, OnDisable goes through the whole hierarchy from
// parent to child (r2, c2, g2) before the first OnDestroy, which then takes the same path.
TEST(SceneLoadOrder, UnloadingDestroysRootsNewestFirstEachWholeHierarchyDisabledBeforeDestroyed) {
    Journal journal;
    TestWorld world;
    auto& scenes = world.engine().scenes();
    scenes.RegisterScene("A", [&journal](engine::Scene&) {
        auto& r0 = Recorded(journal, "r0").gameObject();
        Recorded(journal, "c0", &r0);
        // A root made by a hook during the unload is newer than every other: it goes next.
        Recorded(journal, "r1").onHook = [&journal](std::string_view hook) {
            // Runs in the middle of the unload. The new root's closing hooks are expected between
            // those of r1 and r0, so the unload can't work from a list of roots fixed at its
            // start.
            if (hook == "OnDestroy") Recorded(journal, "made by r1");
        };
        auto& r2 = Recorded(journal, "r2").gameObject();
        auto& c2 = Recorded(journal, "c2", &r2).gameObject();
        Recorded(journal, "g2", &c2);
    });
    scenes.RegisterScene("B", [](engine::Scene&) {});
    scenes.LoadScene("A");
    // Frame 1 loads A at its end and frame 2 runs it. Nothing may have closed by then, or the list
    // compared below would hold stray lines.
    world.StepFrames(2);
    ASSERT_TRUE(Closings(journal).empty());

    scenes.LoadScene("B");
    world.StepFrame();
    EXPECT_EQ(Closings(journal), (Journal{"r2.OnDisable", "c2.OnDisable", "g2.OnDisable", "r2.OnDestroy", "c2.OnDestroy",
                                          "g2.OnDestroy", "r1.OnDisable", "r1.OnDestroy", "made by r1.OnDisable",
                                          "made by r1.OnDestroy", "r0.OnDisable", "c0.OnDisable", "r0.OnDestroy",
                                          "c0.OnDestroy"}));
    // B's builder creates nothing, so a root found here would be one left over from the unload,
    // such as the object made by r1.
    EXPECT_TRUE(world.scene().rootObjects().empty());
}

TEST(SceneLoadOrder, EndingTheEngineUnloadsTheActiveSceneThenTheSurvivorsEachNewestFirst) {
    Journal journal;  // outlives the world
    auto world = std::make_unique<TestWorld>();
    Recorded(journal, "kept first");
    Recorded(journal, "active first");
    engine::DontDestroyOnLoad(*GameObject::Find("kept first"));
    // Created under a parent that has already been moved, so it counts as a survivor through the
    // parent and closes with it.
    Recorded(journal, "kept child", GameObject::Find("kept first"));
    engine::DontDestroyOnLoad(Recorded(journal, "kept second").gameObject());
    Recorded(journal, "active second");
    world->StepFrame();
    // Ends the engine. "kept second" is newer than "active first" but closes after it, because the
    // active scene is emptied before the survivors are touched.
    world.reset();
    EXPECT_EQ(Closings(journal),
              (Journal{"active second.OnDisable", "active second.OnDestroy", "active first.OnDisable",
                       "active first.OnDestroy", "kept second.OnDisable", "kept second.OnDestroy",
                       "kept first.OnDisable", "kept child.OnDisable", "kept first.OnDestroy", "kept child.OnDestroy"}));
}

}  // namespace
