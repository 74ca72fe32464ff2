/*
 * Turns the exception in flight from a component hook into one error line, dropping repeats by
 * remembering the last message for each component instance and hook.
 */
#include "engine/HookFailures.h"

#include <exception>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace engine {

const char* HookFailures::Name(Hook hook) {
    switch (hook) {
        case Hook::Awake: return "Awake";
        case Hook::OnEnable: return "OnEnable";
        case Hook::Start: return "Start";
        case Hook::FixedUpdate: return "FixedUpdate";
        case Hook::Update: return "Update";
        case Hook::LateUpdate: return "LateUpdate";
        case Hook::OnDisable: return "OnDisable";
        case Hook::OnDestroy: return "OnDestroy";
        case Hook::OnApplicationPause: return "OnApplicationPause";
        case Hook::OnTriggerEnter: return "OnTriggerEnter";
        case Hook::OnTriggerExit: return "OnTriggerExit";
        case Hook::OnCollisionEnter: return "OnCollisionEnter";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new hook lacks its name.
    return "a hook";
}

void HookFailures::Report(const Component& component, Hook hook) noexcept {
    try {
        std::string what = Debug::Describe(std::current_exception());
        // An existing entry is left untouched and `first` is false, so one lookup serves both
        // cases.
        auto [entry, first] = logged_.try_emplace({component.instanceId(), hook}, what);
        if (!first) {
            // Only the latest message is remembered: a hook throwing A, A, B, A logs A, B, A.
            if (entry->second == what) return;
            entry->second = what;
        }
        Debug::LogError(std::string(Name(hook)) + " of " + Debug::TypeName(typeid(component)) + " on '" +
                            component.gameObject().name() + "' threw: " + what,
                        &component);
    } catch (...) {
        // Out of memory while reporting: the failure stays contained, unlogged.
    }
}

}  // namespace engine
