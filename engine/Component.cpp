#include "engine/Component.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Component::~Component() { StopAllRoutines(); }

Component::Extras& Component::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Current()->Refresh(*this);
}

void Component::StartRoutine(std::string name, Routine routine) {
    if (!routine.valid()) return;
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Debug::LogError("Coroutine '" + name + "' couldn't be started because the game object '" +
                        gameObject_->name() + "' is inactive!");
        return;
    }
    // Disabling stops routines; one started now (or from OnDisable) would outlive that stop.
    if (!enabled_) {
        Debug::LogWarning("Coroutine '" + name + "' couldn't be started because its component on the game object '" +
                          gameObject_->name() + "' is disabled!");
        return;
    }
    auto handle = routine.release();
    auto state = std::make_shared<RoutineState>(handle, this, std::move(name));
    handle.promise().state = state.get();
    extras().routines.push_back(state);
    state->ResumeAt(handle);
}

void Component::StopRoutine(std::string_view name) {
    if (!extras_) return;
    std::vector<std::shared_ptr<RoutineState>> matching;
    for (auto& r : extras_->routines) {
        if (r->name() == name) matching.push_back(r);
    }
    for (auto& r : matching) r->Stop();
}

void Component::StopAllRoutines() {
    if (!extras_) return;
    auto all = std::move(extras_->routines);
    extras_->routines.clear();
    for (auto& r : all) r->Stop();
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return extras_ && std::ranges::any_of(extras_->routines,
                                          [name](const auto& r) { return r->alive() && r->name() == name; });
}

void Component::ForgetRoutine(const RoutineState* state) {
    if (extras_) std::erase_if(extras_->routines, [state](const auto& r) { return r.get() == state; });
}

void Component::RegisterMessageHandler(std::string message, MessageHandler handler) {
    extras().messageHandlers[std::move(message)] = std::move(handler);
}

bool Component::HandleMessage(const std::string& message, const std::string& argument) {
    if (!extras_) return false;
    auto it = extras_->messageHandlers.find(message);
    if (it == extras_->messageHandlers.end()) return false;
    auto handler = it->second;  // the handler may replace itself
    handler(argument);
    return true;
}

}  // namespace engine
