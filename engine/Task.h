#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

namespace detail {

/// The running engine's generation, or 0 when none runs.
std::uint64_t CurrentGeneration();
/// Runs `fn` on the main thread of the engine of `generation`, never inside the caller: at the
/// frame's next dispatch point when called there, else in its next frame. Dropped once that
/// engine has ended: its main thread is not coming back.
void ContinueOnMainThread(std::uint64_t generation, std::function<void()> fn);
/// Like RunOnMainThread, but never at once: in that engine's next frame.
void PostToMainThread(std::uint64_t generation, std::function<void()> fn);
/// Logs an exception that a task threw and nothing read.
void ReportUnobserved(const std::exception_ptr& error);
/// What awaiting a task that was abandoned (owner or engine gone) throws.
std::exception_ptr Abandoned(const char* why);

using Unit = std::monostate;

/// The shared result of a task: a value or an exception, set once. Continuations run on the
/// main thread of the engine that was running when they were added, never inside the call that
/// completed the task.
template <class T>
class TaskState {
public:
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState() {
        if (error_ && reportUnread_ && !read_) ReportUnobserved(error_);
    }

    bool TryComplete(T value) {
        return Settle([&] { value_.emplace(std::move(value)); }, false);
    }
    /// `report`: log the exception if nothing reads it. `defer`: continuations run in the frame's
    /// posted callbacks.
    bool TryFail(std::exception_ptr error, bool report, bool defer = false) {
        return Settle(
            [&] {
                error_ = std::move(error);
                reportUnread_ = report;
            },
            defer);
    }

    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return value_.has_value() || error_;
    }
    bool Succeeded() const {
        std::lock_guard lock(mutex_);
        return value_.has_value();
    }

    /// The value; rethrows the task's exception; std::logic_error before completion.
    const T& Result() const {
        std::lock_guard lock(mutex_);
        if (value_) return *value_;
        if (!error_) throw std::logic_error("Task result read before the task completed");
        read_ = true;
        std::rethrow_exception(error_);
    }

    /// Calls `fn` on the main thread once the task completed (at the next dispatch point if it
    /// already has).
    void OnCompleted(std::function<void()> fn) {
        const std::uint64_t generation = CurrentGeneration();
        {
            std::lock_guard lock(mutex_);
            if (!value_ && !error_) {
                continuations_.push_back({generation, std::move(fn)});
                return;
            }
        }
        ContinueOnMainThread(generation, std::move(fn));
    }

private:
    struct Continuation {
        std::uint64_t generation;
        std::function<void()> fn;
    };

    template <class Set>
    bool Settle(Set&& set, bool defer) {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(mutex_);
            if (value_ || error_) return false;
            set();
            continuations.swap(continuations_);
        }
        for (auto& c : continuations) {
            if (defer) {
                PostToMainThread(c.generation, std::move(c.fn));
            } else {
                ContinueOnMainThread(c.generation, std::move(c.fn));
            }
        }
        return true;
    }

    mutable std::mutex mutex_;
    std::optional<T> value_;
    std::exception_ptr error_;
    bool reportUnread_ = false;
    mutable bool read_ = false;
    std::vector<Continuation> continuations_;
};

/// Shared by a task coroutine and whatever may resume it; `frame` is null once the frame ended,
/// so a late resume does nothing. Main thread only.
struct TaskLink {
    std::coroutine_handle<> frame;
    Handle<const Object> owner;  ///< set by BoundTo
    const char* abandonedBecause = nullptr;

    bool CanResume() const { return frame && (!owner.bound() || owner); }
    /// Resumes the task, or abandons it when its owner is gone.
    void Resume();
    /// Destroys the suspended frame; whatever awaits the task gets std::errc::operation_canceled.
    void Abandon(const char* why);
};

/// Gives the running engine a task frame to abandon when the engine ends.
void AdoptTask(std::shared_ptr<TaskLink> link);

