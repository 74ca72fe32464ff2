#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

/// One started routine: the root of a chain of nested routines, owned by the component that
/// started it. Stopping it destroys the whole chain, at once or, when it is running, as soon as
/// it suspends.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
public:
    RoutineState(std::coroutine_handle<> root, Component* owner, std::string name);
    ~RoutineState();
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;

    bool alive() const { return alive_; }
    bool running() const { return running_; }
    const std::string& name() const { return name_; }
    Component* owner() const { return owner_; }

    /// Resumes `innermost` (a coroutine of this chain) and finishes the routine if it ended.
    void ResumeAt(std::coroutine_handle<> innermost);
    void Stop();
    /// Called from inside the chain when it threw: it is stopped once it suspends.
    void Fail() { alive_ = false; }

private:
    friend class RoutineScheduler;

    void Finish();

    std::coroutine_handle<> root_;
    RoutineScheduler* waitingIn_ = nullptr;  // the scheduler holding its suspended coroutine
    Component* owner_;
    std::string name_;
    bool alive_ = true;
    bool running_ = false;
};

/// A resumable routine (`co_await WaitFrame{}` and friends). Created suspended; runs when started
/// with `Component::StartRoutine` or awaited by another routine.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Awaiting a routine runs it inside the caller's chain.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

namespace detail {
/// The routine chain a suspended coroutine belongs to, or null for coroutines that own themselves.
template <class Promise>
std::shared_ptr<RoutineState> StateOf(std::coroutine_handle<Promise> h) {
    if constexpr (requires { h.promise().state; }) {
        return h.promise().state ? h.promise().state->shared_from_this() : nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace detail

}  // namespace engine
