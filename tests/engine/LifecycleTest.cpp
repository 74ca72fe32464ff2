/*
 * Checks which hooks a component receives, in what order and in which frame, from Awake to
 * OnDestroy, and who hears an application pause. Recording components append one line per call to
 * a vector; the tests step whole frames and compare the vector, so an extra or misplaced call
 * fails. Hooks reaches its vector through the file-wide journal pointer, which must be set before
 * a component wakes and cleared before the vector dies. The other recorders hold a reference to
 * theirs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

// Null means that hooks go unrecorded, which lets a world be torn down after the log has gone.
std::vector<std::string>* journal = nullptr;

/// Writes every hook it receives, with its label, into the journal.
class Hooks : public engine::Component {
public:
    explicit Hooks(std::string label) : label_(std::move(label)) {}
    int configured = 0;
    // Stays -1 until Awake has run, which tells a component that never woke from one that woke
    // with configured still 0.
    int configuredAtAwake = -1;

    void Awake() override {
        configuredAtAwake = configured;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // An entry reads like "a.Update@2": label, hook and the frame count at the time of the
        // call.
        if (journal) journal->push_back(label_ + "." + hook + "@" + std::to_string(engine::Time::frameCount()));
    }
    std::string label_;
};

/// A component that overrides no per-frame hook.
class Quiet : public engine::Component {};

struct Lifecycle : ::testing::Test {
    TestWorld world;
    std::vector<std::string> log;
    Lifecycle() { journal = &log; }
    // This body runs before the members are destroyed. The log goes before the world, being
    // declared later, so a hook called during the world's teardown must find null here.
    ~Lifecycle() override { journal = nullptr; }
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    auto& go = engine::GameObject::Create("a");
    go.AddComponent<Hooks>("a");
    // Awake and OnEnable have already run inside AddComponent, at frame 0. Start waits for frame 1
    // and comes before that frame's Update; frame 2 has no Start.
    world.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0", "a.Start@1", "a.Update@1", "a.LateUpdate@1",
                                             "a.Update@2", "a.LateUpdate@2"}));
}

TEST_F(Lifecycle, ConstructionScopeLetsTheBuilderConfigureBeforeAwake) {
    Hooks* hooks = nullptr;
    // Waking is held back until the callback returns, so the log is still empty inside it and
    // Awake copies the 7 set after AddComponent.
    world.Build([&] {
        hooks = &engine::GameObject::Create("a").AddComponent<Hooks>("a");
        hooks->configured = 7;
        EXPECT_TRUE(log.empty());
    });
    EXPECT_EQ(hooks->configuredAtAwake, 7);
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivation) {
    auto& parent = engine::GameObject::Create("p");
    parent.SetActive(false);
    // The child is active itself but sits below an inactive parent, so adding a component to it
    // wakes nothing.
    auto& child = engine::GameObject::Create("c", &parent);
    child.AddComponent<Hooks>("c");
    world.StepFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // The activation woke the child at once, still at frame 1; Start and the per-frame hooks
    // follow in frame 2.
    world.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake@1", "c.OnEnable@1", "c.Start@2", "c.Update@2", "c.LateUpdate@2"}));
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationDoesNotStartAgain) {
    auto& go = engine::GameObject::Create("a");
    go.AddComponent<Hooks>("a");
    world.StepFrame();
    log.clear();
    // Takes effect at once: OnDisable is stamped 1, before frame 2 begins. Frame 2 adds nothing,
    // OnEnable is stamped 2, and frame 3 goes straight to Update without a second Start.
    go.SetActive(false);
    world.StepFrame();
    go.SetActive(true);
    world.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable@1", "a.OnEnable@2", "a.Update@3", "a.LateUpdate@3"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndClearsHandles) {
    auto& go = engine::GameObject::Create("a");
    auto& hooks = go.AddComponent<Hooks>("a");
    engine::Handle<engine::GameObject> objectHandle(go);
    engine::Handle<Hooks> componentHandle(hooks);
    world.StepFrame();
    log.clear();
    // Only a request: the object still gets Update and LateUpdate in frame 2, then OnDisable and
    // OnDestroy at its end. Until then both handles stay valid.
    engine::Destroy(go);
    EXPECT_TRUE(objectHandle.valid());
    world.StepFrame();
    EXPECT_FALSE(objectHandle.valid());
    EXPECT_FALSE(componentHandle.valid());
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update@2", "a.LateUpdate@2", "a.OnDisable@2", "a.OnDestroy@2"}));
    EXPECT_EQ(engine::GameObject::Find("a"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    auto& parent = engine::GameObject::Create("p");
    auto& child = engine::GameObject::Create("c", &parent);
    child.AddComponent<Hooks>("c");
    engine::Handle<engine::GameObject> childHandle(child);
    // Only the parent is named; the child must go with it at the end of frame 1, the first frame
    // to run.
    engine::Destroy(parent);
    world.StepFrame();
    EXPECT_FALSE(childHandle.valid());
    EXPECT_EQ(log.back(), "c.OnDestroy@1");
}

TEST_F(Lifecycle, ComponentsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : engine::Component {
        // Limits the spawning to one; without it frame 2 would add another component and more
        // entries.
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                // Awake and OnEnable run inside this call, in frame 1. Start and the first Update
                // wait for frame 2, although frame 1 is still under way.
                gameObject().AddComponent<Hooks>("late");
            }
        }
    };
    engine::GameObject::Create("s").AddComponent<Spawner>();
    world.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake@1", "late.OnEnable@1", "late.Start@2", "late.Update@2",
                                             "late.LateUpdate@2"}));
}

TEST_F(Lifecycle, DisabledComponentsAreSkippedAndOthersStayInOrder) {
    auto& go = engine::GameObject::Create("a");
    go.AddComponent<Hooks>("one");
    auto& two = go.AddComponent<Hooks>("two");
    go.AddComponent<Hooks>("three");
    go.AddComponent<Quiet>();
    world.StepFrame();
    two.SetEnabled(false);
    // Cleared after the switch, so whatever the switch itself journals stays out of the
    // comparison.
    log.clear();
    world.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"one.Update@2", "three.Update@2", "one.LateUpdate@2",
                                             "three.LateUpdate@2"}));
}

TEST_F(Lifecycle, PrefabInstancesWakeAfterTheBuilder) {
    engine::Prefab prefab{"Crate", [](engine::GameObject& root) {
                              auto& h = root.AddComponent<Hooks>("crate");
                              // Set after AddComponent and yet seen by Awake, so Instantiate must
                              // let the builder finish before it wakes the components.
                              h.configured = 3;
                              root.SetTag("Loot");
                          }};
    auto& a = engine::Instantiate(prefab, engine::Vector3{1, 2, 3}, engine::Quaternion::identity());
    EXPECT_EQ(a.name(), "Crate");
    EXPECT_EQ(a.GetComponent<Hooks>()->configuredAtAwake, 3);
    EXPECT_EQ(a.transform().position(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(engine::GameObject::FindWithTag("Loot"), &a);
}

TEST_F(Lifecycle, FindSkipsInactiveObjectsAndComponentSearchCanIncludeThem) {
    auto& root = engine::GameObject::Create("root");
    auto& hidden = engine::GameObject::Create("hidden", &root);
    hidden.AddComponent<Quiet>();
    hidden.SetActive(false);
    EXPECT_EQ(engine::GameObject::Find("hidden"), nullptr);
    // The search skips the inactive child unless the argument is true, as in the two calls below.
    EXPECT_EQ(root.GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Quiet>(true), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Quiet>(true).size(), 1u);
}

enum class Doomed { Itself, ItsObject, ItsParent };
// Decides the frame in which the component wakes: 0 when built directly, 1 when a scene load
// builds it during the first step.
enum class Made { BetweenFrames, AtASceneLoad };

struct DestroyInAwakeCase {
    const char* name;
    Doomed doomed;
    Made made;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DestroyInAwakeCase& c, std::ostream* os) { *os << c.name; }

/// Asks for its own end, or its object's, from Awake.
class DestroysInAwake : public Hooks {
public:
    explicit DestroysInAwake(Doomed doomed) : Hooks("d"), doomed_(doomed) {}
    // Destroy does not cut the waking short: OnEnable still follows, while Start never comes.
    // OnDisable and OnDestroy arrive at the end of the next frame.
    void Awake() override {
        Hooks::Awake();
        if (doomed_ == Doomed::Itself) engine::Destroy(*this);
        if (doomed_ == Doomed::ItsObject) engine::Destroy(gameObject());
        if (doomed_ == Doomed::ItsParent) engine::Destroy(*gameObject().parent());
    }

private:
    Doomed doomed_;
};

class DestroyedInAwake : public ::testing::TestWithParam<DestroyInAwakeCase> {};

TEST_P(DestroyedInAwake, NeverStartsButStillGetsOnDestroy) {
    const DestroyInAwakeCase& c = GetParam();
    TestWorld world;
    std::vector<std::string> log;
    journal = &log;
    auto build = [&c] {
        auto& parent = engine::GameObject::Create("parent");
        // The component sits on a child because the ItsParent case dereferences the parent of its
        // object.
        engine::GameObject::Create("child", &parent).AddComponent<DestroysInAwake>(c.doomed);
    };
    if (c.made == Made::AtASceneLoad) {
        // The scene builder holds a reference to build and runs during a later StepFrames, so
        // build has to outlive the stepping.
        world.engine().scenes().RegisterScene("doomed", [&build](engine::Scene&) { build(); });
        world.engine().scenes().LoadScene("doomed");
    } else {
        build();
    }
    world.StepFrames(3);
    // The log is declared after the world and dies before it, so the pointer must be cleared
    // before the function ends.
    journal = nullptr;
    // Built directly, the component wakes at 0 and ends at 1; built by the scene load, it wakes at
    // 1 and ends at 2. Three steps leave at least one further frame, which must add nothing.
    const int woke = c.made == Made::AtASceneLoad ? 1 : 0;
    const int ended = woke + 1;
    auto at = [](const char* hook, int frame) { return std::string("d.") + hook + "@" + std::to_string(frame); };
    EXPECT_EQ(log, (std::vector<std::string>{at("Awake", woke), at("OnEnable", woke), at("OnDisable", ended),
                                             at("OnDestroy", ended)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyedInAwake,
    ::testing::Values(DestroyInAwakeCase{"ItselfBetweenFrames", Doomed::Itself, Made::BetweenFrames},
                      DestroyInAwakeCase{"ItsObjectBetweenFrames", Doomed::ItsObject, Made::BetweenFrames},
                      DestroyInAwakeCase{"ItsParentBetweenFrames", Doomed::ItsParent, Made::BetweenFrames},
                      DestroyInAwakeCase{"ItselfAtASceneLoad", Doomed::Itself, Made::AtASceneLoad},
                      DestroyInAwakeCase{"ItsObjectAtASceneLoad", Doomed::ItsObject, Made::AtASceneLoad},
                      DestroyInAwakeCase{"ItsParentAtASceneLoad", Doomed::ItsParent, Made::AtASceneLoad}),
    [](const auto& param) { return std::string(param.param.name); });

/// Writes its id on each Update and LateUpdate; may switch a component off and on in its first Update.
class Toggler : public engine::Component {
public:
    Toggler(std::vector<std::string>& out, std::string id) : out_(out), id_(std::move(id)) {}
    engine::Component* toggles = nullptr;

    void Update() override {
        out_.push_back(id_);
        // The exchange clears the pointer while reading it, so the switch happens in one frame
        // only and later frames run undisturbed.
        if (auto* target = std::exchange(toggles, nullptr)) {
            target->SetEnabled(false);
            target->SetEnabled(true);
        }
    }
    void LateUpdate() override { out_.push_back(id_ + "'"); }

private:
    std::vector<std::string>& out_;
    std::string id_;
};

TEST(ToggledDuringTheWalk, KeepsItsPlaceAndItsHooksOfThatFrame) {
    struct Case {
        const char* name;
        int toggler;
        int toggled;
    };
    // The numbers index togglers. With 0 and 2, a switches c before c has had its Update; with 2
    // and 0, c switches a after a has had its own; with 1 and 1, b switches itself in the middle
    // of its Update.
    const Case cases[] = {{"a later one", 0, 2}, {"an earlier one", 2, 0}, {"itself", 1, 1}};
    // All three Updates come in creation order before the first LateUpdate, whose entries carry
    // the quote mark.
    const std::vector<std::string> everyFrame{"a", "b", "c", "a'", "b'", "c'"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        std::vector<std::string> out;
        std::vector<Toggler*> togglers;
        for (const char* id : {"a", "b", "c"}) {
            togglers.push_back(&engine::GameObject::Create(id).AddComponent<Toggler>(out, id));
        }
        // Gets Start and the first frame over with, so the switch meets components that are
        // already running.
        world.StepFrame();
        out.clear();
        togglers[static_cast<std::size_t>(c.toggler)]->toggles = togglers[static_cast<std::size_t>(c.toggled)];
        world.StepFrame();
        EXPECT_EQ(out, everyFrame);
        out.clear();
        // A component that lost its place would be called late in this frame too, even if the
        // frame of the switch had looked right.
        world.StepFrame();
        EXPECT_EQ(out, everyFrame);
    }
}

/// Notes each pause and resume it hears.
class PauseListener : public engine::Component {
public:
    PauseListener(std::vector<std::string>& out, std::string id) : out_(out), id_(std::move(id)) {}
    void OnApplicationPause(bool paused) override { out_.push_back(id_ + (paused ? " paused" : " resumed")); }

private:
    std::vector<std::string>& out_;
    std::string id_;
};

TEST(ApplicationPause, ReachesEveryActiveEnabledComponentInEveryLoadedScene) {
    TestWorld world;
    std::vector<std::string> heard;
    auto& root = engine::GameObject::Create("root");
    root.AddComponent<PauseListener>(heard, "root");
    engine::GameObject::Create("child", &root).AddComponent<PauseListener>(heard, "child");
    // Disabled, and so absent from the expected list, although its object is active and a second
    // listener on that object does hear the pause.
    root.AddComponent<PauseListener>(heard, "disabled").SetEnabled(false);
    auto& hidden = engine::GameObject::Create("hidden");
    hidden.AddComponent<PauseListener>(heard, "inactive");
    hidden.SetActive(false);
    auto& survivor = engine::GameObject::Create("survivor");
    survivor.AddComponent<PauseListener>(heard, "survivor");
    // The survivor is created last and yet expected first, ahead of the objects in the ordinary
    // scene.
    engine::DontDestroyOnLoad(survivor);
    world.StepFrame();

    // No frame is stepped after this, so the listeners must be called from within
    // SetApplicationPaused.
    world.engine().SetApplicationPaused(true);
    world.engine().SetApplicationPaused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"survivor paused", "root paused", "child paused", "survivor resumed",
                                               "root resumed", "child resumed"}));
}

}  // namespace
