#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"

namespace outpost::testing {

struct TestWorldOptions {
    std::uint32_t seed = 12345;
    /// 2024-01-01 00:00:00 UTC.
    double utcStart = 1704067200.0;
    double frameSeconds = 1.0 / 60.0;
    /// Reuse a data folder (to test what survives a restart); a fresh one when empty.
    std::filesystem::path dataDir;
};

/// A running engine on a manual clock with a fresh preference store in a temporary folder,
/// a seeded random source and the engine log captured.
class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::ManualClock& clock() { return *clock_; }
    engine::Scene& scene() { return engine_->scenes().GetActiveScene(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void StepFrame() { engine_->Tick(frameSeconds_); }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) StepFrame();
    }
    /// Steps whole frames until at least `seconds` have passed.
    void StepSeconds(double seconds);

    /// Runs `build` with waking deferred until it returns, as a scene builder does.
    template <class F>
    void Build(F&& build) {
        engine::Engine::ConstructionScope scope(*engine_);
        build();
    }

    /// Every engine log line since the world was made (or since `ClearLog`); a copy, as worker
    /// threads may be logging.
    std::vector<std::string> log() const;
    bool Logged(const std::string& line) const;
    void ClearLog();

    /// Ends this engine and starts a new one on the same data folder, as a restart does.
    void Restart();

private:
    void StartEngine();

    TestWorldOptions options_;
    double frameSeconds_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    engine::ManualClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    engine::Debug::Listening listening_;
};

}  // namespace outpost::testing
