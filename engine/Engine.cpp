#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/HookTable.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "engine/RealClock.h"

namespace engine {
namespace {
std::atomic<Engine*> current{nullptr};
std::atomic<std::uint64_t> generations{0};

using Hook = HookFailures::Hook;

/// Holds a flag up for a scope, and lowers it also when something the scope runs throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};
}  // namespace

Engine* Engine::Current() { return current.load(std::memory_order_acquire); }

Engine::Engine(EngineOptions options)
    : generation_(++generations),
      mainThread_(std::this_thread::get_id()),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<RealClock>()),
      random_(options.seed) {
    assert(Current() == nullptr && "one engine at a time");
    time_.fixedDeltaTime = options.fixedDeltaTime;
    lastRealSeconds_ = clock_->RealSeconds();
    current.store(this, std::memory_order_release);
    Time::current_ = &time_;
    OpenPreferences(options.preferencesFile.empty()
                        ? std::filesystem::path(Application::persistentDataPath()) / "preferences.sqlite3"
                        : options.preferencesFile);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    scenes_->UnloadAll();
    RunDestructions();
    scenes_.reset();
    // Only now: scene objects leave the worlds and lists as they go, up to the last one.
    subsystems_.Clear();
    if (Preferences::Store() == preferences_.get()) Preferences::SetStore(nullptr);
    preferences_.reset();
    Time::current_ = nullptr;
    current.store(nullptr, std::memory_order_release);
}

void Engine::OpenPreferences(const std::filesystem::path& file) {
    preferences_ = PreferenceStore::Open(file);
    Preferences::SetStore(preferences_.get());
}

void Engine::Tick() {
    double now = clock_->RealSeconds();
    double dt = std::max(0.0, now - lastRealSeconds_);
    Tick(dt);
}

void Engine::Tick(double dt) {
    assert(!inFrame_ && "a frame runs inside no other frame");
    FlagScope frame(inFrame_);
    clock_->Advance(dt);
    lastRealSeconds_ = clock_->RealSeconds();
    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    routines_.BeginFrame(time_.frameCount, time_.time, clock_->RealSeconds());

    Dispatch();
    RunFixedSteps();
    RunStarts();
    Dispatch();
    RunList(kUpdateList);
    Dispatch();
    routines_.RunFrameWaits();
    Dispatch();
    RunList(kLateList);
    Dispatch();
    routines_.RunEndOfFrameWaits();
    Dispatch();
    DrainPosted();
    Dispatch();
    RunDestructions();
    scenes_->ProcessPendingLoad();
    input_.EndFrame();
}

void Engine::RunFixedSteps() {
    // Capped, or a hitch would be followed by a burst of steps that makes the next frame slow too.
    time_.fixedAccumulator += std::min(time_.deltaTime, maximumDeltaTime_);
    const double frameTime = time_.time, frameDelta = time_.deltaTime;
    // A small tolerance keeps 60 fps frames from drifting across the 50 Hz step boundary.
    while (time_.fixedAccumulator + 1e-9 >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        // Movers integrate with the step, not the frame: inside it, Time reports the step.
        time_.time = frameTime - time_.fixedAccumulator;
        time_.deltaTime = time_.fixedDeltaTime;
        RunList(kFixedList);
        subsystems_.Step(time_.fixedDeltaTime);  // physics and its callbacks, then the navigation crowd
        if (fixedHooks_.subscriberCount() > 0) fixedHooks_.Raise(time_.fixedDeltaTime);  // skips a shared_ptr copy
        routines_.RunFixedStepWaits();
        Dispatch();
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        SortByExecutionOrder(batch);
        for (auto& handle : batch) {
            Component* c = handle.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (!c->live_ || c->started_ || DestroyRequested(*c)) continue;
            c->started_ = true;
            hookFailures_.Call(*c, Hook::Start, [c] { c->Start(); });
            if (c->live_) AddToLists(*c);
        }
    }
}

bool Engine::DestroyRequested(const Component& c) {
    // Awake of a component woken between frames may ask for its end before its first frame.
    if (c.destroyRequested_) return true;
    for (const GameObject* go = &c.gameObject(); go; go = go->parent()) {
        if (go->destroyRequested()) return true;
    }
    return false;
}

void Engine::RunList(ListKind kind) {
    ComponentList& list = lists_[kind];
    if (list.unsorted) Compact(kind);
    {
        FlagScope walking(list.iterating);
        // Counts taken now: what a hook appends waits for the next walk.
        const std::size_t n = list.items.size();
        const std::size_t runs = list.runs.size();
        for (std::size_t r = 0; r < runs; ++r) {
            const Run run = list.runs[r];  // a copy: a hook may append a run and move them
            const std::size_t end = r + 1 < runs ? list.runs[r + 1].begin : n;
            // The walk stops at a component whose hook threw; the rest of the run still runs.
            for (std::size_t at = run.begin; at < end; ++at) {
                try {
                    run.walk(list.items, at, end);
                } catch (...) {
                    ReportWalkFailure(kind, at);
                }
            }
        }
    }
    Compact(kind);
}

