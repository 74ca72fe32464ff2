/*
 * Implements a component's enabled switch, its coroutines and its named message handlers. Routines
 * and handlers sit in a side table keyed by the component's address, and `hasExtras_` spares
 * components without an entry the lookup. A started routine is wrapped in a shared state and
 * listed there before its first step. Stopping works on a separate list of references, so the
 * component's own list may change meanwhile.
 */
#include "engine/Component.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

// Keyed by component; main thread only, like the components.
struct Component::ExtrasTable {
    static std::unordered_map<const Component*, std::unique_ptr<Extras>>& Get() {
        // Never destroyed: components held by other statics may be freed during exit.
        static auto* all = new std::unordered_map<const Component*, std::unique_ptr<Extras>>;
        return *all;
    }
};

Component::~Component() {
    // Comes first because it reaches the routines through the extras released below.
    StopAllRoutines();
    if (hasExtras_) {
        // Taken out first: what the extras hold may end other components as it goes.
        auto extras = ExtrasTable::Get().extract(this);
    }
}

Component::Extras& Component::extras() {
    if (Extras* extras = findExtras()) return *extras;
    // Flag and entry are made together: `findExtras` goes by the flag alone and does not check for
    // a missing entry.
    hasExtras_ = true;
    return *(ExtrasTable::Get()[this] = std::make_unique<Extras>());
}

Component::Extras* Component::findExtras() const {
    if (!hasExtras_) return nullptr;
    return ExtrasTable::Get().find(this)->second.get();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed here, so Refresh sees the new value. An engine must be current.
    Engine::Current()->Refresh(*this);
}

void Component::StartRoutine(std::string name, Routine routine) {
    if (!routine.valid()) return;
    if (destroyed_ || !gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine '" + name + "' couldn't be started because the game object '" +
                        gameObject().name() + "' is inactive!");
        return;
    }
    // Disabling stops routines; one started now (or from OnDisable) would outlive that stop.
    if (!enabled_) {
        Debug::LogWarning("Coroutine '" + name + "' couldn't be started because its component on the game object '" +
                          gameObject().name() + "' is disabled!");
        return;
    }
    auto handle = routine.release();
    auto state = std::make_shared<RoutineState>(handle, this, std::move(name));
    // The promise gets a plain pointer; the shared references held here and in the list keep the
    // state alive.
    handle.promise().state = state.get();
    extras().routines.push_back(state);
    // Listed first, so a routine that ends during this first step can already be found and
    // forgotten. The local `state` keeps it alive if that removes it from the list.
    state->ResumeAt(handle);
}

void Component::StopRoutine(std::string_view name) {
    Extras* extras = findExtras();
    if (!extras) return;
    std::vector<std::shared_ptr<RoutineState>> matching;
    for (auto& r : extras->routines) {
        if (r->name() == name) matching.push_back(r);
    }
    for (auto& r : matching) r->Stop();
}

void Component::StopAllRoutines() {
    Extras* extras = findExtras();
    if (!extras || extras->routines.empty()) return;
    // Taken out whole, so a routine added while these stop goes into the fresh list and does not
    // disturb the loop.
    auto all = std::move(extras->routines);
    extras->routines.clear();
    for (auto& r : all) r->Stop();
}

bool Component::IsRoutineRunning(std::string_view name) const {
    const Extras* extras = findExtras();
    // A listed routine may already have ended, so the name alone is not enough.
    return extras && std::ranges::any_of(extras->routines,
                                         [name](const auto& r) { return r->alive() && r->name() == name; });
}

// Matches by address, since several routines may share a name.
void Component::ForgetRoutine(const RoutineState* state) {
    if (Extras* extras = findExtras()) std::erase_if(extras->routines, [state](const auto& r) { return r.get() == state; });
}

void Component::RegisterMessageHandler(std::string message, MessageHandler handler) {
    extras().messageHandlers[std::move(message)] = std::move(handler);
}

bool Component::HandleMessage(const std::string& message, const std::string& argument) {
    Extras* extras = findExtras();
    if (!extras) return false;
    auto it = extras->messageHandlers.find(message);
    if (it == extras->messageHandlers.end()) return false;
    auto handler = it->second;  // the handler may replace itself
    handler(argument);
    return true;
}

}  // namespace engine
