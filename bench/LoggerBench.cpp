// Cost of the logging facade: suppressed entries (rejected by a category rule) and accepted
// entries into an output that discards them. Allocations are counted by a replaced operator new.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "framework/logging/CallerCategories.h"
#include "framework/logging/ILoggerOutputConfig.h"
#include "framework/logging/Log.h"
#include "framework/logging/Logger.h"

namespace {
std::atomic<long long> allocations{0};
}

// GCC flags free() in a replaced operator delete as mismatched once it inlines both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Talvik::FilteredLogger;

class DiscardOutput : public ILoggerOutput {
public:
    static constexpr std::string_view KindName = "DiscardOutput";
    using ILoggerOutput::Log;
    void Log(std::string_view message, Priority, Severity, const engine::Object*) override {
        benchmark::DoNotOptimize(message.data());
    }
};

class BenchConfig : public ILoggerOutputConfig {
public:
    std::span<const CategoryConfig> Categories() const override { return rules_; }
    Severity TypeFilter() const override { return Severity::All; }
    const OutputKind& OutputProviderType() const override { return OutputKind::Of<DiscardOutput>(); }
    bool DisableBuiltInOutput() const override { return true; }
    std::string_view TypeName() const override { return "BenchConfig"; }

private:
    std::vector<CategoryConfig> rules_{{"Talvik", Severity::Error, 0, false},
                                       {"Talvik.Assets", Severity::All, 0, false},
                                       {"Talvik.CrossPromo.Plover", Severity::All, 0, false}};
};

void UseBenchConfig() {
    static const bool once = [] {
        Talvik::Log::AddConfig(std::make_shared<BenchConfig>());
        return true;
    }();
    (void)once;
}

}  // namespace

namespace Talvik::CrossPromo {
struct Queue {
    [[gnu::noinline]] static void Fetch(int i) { Log::Info("[CP] fetching"), benchmark::DoNotOptimize(i); }
    [[gnu::noinline]] static void FetchFormat(int i) { Log::InfoFormat("[CP] fetching {0} of {1}", i, "queue"); }
    [[gnu::noinline]] static void AskFirst(int i) { benchmark::DoNotOptimize(Log::CanDisplayLog(Severity::Info) + i); }
};
}  // namespace Talvik::CrossPromo

namespace Talvik::Assets {
struct Cache {
    [[gnu::noinline]] static void Load(int i) { Log::Info("[assets] loaded"), benchmark::DoNotOptimize(i); }
    [[gnu::noinline]] static void LoadFormat(int i) { Log::InfoFormat("[assets] loaded {0} of {1}", i, "bundle"); }
    [[gnu::noinline]] static void LoadInto(Talvik::FilteredLogger::Logger& logger) {
        logger.Log("[assets] loaded", 0, Talvik::FilteredLogger::Severity::Info);
    }
};
}  // namespace Talvik::Assets

template <void (*Entry)(int)>
static void Run(benchmark::State& state) {
    UseBenchConfig();
    Entry(0);  // first entry of a call site derives its categories
    long long before = allocations.load();
    int i = 0;
    for (auto _ : state) Entry(++i);
    state.counters["allocs_per_entry"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

static void BM_SuppressedInfo(benchmark::State& s) { Run<&Talvik::CrossPromo::Queue::Fetch>(s); }
static void BM_SuppressedInfoFormat(benchmark::State& s) { Run<&Talvik::CrossPromo::Queue::FetchFormat>(s); }
static void BM_AcceptedInfoIntoDiscardingOutput(benchmark::State& s) { Run<&Talvik::Assets::Cache::Load>(s); }
static void BM_AcceptedInfoFormatIntoDiscardingOutput(benchmark::State& s) {
    Run<&Talvik::Assets::Cache::LoadFormat>(s);
}
// The check that callers make before building an expensive message, for a suppressed entry.
static void BM_CanDisplayLogSuppressed(benchmark::State& s) { Run<&Talvik::CrossPromo::Queue::AskFirst>(s); }
BENCHMARK(BM_SuppressedInfo);
BENCHMARK(BM_SuppressedInfoFormat);
BENCHMARK(BM_CanDisplayLogSuppressed);
BENCHMARK(BM_AcceptedInfoIntoDiscardingOutput);
BENCHMARK(BM_AcceptedInfoFormatIntoDiscardingOutput);

// The first entry from a call site, category derivation included (a fresh logger each time;
// only the entry itself is timed).
static void BM_AcceptedFirstEntryWithCategoryDerivation(benchmark::State& state) {
    for (auto _ : state) {
        auto logger = std::make_unique<Logger>();
        logger->AddConfig(std::make_shared<BenchConfig>());
        auto start = std::chrono::steady_clock::now();
        Talvik::Assets::Cache::LoadInto(*logger);
        auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}
BENCHMARK(BM_AcceptedFirstEntryWithCategoryDerivation)->UseManualTime();

// Deriving the categories of one caller from its signature, which the first entry of a site pays.
static void BM_CategoryDerivation(benchmark::State& state) {
    const char* sig = "static void Talvik::Assets::Cache::LoadInto(Talvik::FilteredLogger::Logger&)";
    for (auto _ : state) benchmark::DoNotOptimize(Talvik::FilteredLogger::CallerCategories::FromFunctionName(sig));
}
BENCHMARK(BM_CategoryDerivation);
BENCHMARK_MAIN();
