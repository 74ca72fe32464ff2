#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// For each component type, how to walk a run of its components through the per-frame hooks it
/// overrides. The walks are made for the exact type (a component is always made as the type it is
/// added as), so the engine's lists hold only the components, a run of one type costs one call, and
/// the hook's body is compiled into the walk: a hook that touches nothing of its component costs
/// nothing of the component's memory.
/// A hook that throws leaves the walk at its component; the engine reports it and walks on.
/// A type gets its index on first use; components keep the index, two bytes.
class HookTable {
public:
    /// Calls the hook on every component of `list` from `at` up to `end`, skipping holes (null).
    /// When a hook throws, `at` is left at the place of the component that threw.
    using Walk = void (*)(const std::vector<Component*>& list, std::size_t& at, std::size_t end);
    enum Hook { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
    /// The hooks' walks; null for a hook the type leaves alone.
    struct Calls {
        Walk hook[3] = {};
    };

    template <class T>
    static std::uint16_t IndexOf();
    static const Calls& At(std::uint16_t index);

private:
    template <class T>
    static Calls CallsOf();
    template <class T, Hook kHook>
    static void WalkOf(const std::vector<Component*>& list, std::size_t& at, std::size_t end);
    // A hook that `T` keeps to itself is called through the virtual table; the others directly,
    // and an empty one compiles to nothing.
    template <class T, Hook kHook>
    static void Call(Component& c);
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
    if constexpr ((hooks & Component::kUpdate) != 0) calls.hook[kUpdate] = &WalkOf<T, kUpdate>;
    if constexpr ((hooks & Component::kLateUpdate) != 0) calls.hook[kLateUpdate] = &WalkOf<T, kLateUpdate>;
    if constexpr ((hooks & Component::kFixedUpdate) != 0) calls.hook[kFixedUpdate] = &WalkOf<T, kFixedUpdate>;
    return calls;
}

template <class T, HookTable::Hook kHook>
void HookTable::WalkOf(const std::vector<Component*>& list, std::size_t& at, std::size_t end) {
    // Indexed, not iterated: a hook may append to the list and move it, or empty a later place.
    // The engine catches what a hook throws and walks on after `at`. The try spans the whole loop
    // and `at` is written only on the way out, so the loop keeps its index in a register that the
    // unwinder restores; a try around each call made the inlined hook's values live on the stack.
    std::size_t i = at;
    try {
        for (; i < end; ++i) {
            if (Component* c = list[i]) Call<T, kHook>(*c);
        }
    } catch (...) {
        at = i;
        throw;
    }
    at = end;
}

template <class T, HookTable::Hook kHook>
void HookTable::Call(Component& c) {
    if constexpr (kHook == kUpdate) {
        if constexpr (requires(T& t) { t.T::Update(); }) {
            static_cast<T&>(c).T::Update();
        } else {
            c.Update();
        }
    } else if constexpr (kHook == kLateUpdate) {
        if constexpr (requires(T& t) { t.T::LateUpdate(); }) {
            static_cast<T&>(c).T::LateUpdate();
        } else {
            c.LateUpdate();
        }
    } else {
        if constexpr (requires(T& t) { t.T::FixedUpdate(); }) {
            static_cast<T&>(c).T::FixedUpdate();
        } else {
            c.FixedUpdate();
        }
    }
}

}  // namespace engine