void Engine::ReportWalkFailure(ListKind kind, std::size_t at) noexcept {
    static constexpr Hook kHooks[] = {Hook::Update, Hook::LateUpdate, Hook::FixedUpdate};
    const ComponentList& list = lists_[kind];
    const Component* c = list.items[at];
    // One that disabled itself before throwing left a hole; the list knows who left it.
    if (!c && at < list.leftBy.size()) c = list.leftBy[at];
    if (c) hookFailures_.Report(*c, kHooks[kind]);
}

void Engine::AddToLists(Component& c) {
    const unsigned bits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
    for (int k = 0; k < 3; ++k) {
        if (!(c.overrides_ & bits[k]) || c.listSlot_[k] >= 0 || ReclaimSlot(c, k)) continue;
        ComponentList& list = lists_[k];
        // Appending keeps the list in execution order unless a later order sits at the end.
        if (!list.items.empty() && list.lastOrder > c.executionOrder_) list.unsorted = true;
        list.lastOrder = c.executionOrder_;
        c.listSlot_[k] = static_cast<int>(list.items.size());
        list.Extend(HookTable::At(c.hookCalls_).hook[k], list.items.size());
        list.items.push_back(&c);
    }
}

void Engine::RemoveFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        int slot = c.listSlot_[k];
        if (slot < 0) continue;
        ComponentList& list = lists_[k];
        list.items[static_cast<std::size_t>(slot)] = nullptr;
        list.holes += 1;
        c.listSlot_[k] = -2 - slot;
        list.leftBy.resize(list.items.size());
        list.leftBy[static_cast<std::size_t>(slot)] = &c;
        // Compacting on every removal made tearing down many objects quadratic; the lists skip holes.
        if (list.holes * 2 > list.items.size()) Compact(static_cast<ListKind>(k));
    }
}

bool Engine::ReclaimSlot(Component& c, int kind) {
    // Switched off and on again before its hole was closed (walks close holes as they end): back
    // into that hole, so it keeps its place and, if the walk has not passed it yet, its hook.
    ComponentList& list = lists_[kind];
    const int left = -2 - c.listSlot_[kind];
    if (left < 0) return false;
    const auto slot = static_cast<std::size_t>(left);
    if (slot >= list.leftBy.size() || list.leftBy[slot] != &c || list.items[slot]) return false;
    list.items[slot] = &c;
    list.leftBy[slot] = nullptr;
    list.holes -= 1;
    c.listSlot_[kind] = left;
    return true;
}

void Engine::Compact(ListKind kind) {
    ComponentList& list = lists_[kind];
    if ((list.holes == 0 && !list.unsorted) || list.iterating) return;
    std::erase_if(list.items, [](const Component* c) { return !c; });
    if (list.unsorted) {
        std::ranges::stable_sort(list.items, {}, [](const Component* c) { return c->executionOrder_; });
        list.unsorted = false;
        if (!list.items.empty()) list.lastOrder = list.items.back()->executionOrder_;
    }
    list.runs.clear();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component& c = *list.items[i];
        c.listSlot_[kind] = static_cast<int>(i);
        list.Extend(HookTable::At(c.hookCalls_).hook[kind], i);
    }
    list.holes = 0;
    list.leftBy.clear();
}

void Engine::SortByExecutionOrder(std::vector<Handle<Component>>& batch) {
    // Stable: equal orders keep the order in which the components were made. A scene's batch is
    // mostly in order already, and checking costs a fraction of sorting.
    const auto order = [](const Handle<Component>& h) { return h ? h->executionOrder_ : 0; };
    if (std::ranges::is_sorted(batch, {}, order)) return;
    std::ranges::stable_sort(batch, {}, order);
}

