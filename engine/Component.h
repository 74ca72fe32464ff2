#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SlabAllocator.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

/// Behaviour attached to a game object. The engine calls the hooks in the frame order written in
/// `Engine::Tick`; overriding a per-frame hook is what puts a component on that hook's list
/// (decided from the type when it is added, see `ComponentHooks`).
/// Enabled while a list is being walked, a component first gets that hook in the list's next walk;
/// disabled, it gets OnDisable at once and no further per-frame hook or routine step.
class Component : public Object {
public:
    OUTPOST_SLAB_ALLOCATED
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const;
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    /// Runs `routine` at once until its first wait; it belongs to this component from then on.
    /// Starting a routine on an inactive object logs an error and drops it; on a disabled
    /// component (also from OnDisable) it logs a warning and drops it.
    void StartRoutine(std::string name, Routine routine);
    /// Stops every routine started under `name`.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    using MessageHandler = std::function<void(const std::string& argument)>;
    /// Messages sent to this object by name reach `handler` on the main thread.
    void RegisterMessageHandler(std::string message, MessageHandler handler);
    bool HandleMessage(const std::string& message, const std::string& argument);

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(GameObject& /*other*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineState;
    friend class HookTable;
    template <class T>
    friend constexpr unsigned ComponentHooks();

    static constexpr unsigned kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4;

    void ForgetRoutine(const RoutineState* state);

    // Routines and message handlers, made on first use and kept beside the engine's components
    // rather than in them: most components have neither.
    struct Extras {
        std::vector<std::shared_ptr<RoutineState>> routines;
        std::map<std::string, MessageHandler, std::less<>> messageHandlers;
    };
    struct ExtrasTable;
    Extras& extras();
    /// Null until `extras()` made them.
    Extras* findExtras() const;

    // Bit fields: with the hooks a component overrides they share the object's spare word.
    bool enabled_ : 1 = true;
    bool awake_ : 1 = false;
    bool live_ : 1 = false;
    bool started_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool destroyed_ : 1 = false;
    bool destroyRequested_ : 1 = false;
    bool hasExtras_ : 1 = false;
    std::uint8_t overrides_ = 0;
    std::uint16_t hookCalls_ = 0;  // the type's index in the HookTable
    int executionOrder_ = 0;
    int listSlot_[3] = {-1, -1, -1};  // below -1: not listed, left the hole -2 - slot
    // The object's, so per-frame code need not visit the object; the object is the transform's.
    Transform* transform_ = nullptr;
};

namespace detail {
// A hook `T` cannot name from outside is declared by it or by a base below Component: its own.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return true;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    return true;
}
}  // namespace detail

/// The per-frame hooks `T` (or a base between it and Component) overrides; only those put it on
/// the engine's lists, so a component without `Update` costs nothing per frame.
template <class T>
constexpr unsigned ComponentHooks() {
    static_assert(std::is_base_of_v<Component, T>);
    return (detail::OverridesUpdate<T>() ? Component::kUpdate : 0u) |
           (detail::OverridesLateUpdate<T>() ? Component::kLateUpdate : 0u) |
           (detail::OverridesFixedUpdate<T>() ? Component::kFixedUpdate : 0u);
}

}  // namespace engine

#include "engine/GameObject.h"

inline engine::GameObject& engine::Component::gameObject() const { return transform_->gameObject(); }

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
