#pragma once

#include <exception>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "framework/utility/AwaitingCallback.h"

namespace Talvik::Utility {

/// Marshals callbacks to the main thread and runs work on named worker threads.
/// Every function is safe from any thread unless it says otherwise.
class ThreadUtility {
public:
    using Callback = std::function<void()>;
    /// A worker's asynchronous target; its future ending in `TaskCancelled` means a cancelled task.
    using AsyncTarget = std::function<std::future<void>()>;

    /// Thrown into an async target's future to report that the task was cancelled.
    struct TaskCancelled : std::exception {
        const char* what() const noexcept override { return "Async task cancelled."; }
    };

    /// Makes the calling thread the main thread. A thread that differs from the previous main
    /// thread starts a new dispatch epoch (the dispatcher counts as not yet run); setting the same
    /// thread again keeps it. Call at start-up, before worker threads ask `IsMainThread`.
    static void SetMainThreadId();
    static bool IsMainThread();
    /// Whether `InvokeAwaitingCallbacks` has run since the main thread last changed.
    static bool WasDispatched();

    /// On the main thread runs `callback` before returning; elsewhere queues it for the next
    /// `InvokeAwaitingCallbacks`. Lock-free; an empty callback does nothing.
    static void ExecuteOnMainThread(Callback callback);
    /// Queues `callback` for the main thread from any thread; the handle can take it back out.
    static AwaitingCallback AddAwaitingCallback(Callback callback);
    /// Takes a queued callback back out. True when it was removed before the dispatch took it
    /// for running; false when it already ran (or is running) or the handle is empty.
    static bool RemoveAwaitingCallback(AwaitingCallback& callback);
    /// Main thread, once per frame: takes every queued callback in one atomic exchange and runs
    /// them in the order they were added. A throwing callback is logged and the rest still run.
    static void InvokeAwaitingCallbacks();

    /// Runs `targetMethod` on a new thread named `methodName`, logs how it ended, then runs
    /// `callback` on that same thread; an exception from the callback is logged, not rethrown.
    /// A thread cancelled (pthread_cancel) while it runs the target reports "Aborted" and still
    /// runs `callback`, with cancellation off, before the cancellation ends it.
    /// The caller owns the thread: join or detach it.
    [[nodiscard]] static std::thread RunMethodInThread(std::string methodName, Callback targetMethod,
                                                       Callback callback = {});
    /// Same, for a target that returns a future; the worker waits for it.
    [[nodiscard]] static std::thread RunMethodInThreadAsync(std::string methodName, AsyncTarget targetMethod,
                                                            Callback callback = {});
};

}  // namespace Talvik::Utility
