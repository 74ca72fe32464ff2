#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/logging/Logger.h"
#include "tests/framework/logging/LoggerTestSupport.h"

using namespace Talvik::FilteredLogger;
using namespace Talvik::FilteredLogger::Testing;

namespace {

/// Counts what it receives from any thread.
class CountingOutput : public ILoggerOutput {
public:
    static constexpr std::string_view KindName = "CountingOutput";
    static std::atomic<long>& Received() {
        static std::atomic<long> received{0};
        return received;
    }
    using ILoggerOutput::Log;
    void Log(std::string_view, Priority, Severity, const engine::Object*) override {
        Received().fetch_add(1, std::memory_order_relaxed);
    }
};

class DiscardingOutput : public ILoggerOutput {
public:
    static constexpr std::string_view KindName = "DiscardingOutput";
    using ILoggerOutput::Log;
    void Log(std::string_view, Priority, Severity, const engine::Object*) override {}
};

}  // namespace

// Worker code with categories of its own, as a worker started by the thread utility would have.
namespace Talvik::Workers {
struct Job {
    static void Step(Logger& logger, int i) {
        logger.Log("step", 0, Severity::Info);
        logger.LogFormat(MessageArgs::With("step {0}", std::vector<LogArg>{i}), 0, Severity::Info);
        (void)logger.CanDisplayLog(0, Severity::Info);
    }
};
}  // namespace Talvik::Workers

namespace {

// Run under ThreadSanitizer too: the configuration list is replaced while workers read it.
TEST(LoggerConcurrency, WorkersLogWhileTheMainThreadAddsAndRemovesConfigs) {
    constexpr int kWorkers = 4;
    constexpr int kSteps = 2000;
    CountingOutput::Received() = 0;
    Logger logger;
    auto steady = MakeConfig({}, true);  // keeps the engine console out of the list
    steady->kind = &OutputKind::Of<CountingOutput>();
    logger.AddConfig(steady);

    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < kSteps; ++i) Talvik::Workers::Job::Step(logger, i);
            finished.fetch_add(1);
        });

    int changes = 0;
    for (; finished.load() < kWorkers && changes < 100000; ++changes) {
        auto churn = MakeConfig({CategoryConfig{"Talvik.Workers", Severity::Error, 0, false}}, changes % 2 == 0);
        churn->kind = &OutputKind::Of<DiscardingOutput>();
        logger.AddConfig(churn);
        logger.SetAutogenerateCategories(changes % 3 != 0);
        (void)logger.CanDisplayLog(*churn, 0, Severity::Info);
        logger.RemoveConfig(*churn);
    }
    for (auto& worker : workers) worker.join();

    // Every entry reached the config that stayed registered, exactly once, whatever changed meanwhile.
    EXPECT_EQ(CountingOutput::Received().load(), 2L * kWorkers * kSteps);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(logger.OutputConfigurations().size(), 1u);
}

}  // namespace