void Engine::Refresh(Component& c) {
    if (constructionDepth_ > 0) {
        constructionQueue_.emplace_back(&c);
        return;
    }
    GameObject& go = c.gameObject();
    if (!c.destroyed_ && go.activeInHierarchy() && !c.awake_) {
        c.awake_ = true;
        hookFailures_.Call(c, Hook::Awake, [&c] { c.Awake(); });
    }
    bool wanted = !c.destroyed_ && c.enabled_ && go.activeInHierarchy();
    if (wanted && !c.live_) {
        c.live_ = true;
        hookFailures_.Call(c, Hook::OnEnable, [&c] { c.OnEnable(); });
        if (!c.live_) return;
        if (c.started_) {
            AddToLists(c);
        } else if (!c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else if (!wanted && c.live_) {
        c.live_ = false;
        RemoveFromLists(c);
        c.StopAllRoutines();
        hookFailures_.Call(c, Hook::OnDisable, [&c] { c.OnDisable(); });
    }
}

Engine::ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) { ++engine_.constructionDepth_; }

Engine::ConstructionScope::~ConstructionScope() {
    if (--engine_.constructionDepth_ == 0) engine_.EndConstruction();
}

void Engine::EndConstruction() {
    while (!constructionQueue_.empty()) {
        auto batch = std::move(constructionQueue_);
        constructionQueue_.clear();
        SortByExecutionOrder(batch);
        for (auto& handle : batch) {
            if (Component* c = handle.get()) Refresh(*c);
        }
    }
}

void Engine::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::DestroyNow(GameObject& object) {
    // The subtree as it stands now, and whatever the hooks below attach to it. Objects the hooks
    // detach are destroyed all the same, so none is left behind half closed.
    std::vector<GameObject*> objects;
    std::vector<Component*> doomed;
    auto take = [&objects](GameObject& top) {
        top.ForEachInHierarchy([&objects](GameObject& go) {
            go.dying_ = true;
            go.destroyRequested_ = true;
            objects.push_back(&go);
        });
    };
    auto gather = [&] {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            GameObject& go = *objects[i];
            for (auto& child : go.children()) {
                if (!child->dying_) take(*child);
            }
            for (auto& c : go.components_) {
                if (!c->destroyed_) {
                    c->destroyed_ = true;
                    doomed.push_back(c.get());
                }
            }
        }
    };
    take(object);
    gather();
    std::size_t disabled = 0, closed = 0;
    while (closed < doomed.size()) {
        // Every OnDisable before any OnDestroy, parents first; late arrivals get both as well.
        while (disabled < doomed.size()) {
            for (std::size_t end = doomed.size(); disabled < end; ++disabled) Refresh(*doomed[disabled]);
            gather();
        }
        for (std::size_t end = doomed.size(); closed < end; ++closed) {
            Component& c = *doomed[closed];
            c.StopAllRoutines();
            if (c.awake_) hookFailures_.Call(c, Hook::OnDestroy, [&c] { c.OnDestroy(); });
        }
        gather();
    }
    // Objects whose parent is not dying head the subtrees to free; freeing them frees the rest.
    std::vector<std::unique_ptr<GameObject>> freed;
    for (GameObject* go : objects) {
        GameObject* parent = go->parent();
        if (parent && parent->dying_) continue;
        freed.push_back(parent ? parent->TakeChild(*go) : go->scene_->Take(*go));
    }
}

void Engine::RunDestructions() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& handle : components) {
            Component* c = handle.get();
            if (!c) continue;
            c->destroyed_ = true;
            Refresh(*c);
            c->StopAllRoutines();
            if (c->awake_) hookFailures_.Call(*c, Hook::OnDestroy, [c] { c->OnDestroy(); });
            // Freed once out of the array, so its destructor sees the object's other components whole.
            auto freed = c->gameObject().components_.Take(*c);
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& handle : objects) {
            if (GameObject* go = handle.get()) DestroyNow(*go);
        }
    }
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::Defer(std::function<void()> fn) {
    assert(IsMainThread() && "Defer is for the main thread; Post is for the others");
    deferred_.push_back(std::move(fn));
}

void Engine::RunDeferred() {
    // What these continuations complete in turn runs in this same dispatch.
    while (!deferred_.empty()) {
        auto batch = std::exchange(deferred_, {});
        for (auto& fn : batch) fn();
    }
}

void Engine::DrainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
}

void Engine::SendMessage(std::string objectName, std::string message, std::string argument) {
    Post([objectName = std::move(objectName), message = std::move(message), argument = std::move(argument)] {
        GameObject* target = GameObject::Find(objectName);
        if (!target) {
            Debug::LogWarning("SendMessage " + message + ": no object named " + objectName);
            return;
        }
        bool handled = false;
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            handled |= target->components()[i]->HandleMessage(message, argument);
        }
        if (!handled) Debug::LogWarning("SendMessage " + message + " has no receiver!");
    });
}

void Engine::SetApplicationPaused(bool paused) {
    for (Scene* scene : scenes_->loadedScenes()) {
        for (std::size_t i = 0; i < scene->rootObjects().size(); ++i) {
            scene->rootObjects()[i]->ForEachInHierarchy([this, paused](GameObject& go) {
                for (std::size_t k = 0; k < go.components().size(); ++k) {
                    Component& c = *go.components()[k];
                    if (c.isActiveAndEnabled())
                        hookFailures_.Call(c, Hook::OnApplicationPause, [&c, paused] { c.OnApplicationPause(paused); });
                }
            }, false);
        }
    }
    // After the components had their say: the system may end a paused application unasked.
    if (paused && preferences_) preferences_->Save();
}

Subscription Engine::AddFixedStepHook(std::function<void(double)> hook) {
    return fixedHooks_.Subscribe(std::move(hook));
}

void Engine::SetMaximumDeltaTime(double seconds) {
    assert(seconds > 0 && "a frame must feed the fixed steps some time");
    maximumDeltaTime_ = seconds;
}

}  // namespace engine
