// Channel raises, and subscribing then unsubscribing N listeners in random order (the cost a
// pool of N copies pays to start and to go), reported per listener so sizes compare directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

#include "engine/EventChannel.h"

namespace {

void BM_RaiseIntChannel1000Subscribers(benchmark::State& state) {
    engine::EventChannel<int> channel("bench");
    std::vector<engine::Subscription> subscriptions;
    long long sum = 0;
    for (int i = 0; i < 1000; ++i) {
        subscriptions.push_back(channel.Subscribe([&sum, i](int v) {
            // The raised values run 0 to 999 in turn, so one handler of the 1,000 matches each
            // raise and adds one to sum. The test gives every handler work that depends on its own
            // captured i.
            if (v == i) ++sum;
        }));
    }
    int value = 0;
    for (auto _ : state) {
        channel.Raise(value++ % 1000);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RaiseIntChannel1000Subscribers)->Unit(benchmark::kMicrosecond);

void BM_SubscribeUnsubscribeRandomOrder(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::size_t> leaveOrder(count);
    std::iota(leaveOrder.begin(), leaveOrder.end(), std::size_t{0});
    std::shuffle(leaveOrder.begin(), leaveOrder.end(), std::mt19937(7));
    engine::EventChannel<int> channel("bench");
    std::vector<engine::Subscription> subscriptions(count);
    int heard = 0;
    for (auto _ : state) {
        for (auto& s : subscriptions) s = channel.Subscribe([&heard](int v) { heard += v; });
        for (std::size_t i : leaveOrder) subscriptions[i].Reset();
    }
    benchmark::DoNotOptimize(heard);
    if (channel.subscriberCount() != 0) state.SkipWithError("listeners left behind");
    // Seconds per listener (subscribe + unsubscribe): flat across sizes when both are O(1).
    state.counters["per_listener"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubscribeUnsubscribeRandomOrder)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
