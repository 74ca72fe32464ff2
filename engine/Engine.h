#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/EventChannel.h"
#include "engine/Handle.h"
#include "engine/HookFailures.h"
#include "engine/HookTable.h"
#include "engine/Input.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Subsystems.h"
#include "engine/Time.h"

namespace engine {

class Component;
class GameObject;
class PreferenceStore;

struct EngineOptions {
    std::unique_ptr<Clock> clock;            ///< real clock when null
    std::filesystem::path preferencesFile;   ///< `<persistent data>/preferences.sqlite3` when empty
    std::uint32_t seed = 1;
    double fixedDeltaTime = 0.02;
};

/// The running game: scenes, the frame loop and the services components reach statically.
/// One engine exists at a time; it belongs to the thread that made it (the main thread).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    /// Distinguishes engines made one after another in the same process (tests, restarts).
    std::uint64_t generation() const { return generation_; }

    /// One frame: fixed steps (each: FixedUpdate, the physics step with its trigger and collision
    /// callbacks, the navigation crowd step, fixed-step hooks, WaitFixedStep routines), Start of
    /// new components, Update, frame/seconds/until routines, LateUpdate, end-of-frame routines,
    /// callbacks posted from other threads and messages, deferred destruction, pending scene load.
    /// Task continuations run at the dispatch points: the frame's start and after each phase.
    /// A hook that throws is logged and the frame goes on (see HookFailures).
    void Tick(double dt);
    /// One frame with the time that passed on the clock since the last one.
    void Tick();

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    /// Runs `fn` on the main thread during the next frame. Safe from any thread.
    void Post(std::function<void()> fn);
    /// Runs `fn` at the frame's next dispatch point: after the phase running now, or early in the
    /// next frame. Main thread only; task continuations use it so none runs re-entrantly.
    void Defer(std::function<void()> fn);
    /// Delivers `message` to the components of the object named `objectName`, on the main
    /// thread. Safe from any thread.
    void SendMessage(std::string objectName, std::string message, std::string argument = {});
    /// Tells every component the application went to or came back from the background.
    void SetApplicationPaused(bool paused);
    /// Calls `hook` once per fixed step, after the physics and navigation steps and before the
    /// WaitFixedStep routines, until the returned subscription is dropped. A hook added during a
    /// step first runs in the next step.
    Subscription AddFixedStepHook(std::function<void(double)> hook);
    /// The most game time one frame feeds to the fixed steps, so a long hitch runs a bounded
    /// number of them (game time itself still advances by the whole frame). 1/3 s by default.
    void SetMaximumDeltaTime(double seconds);
    double maximumDeltaTime() const { return maximumDeltaTime_; }

    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }
    Assets& assets() { return assets_; }
    RandomSource& random() { return random_; }
    InputState& input() { return input_; }
    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    PreferenceStore* preferences() { return preferences_.get(); }
    HookFailures& hookFailures() { return hookFailures_; }

    /// This engine's one `T`, made on first use and destroyed with the engine after its last
    /// scene object (see Subsystems). Main thread only.
    template <class T>
    T& Subsystem() {
        return subsystems_.Get<T>();
    }
    /// Null while this engine has made no `T` (or is destroying it).
    template <class T>
    T* FindSubsystem() const {
        return subsystems_.Find<T>();
    }

    /// While one is alive, new components wait to wake until the outermost scope ends, so a
    /// builder can set their fields first.
    class [[nodiscard]] ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };

    /// True while Tick runs: destruction asked for now waits for the frame's destruction pass.
    bool inFrame() const { return inFrame_; }

    // Lifecycle plumbing used by GameObject and Component.
    void Refresh(Component& component);
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);

private:
    friend class SceneManager;

    /// A stretch of a list whose components are all of one type, walked by one call; it ends
    /// where the next run begins (the last one at the list's end).
    struct Run {
        HookTable::Walk walk;
        std::size_t begin;
    };
    struct ComponentList {
        std::vector<Component*> items;  // null: a hole
        std::vector<Run> runs;
        std::size_t holes = 0;
        bool iterating = false;
        std::vector<Component*> leftBy;  ///< who left each hole, until the next compaction
        bool unsorted = false;  // an entry was appended behind one of a later execution order
        int lastOrder = 0;      // execution order of the entry appended last
        /// Starts a run at `at` unless the entry there is of the last run's type.
        void Extend(HookTable::Walk walk, std::size_t at) {
            if (runs.empty() || runs.back().walk != walk) runs.push_back({walk, at});
        }
    };
    enum ListKind { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

    void RunFixedSteps();
    void RunStarts();
    static bool DestroyRequested(const Component& c);
    void RunList(ListKind kind);
    /// Logs what the hook of the component at `at` of a list threw; only inside a catch.
    void ReportWalkFailure(ListKind kind, std::size_t at) noexcept;
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    bool ReclaimSlot(Component& c, int kind);
    void Compact(ListKind kind);
    static void SortByExecutionOrder(std::vector<Handle<Component>>& batch);
    void DrainPosted();
    void Dispatch() {
        if (!deferred_.empty()) RunDeferred();
    }
    void RunDeferred();
    void RunDestructions();
    /// Frees `object` and its subtree at once: only for the destruction pass, scene loads and
    /// teardown, never while a hook of the frame may still hold one of them.
    void DestroyNow(GameObject& object);
    void EndConstruction();
    void OpenPreferences(const std::filesystem::path& file);

    std::uint64_t generation_;
    std::thread::id mainThread_;
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    RandomSource random_;
    InputState input_;
    Assets assets_;
    RoutineScheduler routines_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<SceneManager> scenes_;
    Subsystems subsystems_{*this};
    HookFailures hookFailures_;
    ComponentList lists_[3];
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> constructionQueue_;
    int constructionDepth_ = 0;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    EventChannel<double> fixedHooks_;
    double maximumDeltaTime_ = 1.0 / 3.0;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> deferred_;
    double lastRealSeconds_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
