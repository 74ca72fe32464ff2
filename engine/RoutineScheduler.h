#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

namespace detail {
struct TaskLink;

/// A suspended coroutine and what it belongs to: a routine chain or a task.
struct Suspended {
    std::coroutine_handle<> handle;
    std::shared_ptr<RoutineState> routine;
    std::shared_ptr<TaskLink> task;
};

template <class P>
Suspended SuspendedOf(std::coroutine_handle<P> h) {
    if constexpr (requires { h.promise().link; }) {
        return {h, nullptr, h.promise().link};
    } else {
        return {h, StateOf(h), nullptr};
    }
}
}  // namespace detail

/// Holds every suspended routine until what it waits for has happened. Timed waits sit in
/// min-heaps, so a frame costs nothing for routines that are not due.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// The scheduler of the running engine.
    static RoutineScheduler& Current();

    void AddFrameWait(detail::Suspended s);
    void AddEndOfFrameWait(detail::Suspended s);
    void AddFixedStepWait(detail::Suspended s);
    void AddSecondsWait(detail::Suspended s, double seconds);
    void AddRealSecondsWait(detail::Suspended s, double seconds);
    void AddUntilWait(detail::Suspended s, std::function<bool()> done);
    /// Keeps a task frame started under this engine; frames still waiting when the engine ends
    /// are abandoned then, so no task resumes in a later engine.
    void AdoptTask(std::shared_ptr<detail::TaskLink> link);

    /// The engine tells the scheduler where the frame is before each phase.
    void BeginFrame(std::uint64_t frame, double gameTime, double realTime);
    /// Resumes frame, seconds, real-seconds and until waits that are due, in registration order.
    void RunFrameWaits();
    void RunEndOfFrameWaits();
    void RunFixedStepWaits();

    /// Waiters held. Those of stopped routines are purged before they are half of it, so a
    /// routine started and stopped in a loop leaves none behind.
    std::size_t waitingCount() const { return storedCount(); }

private:
    friend class RoutineState;
    struct Waiter {
        detail::Suspended who;
        std::uint64_t seq = 0;
        std::uint64_t frame = 0;
    };
    struct Timed {
        double due;
        Waiter waiter;
    };
    struct Until {
        std::function<bool()> done;
        Waiter waiter;
    };
    struct LaterFirst {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.due != b.due ? a.due > b.due : a.waiter.seq > b.waiter.seq;
        }
    };

    Waiter MakeWaiter(detail::Suspended s);
    void PopDue(std::vector<Timed>& heap, double now, std::vector<Waiter>& due);
    void CheckUntilWaits(std::vector<Waiter>& due);
    void Resume(const Waiter& w);
    void ResumeAll(std::vector<Waiter>& waiters);
    /// A waiting routine ended: its waiter is dropped, at once or with the next purge.
    void Release();
    /// True when `w` belongs to a routine that ended; it then leaves the books.
    bool Drop(const Waiter& w);
    void Purge();
    std::size_t storedCount() const;

    std::vector<Waiter> frameWaits_;
    std::vector<Waiter> endOfFrameWaits_;
    std::vector<Waiter> fixedWaits_;
    std::vector<Timed> secondsHeap_;
    std::vector<Timed> realHeap_;
    std::vector<Until> untilWaits_;
    std::vector<std::shared_ptr<detail::TaskLink>> tasks_;
    std::size_t pruneTasksAt_ = 64;
    std::size_t ended_ = 0;        // waiters of routines that ended, stored or taken out to run
    std::size_t unreachable_ = 0;  // of those, at most this many were out of the last purge's reach
    std::uint64_t seq_ = 0;
    std::uint64_t frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
};

/// Resumes on the next frame, after Update.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        RoutineScheduler::Current().AddFrameWait(detail::SuspendedOf(h));
    }
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after LateUpdate.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        RoutineScheduler::Current().AddEndOfFrameWait(detail::SuspendedOf(h));
    }
    void await_resume() const noexcept {}
};

/// Resumes after the next physics step.
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        RoutineScheduler::Current().AddFixedStepWait(detail::SuspendedOf(h));
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame at which at least `seconds` of scaled game time have passed.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        RoutineScheduler::Current().AddSecondsWait(detail::SuspendedOf(h), seconds);
    }
    void await_resume() const noexcept {}
};

/// Like WaitSeconds, on unscaled real time.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        RoutineScheduler::Current().AddRealSecondsWait(detail::SuspendedOf(h), seconds);
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame, after Update, at which `done()` is true (checked once per frame).
struct WaitUntil {
    // Not an aggregate: GCC 12 destroys an aggregate awaiter temporary twice.
    explicit WaitUntil(std::function<bool()> check) : done(std::move(check)) {}
    std::function<bool()> done;
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineScheduler::Current().AddUntilWait(detail::SuspendedOf(h), std::move(done));
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
