#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Routine.h"

namespace engine {

namespace detail {

/// Runs `fn` on the main thread: at once when already there, else in the next frame.
void RunOnMainThread(std::function<void()> fn);

using Unit = std::monostate;

/// The shared result of a task. Completed once; continuations run on the main thread.
template <class T>
class TaskState {
public:
    bool TryComplete(T value) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (value_) return false;
            value_.emplace(std::move(value));
            continuations.swap(continuations_);
        }
        for (auto& c : continuations) RunOnMainThread(std::move(c));
        return true;
    }

    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return value_.has_value();
    }

    const T& Result() const {
        std::lock_guard lock(mutex_);
        return *value_;
    }

    /// Calls `fn` on the main thread once the task completed (at once if it already has).
    void OnCompleted(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            if (!value_) {
                continuations_.push_back(std::move(fn));
                return;
            }
        }
        RunOnMainThread(std::move(fn));
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
    std::vector<std::function<void()>> continuations_;
};

/// How a coroutine of either kind is resumed when something it awaits completes.
template <class Promise>
std::function<void()> MakeResumer(std::coroutine_handle<Promise> h) {
    std::shared_ptr<RoutineState> state = StateOf(h);
    if (!state) return [h] { h.resume(); };
    return [h, weak = std::weak_ptr<RoutineState>(state)] {
        if (auto s = weak.lock(); s && s->alive()) s->ResumeAt(h);
    };
}

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class T>
struct TaskPromiseBase;

}  // namespace detail

/// An asynchronous result. Task coroutines start at once and own themselves; awaiting one
/// resumes the awaiting coroutine on the main thread.
template <class T = void>
class Task {
public:
    using Stored = detail::Stored<T>;
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<Stored>> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const { return state_ && state_->IsCompleted(); }
    /// Only after completion.
    const Stored& Result() const { return state_->Result(); }
    /// Calls `fn(result)` on the main thread when the task completes.
    void ContinueWith(std::function<void(const Stored&)> fn) const {
        auto state = state_;
        state_->OnCompleted([state, fn = std::move(fn)] { fn(state->Result()); });
    }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<Stored>> state;
        bool await_ready() const { return state->IsCompleted(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const {
            state->OnCompleted(detail::MakeResumer(h));
        }
        decltype(auto) await_resume() const {
            if constexpr (std::is_void_v<T>) {
                return;
            } else {
                return state->Result();
            }
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<detail::TaskState<Stored>> state_;
};

namespace detail {
template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<Stored<T>>> task = std::make_shared<TaskState<Stored<T>>>();
    Task<T> get_return_object() { return Task<T>(task); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() const { std::terminate(); }
};
}  // namespace detail

template <class T>
struct Task<T>::promise_type : detail::TaskPromiseBase<T> {
    void return_value(T value) { this->task->TryComplete(std::move(value)); }
};

template <>
struct Task<void>::promise_type : detail::TaskPromiseBase<void> {
    void return_void() { this->task->TryComplete(detail::Unit{}); }
};

/// The producer side of a task: complete it from any thread; awaiting code resumes on the main
/// thread.
template <class T = void>
class TaskCompletionSource {
public:
    using Stored = detail::Stored<T>;

    Task<T> task() const { return Task<T>(state_); }

    bool TrySetResult(Stored value = {}) { return state_->TryComplete(std::move(value)); }
    void SetResult(Stored value = {}) { TrySetResult(std::move(value)); }

private:
    std::shared_ptr<detail::TaskState<Stored>> state_ = std::make_shared<detail::TaskState<Stored>>();
};

}  // namespace engine
