#include "framework/utility/ThreadUtility.h"

#include <cxxabi.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "framework/logging/Log.h"

namespace Talvik::Utility {

namespace detail {

/// One queued callback. Nodes form an intrusive stack; only removable nodes (those with a
/// handle) are shared, so plain posts pay for no reference count or state change.
struct AwaitingNode {
    enum State : int { Pending, Taken, Removed };

    explicit AwaitingNode(std::function<void()> fn, bool withHandle)
        : callback(std::move(fn)), removable(withHandle), refs(withHandle ? 2 : 1) {}

    std::function<void()> callback;
    AwaitingNode* next = nullptr;
    const bool removable;
    std::atomic<int> state{Pending};
    std::atomic<int> refs;
};

void Release(AwaitingNode* node) {
    if (node->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
}

}  // namespace detail

namespace {

using detail::AwaitingNode;

std::atomic<AwaitingNode*> awaitingCallbacks{nullptr};
std::atomic<std::thread::id> mainThreadId{};
std::atomic<bool> wasDispatched{false};

constexpr const char* kNeverDispatched =
    "The main thread dispatcher method was never called. Call "
    "Talvik::Utility::ThreadUtility::InvokeAwaitingCallbacks() once per frame on the main thread, "
    "or install the framework's FrameHostService.";

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Backing off after a lost race keeps many posting threads from trading the head's cache line
// back and forth on every attempt.
void Push(AwaitingNode* node) {
    node->next = awaitingCallbacks.load(std::memory_order_relaxed);
    for (unsigned spins = 1; !awaitingCallbacks.compare_exchange_weak(node->next, node, std::memory_order_release,
                                                                      std::memory_order_relaxed);
         spins = spins < 1024 ? spins * 2 : spins) {
        for (unsigned i = 0; i < spins; ++i) CpuRelax();
    }
}

// The stack holds the newest first; dispatch runs the oldest first.
AwaitingNode* Reverse(AwaitingNode* head) {
    AwaitingNode* reversed = nullptr;
    while (head) {
        AwaitingNode* next = head->next;
        head->next = reversed;
        reversed = head;
        head = next;
    }
    return reversed;
}

// A throwing callback must not take the rest of the batch down with it.
void RunLogged(std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::ErrorFormat("Exception in a main thread callback:\n{0}", e.what());
    } catch (...) {
        Log::Error("Exception in a main thread callback: unknown exception");
    }
}

void Dispatch(AwaitingNode* node) {
    if (!node->removable) {
        RunLogged(node->callback);
        delete node;
        return;
    }
    int expected = AwaitingNode::Pending;
    if (node->state.compare_exchange_strong(expected, AwaitingNode::Taken, std::memory_order_acq_rel))
        RunLogged(node->callback);
    detail::Release(node);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

// Linux limits thread names to 15 bytes.
void NameThisThread(const std::string& name) { pthread_setname_np(pthread_self(), name.substr(0, 15).c_str()); }

// Reporting turns cancellation off so that a log line (a console write is a cancellation point)
// cannot cut the report short.
class CancellationOff {
public:
    CancellationOff() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previous_); }
    ~CancellationOff() { pthread_setcancelstate(previous_, nullptr); }
    CancellationOff(const CancellationOff&) = delete;
    CancellationOff& operator=(const CancellationOff&) = delete;

private:
    int previous_ = PTHREAD_CANCEL_ENABLE;
};

// A cancelled thread can still report: its result line and callback run here, while it unwinds.
template <class Finish>
void ReportAbort(const std::string& error, const char* result, Finish& finish) {
    CancellationOff reporting;
    Log::Error(error);
    finish(result);
}

// GCC's null check misfires on handlers of abi::__forced_unwind (a cancellation has no object to
// bind), so the functions holding them leave that one check out.
#define OUTPOST_CATCHES_CANCELLATION __attribute__((no_sanitize("null")))

// A thread is aborted by cancellation, which unwinds with abi::__forced_unwind. It is reported,
// then rethrown: a cancellation caught and not rethrown ends the process. Catching it while the
// target's exception is still being handled ends the process too, so a cancellation that takes
// effect as the failure is logged leaves that handler first and `failing` tells it was nested.
template <class Run, class Finish>
OUTPOST_CATCHES_CANCELLATION std::string RunGuarded(const std::string& name, Run&& run, Finish& finish) {
    bool failing = false;
    try {
        try {
            return run();
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (const std::exception& e) {
            failing = true;
            Log::ErrorFormat("Exception while executing thread:\n{0}", TypeName(typeid(e)) + ": " + e.what());
        } catch (...) {
            failing = true;
            Log::Error("Exception while executing thread:\nunknown exception");
        }
        return "Unexpected error";
    } catch (abi::__forced_unwind&) {
        if (failing)
            ReportAbort("Thread aborted with nested exception while executing " + name, "Aborted with nested exception",
                        finish);
        else
            ReportAbort("Thread aborted while executing " + name, "Aborted", finish);
        throw;
    }
}

// The callback is the caller's code on our thread: an escaping exception would end the process.
// A cancellation unwinding through it is not an error and must go on.
OUTPOST_CATCHES_CANCELLATION void RunCallbackLogged(const std::string& name, const ThreadUtility::Callback& callback) {
    try {
        callback();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (const std::exception& e) {
        Log::ErrorFormat("[Thread / {0}] Exception in the callback:\n{1}", name, e.what());
    } catch (...) {
        Log::ErrorFormat("[Thread / {0}] Exception in the callback: unknown exception", name);
    }
}

#undef OUTPOST_CATCHES_CANCELLATION

template <class Target, class Run>
std::thread StartWorker(std::string name, Target target, ThreadUtility::Callback callback, Run run) {
    return std::thread([name = std::move(name), target = std::move(target), callback = std::move(callback), run] {
        NameThisThread(name);
        if (!target) {
            Log::Error("Target method passed to the thread is null");
            return;
        }
        auto finish = [&](const std::string& result) {
            {
                CancellationOff reporting;
                Log::InfoFormat("[Thread / {0}] Result: {1}", name, result);
            }
            if (callback) RunCallbackLogged(name, callback);
        };
        finish(RunGuarded(
            name,
            [&] {
                Log::InfoFormat("[Thread / {0}] Started", name);
                return run(target);
            },
            finish));
    });
}

}  // namespace

AwaitingCallback::AwaitingCallback(AwaitingCallback&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}

AwaitingCallback& AwaitingCallback::operator=(AwaitingCallback&& other) noexcept {
    if (this != &other) {
        if (node_) detail::Release(node_);
        node_ = std::exchange(other.node_, nullptr);
    }
    return *this;
}

AwaitingCallback::~AwaitingCallback() {
    if (node_) detail::Release(node_);
}

void ThreadUtility::SetMainThreadId() {
    std::thread::id self = std::this_thread::get_id();
    // The framework sets this on every initialisation; the dispatch that ran on this same thread
    // still counts. Only a new main thread has never been dispatched for.
    if (mainThreadId.exchange(self, std::memory_order_acq_rel) != self)
        wasDispatched.store(false, std::memory_order_relaxed);
}

bool ThreadUtility::IsMainThread() {
    return mainThreadId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

bool ThreadUtility::WasDispatched() { return wasDispatched.load(std::memory_order_relaxed); }

void ThreadUtility::ExecuteOnMainThread(Callback callback) {
    if (!callback) return;
    if (!IsMainThread()) {
        Push(new AwaitingNode(std::move(callback), false));
        return;
    }
    if (!WasDispatched()) Log::Warning(kNeverDispatched);
    callback();
}

AwaitingCallback ThreadUtility::AddAwaitingCallback(Callback callback) {
    if (!callback) return {};
    auto* node = new AwaitingNode(std::move(callback), true);
    Push(node);
    return AwaitingCallback(node);
}

bool ThreadUtility::RemoveAwaitingCallback(AwaitingCallback& handle) {
    AwaitingNode* node = std::exchange(handle.node_, nullptr);
    if (!node) return false;
    int expected = AwaitingNode::Pending;
    bool removed =
        node->state.compare_exchange_strong(expected, AwaitingNode::Removed, std::memory_order_acq_rel);
    // Winning the exchange makes the callback ours: free what it holds now, not at the next frame.
    if (removed) node->callback = nullptr;
    detail::Release(node);
    return removed;
}

void ThreadUtility::InvokeAwaitingCallbacks() {
    wasDispatched.store(true, std::memory_order_relaxed);
    AwaitingNode* node = Reverse(awaitingCallbacks.exchange(nullptr, std::memory_order_acquire));
    while (node) {
        AwaitingNode* next = node->next;
        Dispatch(node);
        node = next;
    }
}

std::thread ThreadUtility::RunMethodInThread(std::string methodName, Callback targetMethod, Callback callback) {
    return StartWorker(std::move(methodName), std::move(targetMethod), std::move(callback),
                       [](const Callback& target) -> std::string {
                           target();
                           return "Success";
                       });
}

std::thread ThreadUtility::RunMethodInThreadAsync(std::string methodName, AsyncTarget targetMethod,
                                                  Callback callback) {
    return StartWorker(std::move(methodName), std::move(targetMethod), std::move(callback),
                       [](const AsyncTarget& target) -> std::string {
                           try {
                               target().get();
                           } catch (const TaskCancelled&) {
                               return "Async task cancelled.";
                           }
                           return "Success";
                       });
}

}  // namespace Talvik::Utility
