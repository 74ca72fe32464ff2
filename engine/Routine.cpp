/*
 * Runs a chain of nested coroutines under one shared state. Awaiting a child gives it the parent's
 * state and starts it at once, and its end passes control back to the parent. When the chain
 * suspends, control returns to ResumeAt, which cleans up if the routine ended or was stopped
 * meanwhile.
 */
#include "engine/Routine.h"

#include <string>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/RoutineScheduler.h"

namespace engine {

RoutineState::RoutineState(std::coroutine_handle<> root, Component* owner, std::string name)
    : root_(root), owner_(owner), name_(std::move(name)) {}

RoutineState::~RoutineState() {
    if (root_) root_.destroy();
}

void RoutineState::ResumeAt(std::coroutine_handle<> innermost) {
    if (!alive_ || !root_) return;
    // Holds this object until the end of the call, since the resumed code or Finish may drop the
    // last other reference.
    auto keep = shared_from_this();
    running_ = true;
    innermost.resume();
    running_ = false;
    if (!alive_ || root_.done()) Finish();
}

void RoutineState::Stop() {
    alive_ = false;
    // A running coroutine must not be destroyed, so ResumeAt finishes it after it suspends.
    if (!running_) Finish();
}

void RoutineState::Finish() {
    alive_ = false;
    if (root_) std::exchange(root_, {}).destroy();
    if (RoutineScheduler* scheduler = std::exchange(waitingIn_, nullptr)) scheduler->Release();
    if (Component* owner = std::exchange(owner_, nullptr)) owner->ForgetRoutine(this);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) const noexcept {
    auto& p = h.promise();
    // A dead chain does not re-enter its parent; the no-op handle returns control to ResumeAt.
    if (p.continuation && p.state && p.state->alive()) return p.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const std::string what = Debug::Describe(std::current_exception());
    Debug::LogError("Routine " + (state ? state->name() : std::string("?")) + " threw: " + what);
    if (state) state->Fail();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
}

}  // namespace engine
