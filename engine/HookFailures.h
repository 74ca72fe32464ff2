#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace engine {

class Component;

/// Contains what component hooks throw, one call at a time, as channels do for their listeners
/// and routines for themselves: the failure is logged with the hook, the component's type, its
/// object and the message, and the frame goes on as if the hook had returned. A hook that keeps
/// failing the same way is logged once, not once a frame; a new message is logged again.
class HookFailures {
public:
    enum class Hook : std::uint8_t {
        Awake,
        OnEnable,
        Start,
        FixedUpdate,
        Update,
        LateUpdate,
        OnDisable,
        OnDestroy,
        OnApplicationPause,
        OnTriggerEnter,
        OnTriggerExit,
        OnCollisionEnter,
    };
    static const char* Name(Hook hook);

    /// Calls `call`, a hook of `component`, containing what it throws.
    template <class F>
    void Call(const Component& component, Hook hook, F&& call) {
        try {
            std::forward<F>(call)();
        } catch (...) {
            Report(component, hook);
        }
    }

    /// Logs the exception being handled as one `hook` of `component` threw; only inside a catch.
    void Report(const Component& component, Hook hook) noexcept;

private:
    // The message last logged for a component's hook, by instance id (never reused) and hook.
    std::map<std::pair<std::uint64_t, Hook>, std::string> logged_;
};

}  // namespace engine
