/*
 * Keeps design events in one process-wide list guarded by a mutex. Every access goes through
 * state() and takes the lock, and readers get copies.
 */
#include "platform/analytics/DesignEventSdk.h"

#include <mutex>

#include "engine/Debug.h"

namespace platform {
namespace {
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::vector<DesignEventSdk::Event> events;
};
// Built on first use, so calls made during static initialisation work too.
State& state() {
    static State s;
    return s;
}
}  // namespace

void DesignEventSdk::Initialize() {
    std::lock_guard lock(state().mutex);
    state().initialized = true;
}

bool DesignEventSdk::IsInitialized() {
    std::lock_guard lock(state().mutex);
    return state().initialized;
}

void DesignEventSdk::NewDesignEvent(std::string_view eventName) {
    {
        // The inner scope releases the lock before logging; std::mutex is not recursive, so a log
        // listener that read the events back would otherwise deadlock.
        std::lock_guard lock(state().mutex);
        state().events.push_back({std::string(eventName), state().initialized});
    }
    engine::Debug::Log("[design event] " + std::string(eventName));
}

std::vector<DesignEventSdk::Event> DesignEventSdk::Events() {
    std::lock_guard lock(state().mutex);
    return state().events;
}

std::vector<std::string> DesignEventSdk::EventNames() {
    std::vector<std::string> names;
    for (auto& e : Events()) names.push_back(e.name);
    return names;
}

void DesignEventSdk::Reset() {
    std::lock_guard lock(state().mutex);
    state().initialized = false;
    state().events.clear();
}

}  // namespace platform
