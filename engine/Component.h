#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

/// Behaviour attached to a game object. The engine calls the hooks in the frame order written in
/// `Engine::Tick`; overriding a per-frame hook is what puts a component on that hook's list.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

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
    virtual void Update() { overrides_ &= ~kUpdate; }
    virtual void LateUpdate() { overrides_ &= ~kLateUpdate; }
    virtual void FixedUpdate() { overrides_ &= ~kFixedUpdate; }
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

    static constexpr unsigned kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4;

    void ForgetRoutine(const RoutineState* state);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    unsigned overrides_ = kUpdate | kLateUpdate | kFixedUpdate;
    int listSlot_[3] = {-1, -1, -1};  // below -1: not listed, left the hole -2 - slot
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::map<std::string, MessageHandler, std::less<>> messageHandlers_;
};

}  // namespace engine

#include "engine/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