/// How a coroutine of either kind is resumed when something it awaits completes.
template <class Promise>
std::function<void()> MakeResumer(std::coroutine_handle<Promise> h) {
    if constexpr (requires { h.promise().link; }) {
        return [link = h.promise().link] { link->Resume(); };
    } else {
        std::shared_ptr<RoutineState> state = StateOf(h);
        if (!state) return [h] { h.resume(); };
        return [h, weak = std::weak_ptr<RoutineState>(state)] {
            if (auto s = weak.lock(); s && s->alive()) s->ResumeAt(h);
        };
    }
}

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class T>
struct TaskPromiseBase;

}  // namespace detail

/// An asynchronous result. Task coroutines start at once on the main thread; the running engine
/// holds their frames while they wait and frees them when it ends, so a task never resumes in a
/// later engine. Awaiting one resumes the awaiting coroutine on the main thread. An exception
/// thrown out of a task coroutine reaches whoever awaits it or reads Result(); one that nothing
/// reads is logged as an error.
template <class T = void>
class [[nodiscard]] Task {
public:
    using Stored = detail::Stored<T>;
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<Stored>> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const { return state_ && state_->IsCompleted(); }
    /// The result; rethrows the task's exception. Before completion it throws std::logic_error.
    const Stored& Result() const {
        if (!state_) throw std::logic_error("Result() of an empty Task");
        return state_->Result();
    }
    /// Calls `fn(result)` on the main thread when the task succeeds; a failure is not passed on.
    void ContinueWith(std::function<void(const Stored&)> fn) const {
        auto state = state_;
        state_->OnCompleted([state, fn = std::move(fn)] {
            if (state->Succeeded()) fn(state->Result());
        });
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
                state->Result();
            } else {
                return state->Result();
            }
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<detail::TaskState<Stored>> state_;
};

/// `co_await BoundTo{*this};` in a task coroutine ties the task to `owner`. Once `owner` is
/// destroyed the task is never resumed: its frame is freed when it would have resumed (or when
/// the engine ends), and whatever awaits it gets std::errc::operation_canceled.
struct BoundTo {
    explicit BoundTo(const Object& target) : owner(target) {}
    const Object& owner;
    bool await_ready() const noexcept { return false; }
    template <class P>
        requires requires(P& p) { p.link; }
    bool await_suspend(std::coroutine_handle<P> h) const {
        h.promise().link->owner = &owner;
        return false;  // binding never suspends
    }
    void await_resume() const noexcept {}
};

namespace detail {
template <class T>
struct TaskPromiseBase {
    using Promise = typename Task<T>::promise_type;

    std::shared_ptr<TaskState<Stored<T>>> task = std::make_shared<TaskState<Stored<T>>>();
    std::shared_ptr<TaskLink> link = std::make_shared<TaskLink>();

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        link->frame = {};
        // Ending without a result means it was abandoned.
        if (!task->IsCompleted()) task->TryFail(Abandoned(link->abandonedBecause), false);
    }

    Task<T> get_return_object() {
        link->frame = std::coroutine_handle<Promise>::from_promise(static_cast<Promise&>(*this));
        AdoptTask(link);
        return Task<T>(task);
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() const { task->TryFail(std::current_exception(), true); }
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
/// thread. Copies share the task; when the last copy goes without a result, awaiters get a
/// std::future_error (broken_promise) in the next frame.
template <class T = void>
class TaskCompletionSource {
public:
    using Stored = detail::Stored<T>;

    Task<T> task() const { return Task<T>(producer_->state); }

    bool TrySetResult(Stored value = {}) { return producer_->state->TryComplete(std::move(value)); }
    void SetResult(Stored value = {}) { TrySetResult(std::move(value)); }

private:
    struct Producer {
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() {
            // Deferred: the source may be dropped while its owner is half destroyed.
            if (!state->IsCompleted()) {
                state->TryFail(std::make_exception_ptr(std::future_error(std::future_errc::broken_promise)), false,
                               true);
            }
        }
        std::shared_ptr<detail::TaskState<Stored>> state = std::make_shared<detail::TaskState<Stored>>();
    };

    std::shared_ptr<Producer> producer_ = std::make_shared<Producer>();
};

}  // namespace engine
