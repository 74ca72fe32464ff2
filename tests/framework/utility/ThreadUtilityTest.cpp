/*
 * Tests the main-thread callback queue and the named worker threads. The first half queues
 * callbacks from one or many threads, dispatches them by hand, and checks order, removal, warnings
 * and exceptions. The second half starts workers whose targets succeed, throw or are cancelled,
 * then joins them and compares the whole log with the expected lines. The main-thread id and the
 * queue are static, so the dispatch fixture claims the role and drains the queue before each of
 * its tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <latch>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Debug.h"
#include "framework/utility/ThreadUtility.h"
#include "tests/framework/utility/LogCapture.h"

namespace {

using Talvik::Utility::AwaitingCallback;
using Talvik::Utility::ThreadUtility;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr int kThreads = 8;

/// The calling thread is the main thread and nothing from an earlier test is still queued.
class MainThreadDispatch : public ::testing::Test {
protected:
    // The dispatch also marks the dispatcher as having run, so tests begin without the warning for
    // a dispatcher that was not called. Clearing comes last because leftover callbacks may log.
    void SetUp() override {
        ThreadUtility::SetMainThreadId();
        ThreadUtility::InvokeAwaitingCallbacks();
        log.Clear();
    }

    /// Dispatches on this thread until `producers` have all finished, then once more.
    void DispatchWhile(std::vector<std::thread>& producers, std::atomic<int>& finished) {
        while (finished.load() < static_cast<int>(producers.size())) ThreadUtility::InvokeAwaitingCallbacks();
        // Each producer raises the counter as its last act, so these joins are short. Joining
        // earlier would stop dispatch from overlapping with queueing, which is what the tests want
        // to stress.
        for (auto& t : producers) t.join();
        // Callbacks may be queued after the loop's last pass and before its check sees the final
        // count, so one more dispatch picks them up.
        ThreadUtility::InvokeAwaitingCallbacks();
    }

    outpost::testing::LogCapture log;
};

TEST_F(MainThreadDispatch, CallbacksFromManyThreadsRunExactlyOnceInTheirThreadsOrder) {
    constexpr int kPerThread = 20000;
    // One slot for each callback: number 5 of thread 2 counts in slot 40005. The counters need no
    // lock because the callbacks are meant to run only on the dispatching thread, which the test
    // also verifies.
    std::vector<int> runs(kThreads * kPerThread, 0);
    std::vector<int> lastSeen(kThreads, -1);
    int outOfOrder = 0;
    std::thread::id mainThread = std::this_thread::get_id();
    int offMainThread = 0;

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while earlier threads
        // are still running.
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                ThreadUtility::ExecuteOnMainThread([&, t, i] {
                    ++runs[t * kPerThread + i];
                    // Numbers from one thread must rise. Starting from -1 lets number 0 pass,
                    // while a repeated or late number is counted. Order between different threads
                    // is left open.
                    if (i <= lastSeen[t]) ++outOfOrder;
                    lastSeen[t] = i;
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                });
            }
            ++finished;
        });
    }
    DispatchWhile(producers, finished);

    // Counting the slots that equal 1 catches lost and repeated callbacks in a single comparison.
    EXPECT_EQ(std::ranges::count(runs, 1), static_cast<long>(runs.size()));
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMainThread, 0);
}

TEST_F(MainThreadDispatch, ConcurrentRemovalEitherRemovesOrLetsRunNeverBoth) {
    constexpr int kPerThread = 5000;
    std::vector<int> runs(kThreads * kPerThread, 0);
    // The element type is char because several threads write different elements at once. A vector
    // of bool packs its elements into shared words, which would make those writes a data race.
    std::vector<char> removed(kThreads * kPerThread, 0);

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            std::vector<AwaitingCallback> handles;
            for (int i = 0; i < kPerThread; ++i) {
                int id = t * kPerThread + i;
                handles.push_back(ThreadUtility::AddAwaitingCallback([&runs, id] { ++runs[id]; }));
                // Numbers 1, 5, 9 and so on are withdrawn right after queueing, while the later
                // loop tries 3, 7, 11 and so on. The even numbers are left alone and have to run.
                if (i % 4 == 1) removed[id] = ThreadUtility::RemoveAwaitingCallback(handles.back());
            }
            // Later removals race with the dispatch that may already have taken these.
            for (int i = 3; i < kPerThread; i += 4)
                removed[t * kPerThread + i] = ThreadUtility::RemoveAwaitingCallback(handles[i]);
            ++finished;
        });
    }
    DispatchWhile(producers, finished);

    // The results are read after the joins and the final dispatch, so nothing is still changing. A
    // callback must have run once or been removed; both together or neither counts as an error.
    int ranAndRemoved = 0, neither = 0, twice = 0;
    for (std::size_t id = 0; id < runs.size(); ++id) {
        if (runs[id] > 1) ++twice;
        if (runs[id] == 1 && removed[id]) ++ranAndRemoved;
        if (runs[id] == 0 && !removed[id]) ++neither;
    }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(ranAndRemoved, 0);
    EXPECT_EQ(neither, 0);
}

TEST_F(MainThreadDispatch, RemovedCallbackNeverRunsAndRemovalAfterRunReportsFalse) {
    // The weights 1 and 10 show which callback ran: a total of 10 means the second ran once and
    // the first did not run.
    int ran = 0;
    AwaitingCallback first = ThreadUtility::AddAwaitingCallback([&] { ran += 1; });
    AwaitingCallback second = ThreadUtility::AddAwaitingCallback([&] { ran += 10; });
    EXPECT_TRUE(ThreadUtility::RemoveAwaitingCallback(first));
    // A successful removal clears the caller's handle, so trying the same handle again finds
    // nothing to remove.
    EXPECT_FALSE(first.valid());
    EXPECT_FALSE(ThreadUtility::RemoveAwaitingCallback(first));

    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_EQ(ran, 10);
    EXPECT_FALSE(ThreadUtility::RemoveAwaitingCallback(second));
    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_EQ(ran, 10);
}

TEST_F(MainThreadDispatch, RemovalReleasesWhatTheCallbackHoldsAtOnce) {
    // The pointer is moved into the callback, which leaves the queued callback as the only owner,
    // and the weak pointer observes it without keeping it alive.
    auto payload = std::make_shared<int>(1);
    std::weak_ptr<int> watch = payload;
    AwaitingCallback handle = ThreadUtility::AddAwaitingCallback([p = std::move(payload)] { ++*p; });
    ASSERT_FALSE(watch.expired());
    ThreadUtility::RemoveAwaitingCallback(handle);
    // No dispatch has happened and the handle is still in scope, so the removal itself must have
    // destroyed the callback.
    EXPECT_TRUE(watch.expired());
}

/// Hands the main-thread role to another thread and back, which starts a new dispatch epoch.
void StartDispatchEpochOnThisThread() {
    // Setting the id again from the same thread would keep the earlier dispatch on record, hence
    // the detour. The join makes sure the role is taken back only after the other thread has
    // claimed it.
    std::thread([] { ThreadUtility::SetMainThreadId(); }).join();
    ThreadUtility::SetMainThreadId();
}

TEST_F(MainThreadDispatch, OnTheMainThreadRunsAtOnceAndWarnsUntilTheFirstDispatch) {
    StartDispatchEpochOnThisThread();  // the dispatcher has not run yet
    ASSERT_FALSE(ThreadUtility::WasDispatched());
    bool ran = false;
    // Being on the main thread is enough for the call to run at once; the missing dispatch only
    // adds a warning.
    ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_THAT(log.texts(), ElementsAre(StartsWith("The main thread dispatcher method was never called.")));
    EXPECT_THAT(log.texts()[0], ::testing::HasSubstr("InvokeAwaitingCallbacks"));

    // After one dispatch the same call must be silent, which shows that the warning depends on the
    // dispatcher and not on the call.
    ThreadUtility::InvokeAwaitingCallbacks();
    log.Clear();
    ran = false;
    ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.lines().empty());
}

// The warning flag also gives the expected dispatch state: a warning is due exactly when the
// dispatcher counts as not yet run.
struct ReinitialisationCase {
    const char* name;
    bool anotherThreadInBetween;
    bool warns;
};

TEST_F(MainThreadDispatch, TheSameMainThreadSetAgainKeepsItsDispatchAnotherThreadStartsOver) {
    const ReinitialisationCase cases[] = {
        {"same thread again", false, false},
        {"another thread in between", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts each row in the dispatched state first, so that the second row's result comes from
        // the change of thread alone.
        ThreadUtility::InvokeAwaitingCallbacks();
        log.Clear();
        if (c.anotherThreadInBetween) std::thread([] { ThreadUtility::SetMainThreadId(); }).join();
        ThreadUtility::SetMainThreadId();

        EXPECT_EQ(ThreadUtility::WasDispatched(), !c.warns);
        bool ran = false;
        ThreadUtility::ExecuteOnMainThread([&] { ran = true; });
        EXPECT_TRUE(ran);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warns ? 1u : 0u);
    }
}

TEST_F(MainThreadDispatch, FromAWorkerWaitsForTheNextDispatchWithoutWarning) {
    bool ran = false;
    ThreadUtility::SetMainThreadId();
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ran = true; }); }).join();
    EXPECT_FALSE(ran);
    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MainThreadDispatch, CallbackQueuedDuringDispatchWaitsForTheNextOne) {
    std::vector<int> order;
    // The handle inside this callback goes out of scope as the callback returns, yet 3 still runs
    // later, so destroying a handle does not withdraw its callback.
    auto keep = ThreadUtility::AddAwaitingCallback([&] {
        order.push_back(1);
        auto again = ThreadUtility::AddAwaitingCallback([&] { order.push_back(3); });
    });
    auto keep2 = ThreadUtility::AddAwaitingCallback([&] { order.push_back(2); });
    ThreadUtility::InvokeAwaitingCallbacks();
    // The dispatch handles only what was queued when it began. A callback that queues itself again
    // thus cannot keep one dispatch running forever.
    EXPECT_THAT(order, ElementsAre(1, 2));
    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST_F(MainThreadDispatch, ThrowingCallbackIsLoggedAndTheRestOfTheBatchStillRuns) {
    std::vector<int> order;
    auto a = ThreadUtility::AddAwaitingCallback([&] { order.push_back(1); });
    auto b = ThreadUtility::AddAwaitingCallback([] { throw std::runtime_error("boom"); });
    auto c = ThreadUtility::AddAwaitingCallback([&] { order.push_back(3); });
    ThreadUtility::InvokeAwaitingCallbacks();
    // The exception is caught around the single callback, so 3 still runs and the caller of the
    // dispatch sees no exception.
    EXPECT_THAT(order, ElementsAre(1, 3));
    EXPECT_THAT(log.texts(), ElementsAre("Exception in a main thread callback:\nboom"));
}

TEST(ThreadUtility, IsMainThreadOnlyOnTheThreadThatSetIt) {
    ThreadUtility::SetMainThreadId();
    EXPECT_TRUE(ThreadUtility::IsMainThread());
    // Starts as true so that the expected false has to come from the worker.
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = ThreadUtility::IsMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
}

// ---- worker threads ----

std::string CurrentThreadName() {
    // Linux keeps at most 15 characters and a terminating zero for a thread name, and the call
    // fails for a smaller buffer.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// What the target of a worker does. TaskCancelled is used for asynchronous targets only, and
// NoTarget leaves the target empty so that the null check is reached.
enum class Outcome { Succeeds, Throws, TaskCancelled, NoTarget, CancelsItself, CancelledWhileFailing };

// One parameter row: which runner to use, how the target ends, the complete log in order, and
// whether the completion callback is due. The callback is skipped only when there is no target.
struct WorkerCase {
    const char* name;
    bool async;
    Outcome outcome;
    std::vector<std::string> expectedLog;
    bool callbackRuns;

    // Lets GoogleTest print the row by name instead of dumping its bytes.
    friend void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }
};

class WorkerThread : public ::testing::TestWithParam<WorkerCase> {
protected:
    outpost::testing::LogCapture log;
    // Like a console write, every log line is a cancellation point: a cancellation still pending
    // while the thread logs takes effect there.
    engine::Debug::Listening cancellationPoint =
        engine::Debug::Listen([](engine::LogType, std::string_view, const engine::Object*) { pthread_testcancel(); });
};

// With the default deferred mode, cancelling oneself only records a request, and the next
// cancellation point carries it out. In glibc this unwinds the stack much like an exception, so a
// handler that catches everything has to rethrow it.
[[noreturn]] void CancelThisThread() {
    pthread_cancel(pthread_self());
    pthread_testcancel();
    std::abort();  // unreachable: the cancellation above unwinds this thread
}

// Builds the target for one row and starts the worker. The lambdas write through the three
// references after this function has returned, so the caller's variables must live until the
// worker is joined.
std::thread Start(const WorkerCase& c, std::string& nameSeen, std::thread::id& callbackThread, bool& callbackRan) {
    auto callback = [&] {
        callbackRan = true;
        callbackThread = std::this_thread::get_id();
    };
    if (!c.async) {
        ThreadUtility::Callback target;
        switch (c.outcome) {
            case Outcome::Succeeds: target = [&] { nameSeen = CurrentThreadName(); }; break;
            case Outcome::Throws: target = [] { throw std::invalid_argument("bad input"); }; break;
            case Outcome::CancelsItself: target = [] { CancelThisThread(); }; break;
            case Outcome::CancelledWhileFailing:
                target = [] {
                    // The request stays pending while the exception is thrown. It takes effect
                    // when the worker logs that exception, because the fixture makes log lines
                    // cancellation points, and so the abort is reported as nested.
                    pthread_cancel(pthread_self());
                    throw std::invalid_argument("bad input");
                };
                break;
            default: break;
        }
        return ThreadUtility::RunMethodInThread("LoadQueue", target, callback);
    }
    ThreadUtility::AsyncTarget target;
    switch (c.outcome) {
        case Outcome::Succeeds:
            target = [&] {
                // The name is read in the target itself, which runs on the named worker. The task
                // started below runs on a thread of its own.
                nameSeen = CurrentThreadName();
                return std::async(std::launch::async, [] {});
            };
            break;
        case Outcome::Throws:
            // The exception is stored in the returned future, so it reaches the worker when the
            // result is fetched and not when the target is called.
            target = [] { return std::async(std::launch::async, [] { throw std::invalid_argument("bad input"); }); };
            break;
        case Outcome::TaskCancelled:
            target = [] { return std::async(std::launch::async, [] { throw ThreadUtility::TaskCancelled{}; }); };
            break;
        // The return type is spelled out because the body returns nothing; it would otherwise be
        // deduced as void and not fit the target type.
        case Outcome::CancelsItself: target = []() -> std::future<void> { CancelThisThread(); }; break;
        case Outcome::CancelledWhileFailing:
            target = [] {
                pthread_cancel(pthread_self());
                // A future that has already failed leaves nothing to wait for. Blocking on a
                // running task could let the pending cancellation strike before the exception is
                // logged, and the expected log would differ.
                std::promise<void> failed;
                failed.set_exception(std::make_exception_ptr(std::invalid_argument("bad input")));
                return failed.get_future();
            };
            break;
        default: break;
    }
    return ThreadUtility::RunMethodInThreadAsync("LoadQueue", target, callback);
}

TEST_P(WorkerThread, LogsStartAndResultThenRunsTheCallbackOnTheWorker) {
    const WorkerCase& c = GetParam();
    std::string nameSeen;
    std::thread::id callbackThread;
    bool callbackRan = false;
    std::thread worker = Start(c, nameSeen, callbackThread, callbackRan);
    // The id is saved before the join, since a joined thread object no longer reports it.
    std::thread::id workerId = worker.get_id();
    worker.join();

    EXPECT_EQ(log.texts(), c.expectedLog);
    EXPECT_EQ(callbackRan, c.callbackRuns);
    if (c.callbackRuns) {
        EXPECT_EQ(callbackThread, workerId);
    }
    // Only the succeeding targets record a name, so other rows would compare an empty string.
    if (c.outcome == Outcome::Succeeds) {
        EXPECT_EQ(nameSeen, "LoadQueue");
    }
}

// The exception line gives the type as well as the message. Synchronous and asynchronous failures
// share this list, so both runners have to report alike.
const std::vector<std::string> kFailedLog = {"[Thread / LoadQueue] Started",
                                             "Exception while executing thread:\nstd::invalid_argument: bad input",
                                             "[Thread / LoadQueue] Result: Unexpected error"};
const std::vector<std::string> kAbortedLog = {"[Thread / LoadQueue] Started",
                                              "Thread aborted while executing LoadQueue",
                                              "[Thread / LoadQueue] Result: Aborted"};
// The original exception is logged before the abort, and the result mentions both, so the first
// error is not lost when the cancellation interrupts its handling.
const std::vector<std::string> kAbortedWhileFailingLog = {
    "[Thread / LoadQueue] Started", "Exception while executing thread:\nstd::invalid_argument: bad input",
    "Thread aborted with nested exception while executing LoadQueue",
    "[Thread / LoadQueue] Result: Aborted with nested exception"};

// The lambda at the end turns each row's name into part of the test name, so names must be unique
// and free of spaces. The callback is expected after failures and aborts too, so callers can count
// on hearing the end of a thread that started.
INSTANTIATE_TEST_SUITE_P(
    RunMethodInThread, WorkerThread,
    ::testing::Values(
        WorkerCase{"Success", false, Outcome::Succeeds,
                   {"[Thread / LoadQueue] Started", "[Thread / LoadQueue] Result: Success"}, true},
        WorkerCase{"Throws", false, Outcome::Throws, kFailedLog, true},
        WorkerCase{"NoTarget", false, Outcome::NoTarget, {"Target method passed to the thread is null"}, false},
        WorkerCase{"Aborted", false, Outcome::CancelsItself, kAbortedLog, true},
        WorkerCase{"AbortedWhileFailing", false, Outcome::CancelledWhileFailing, kAbortedWhileFailingLog, true},
        WorkerCase{"AsyncSuccess", true, Outcome::Succeeds,
                   {"[Thread / LoadQueue] Started", "[Thread / LoadQueue] Result: Success"}, true},
        WorkerCase{"AsyncFaulted", true, Outcome::Throws, kFailedLog, true},
        WorkerCase{"AsyncCancelled", true, Outcome::TaskCancelled,
                   {"[Thread / LoadQueue] Started", "[Thread / LoadQueue] Result: Async task cancelled."}, true},
        WorkerCase{"AsyncNoTarget", true, Outcome::NoTarget, {"Target method passed to the thread is null"}, false},
        WorkerCase{"AsyncAborted", true, Outcome::CancelsItself, kAbortedLog, true},
        WorkerCase{"AsyncAbortedWhileFailing", true, Outcome::CancelledWhileFailing, kAbortedWhileFailingLog, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WorkerCancellation, CancelledFromAnotherThreadWhileBlockedReportsAbortedAndStillTellsTheCallback) {
    outpost::testing::LogCapture log;
    // An empty pipe whose write end stays open makes the read block indefinitely, and read is a
    // cancellation point.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Holds back the cancellation until the target is running. If it arrives between the
    // count-down and the read, it stays pending and takes effect in the read.
    std::latch waiting(1);
    bool callbackRan = false;
    bool readReturned = false;
    std::thread worker = ThreadUtility::RunMethodInThread(
        "WaitForData",
        [&] {
            waiting.count_down();
            char byte;
            [[maybe_unused]] ssize_t n = read(pipeEnds[0], &byte, 1);  // nothing is ever written
            readReturned = true;
        },
        [&] { callbackRan = true; });
    waiting.wait();
    // This only requests the cancellation, so the checks have to wait for the join.
    pthread_cancel(worker.native_handle());
    worker.join();
    // Closed after the join, so the worker cannot be reading from a closed or reused descriptor.
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    EXPECT_THAT(log.texts(), ElementsAre("[Thread / WaitForData] Started", "Thread aborted while executing WaitForData",
                                         "[Thread / WaitForData] Result: Aborted"));
    EXPECT_TRUE(callbackRan);
    // The unwinding leaves from inside the read, so the assignment after it is not reached.
    EXPECT_FALSE(readReturned);
}

// The start function picks the runner and the target, so one loop can pass the throwing callback
// to quite different workers.
struct ThrowingCallbackCase {
    const char* name;
    std::function<std::thread(ThreadUtility::Callback)> start;
    ThreadUtility::Callback callback;
    std::vector<std::string> expectedLog;
};

TEST(WorkerCallback, ThrowingCallbackIsLoggedAndTheThreadEndsAsItWould) {
    auto boom = [] { throw std::runtime_error("boom"); };
    // In each row the exception comes after the result line, which shows that the outcome of the
    // target is settled and logged before the callback runs.
    const ThrowingCallbackCase cases[] = {
        {"after success",
         [](auto callback) { return ThreadUtility::RunMethodInThread("LoadQueue", [] {}, callback); },
         boom,
         {"[Thread / LoadQueue] Started", "[Thread / LoadQueue] Result: Success",
          "[Thread / LoadQueue] Exception in the callback:\nboom"}},
        {"not a standard exception, async",
         [](auto callback) {
             return ThreadUtility::RunMethodInThreadAsync(
                 "LoadQueue", [] { return std::async(std::launch::async, [] {}); }, callback);
         },
         [] { throw 42; },
         {"[Thread / LoadQueue] Started", "[Thread / LoadQueue] Result: Success",
          "[Thread / LoadQueue] Exception in the callback: unknown exception"}},
        // The cancellation must still complete after the callback's exception is dealt with.
        {"after an abort",
         [](auto callback) {
             return ThreadUtility::RunMethodInThread("LoadQueue", [] { CancelThisThread(); }, callback);
         },
         boom,
         {"[Thread / LoadQueue] Started", "Thread aborted while executing LoadQueue",
          "[Thread / LoadQueue] Result: Aborted", "[Thread / LoadQueue] Exception in the callback:\nboom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps the lines of one worker out of the next comparison.
        outpost::testing::LogCapture log;
        // An exception that left the thread would end the whole process, so a join that returns
        // already shows that it was contained.
        c.start(c.callback).join();
        EXPECT_EQ(log.texts(), c.expectedLog);
    }
}

TEST(ThreadUtility, LongThreadNamesAreCutToWhatTheSystemKeeps) {
    outpost::testing::LogCapture log;
    std::string seen;
    ThreadUtility::RunMethodInThread("DownloadCreativesForQueue", [&] { seen = CurrentThreadName(); }).join();
    // The 15 characters that fit are kept. Linux refuses a longer name outright and leaves the old
    // one in place, so the name has to be cut before it is set.
    EXPECT_EQ(seen, "DownloadCreativ");
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A cancellation unwinds frames without telling ASan, so their redzones stay poisoned. ASan's own
// stack clean-up at the next landing pad reads that memory through its sigaltstack interceptor
// and reports itself; nothing else here calls sigaltstack.
extern "C" const char* __asan_default_suppressions() { return "interceptor_name:sigaltstack\n"; }
#endif
