#pragma once

#include <cstdint>

namespace engine {

class Component;

/// For each component type, how to call the per-frame hooks it overrides. The calls are made for
/// the exact type (a component is always made as the type it is added as), so the engine's lists
/// keep the call beside the component and a walk does not read the component to find it: a hook
/// that touches nothing of its component costs nothing of the component's memory.
/// A type gets its index on first use; components keep the index, two bytes.
class HookTable {
public:
    using Call = void (*)(Component&);
    enum Hook { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
    /// The hooks' calls; null for a hook the type leaves alone.
    struct Calls {
        Call hook[3] = {};
    };

    template <class T>
    static std::uint16_t IndexOf();
    static const Calls& At(std::uint16_t index);

private:
    template <class T>
    static Calls CallsOf();
    // A hook that `T` keeps to itself is called through the virtual table; the others directly,
    // and an empty one inlines to nothing.
    template <class T>
    static void Update(Component& c);
    template <class T>
    static void LateUpdate(Component& c);
    template <class T>
    static void FixedUpdate(Component& c);
    static std::uint16_t Add(const Calls& calls);
};

}  // namespace engine

// The definitions need the complete Component, whose header in turn needs this declaration.
#include "engine/Component.h"

namespace engine {

template <class T>
std::uint16_t HookTable::IndexOf() {
    static const std::uint16_t index = Add(CallsOf<T>());
    return index;
}

template <class T>
HookTable::Calls HookTable::CallsOf() {
    constexpr unsigned hooks = ComponentHooks<T>();
    Calls calls;
    if constexpr ((hooks & Component::kUpdate) != 0) calls.hook[kUpdate] = &Update<T>;
    if constexpr ((hooks & Component::kLateUpdate) != 0) calls.hook[kLateUpdate] = &LateUpdate<T>;
    if constexpr ((hooks & Component::kFixedUpdate) != 0) calls.hook[kFixedUpdate] = &FixedUpdate<T>;
    return calls;
}

template <class T>
void HookTable::Update(Component& c) {
    if constexpr (requires(T& t) { t.T::Update(); }) {
        static_cast<T&>(c).T::Update();
    } else {
        c.Update();
    }
}

template <class T>
void HookTable::LateUpdate(Component& c) {
    if constexpr (requires(T& t) { t.T::LateUpdate(); }) {
        static_cast<T&>(c).T::LateUpdate();
    } else {
        c.LateUpdate();
    }
}

template <class T>
void HookTable::FixedUpdate(Component& c) {
    if constexpr (requires(T& t) { t.T::FixedUpdate(); }) {
        static_cast<T&>(c).T::FixedUpdate();
    } else {
        c.FixedUpdate();
    }
}

}  // namespace engine
