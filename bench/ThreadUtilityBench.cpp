/*
 * Measures how quickly callbacks posted by 8 workers, or by one, are run by the dispatching
 * thread. Each iteration gives every callback its own counter, starts the producers and dispatches
 * until all have reported in, then joins them and dispatches once more. With the timer paused, it
 * checks that every counter reads exactly 1.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/Debug.h"
#include "framework/utility/ThreadUtility.h"

namespace {

using Talvik::Utility::ThreadUtility;

// Divides evenly by both thread counts below: 8 workers post 125,000 callbacks each.
constexpr int kTotalCallbacks = 1'000'000;

// Producers post from `threads` workers while this thread keeps dispatching, as a frame loop
// would; the figure is callbacks run per second of wall time, start of posting to last run.
void BM_PostAndDispatch(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const int perThread = kTotalCallbacks / threads;
    engine::Debug::SetConsoleEnabled(false);
    ThreadUtility::SetMainThreadId();
    ThreadUtility::InvokeAwaitingCallbacks();

    for (auto _ : state) {
        std::vector<int> runs(static_cast<std::size_t>(perThread) * threads, 0);
        std::atomic<int> finished{0};
        std::vector<std::thread> producers;
        for (int t = 0; t < threads; ++t) {
            producers.emplace_back([&, t] {
                // Each worker has its own stretch of counters: with 8 workers, worker 2 starts at
                // 250,000.
                int* base = runs.data() + static_cast<std::ptrdiff_t>(t) * perThread;
                for (int i = 0; i < perThread; ++i) ThreadUtility::ExecuteOnMainThread([p = base + i] { ++*p; });
                finished.fetch_add(1, std::memory_order_release);
            });
        }
        while (finished.load(std::memory_order_acquire) < threads) ThreadUtility::InvokeAwaitingCallbacks();
        for (auto& p : producers) p.join();
        // The last posts may come after the loop's final dispatch began; they must run before
        // `runs` goes away.
        ThreadUtility::InvokeAwaitingCallbacks();

        state.PauseTiming();
        for (int r : runs) {
            if (r != 1) {
                state.SkipWithError("a callback was lost or ran twice");
                break;
            }
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(perThread) * threads);
}

BENCHMARK(BM_PostAndDispatch)->Arg(8)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
