// One raise of an int channel with 1,000 subscribers.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
