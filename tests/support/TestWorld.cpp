/*
 * Sets up and tears down an engine that tests drive by hand, with a log capture that outlasts
 * engine restarts. Log lines may arrive from worker threads, so access to `log_` goes through
 * `logMutex_`.
 */
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/Application.h"
#include "game/state/DesignEvents.h"
#include "platform/analytics/DesignEventSdk.h"

namespace outpost::testing {
namespace {
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "outpost-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}
}  // namespace

TestWorld::TestWorld(TestWorldOptions options) : options_(std::move(options)), frameSeconds_(options_.frameSeconds) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    }
    engine::Debug::SetConsoleEnabled(false);
    // Listening starts before the engine does, so its startup lines are captured.
    listening_ = engine::Debug::Listen(
        [this](engine::LogType, std::string_view line, const engine::Object*) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
    engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", dataDir_, dataDir_ / "cache"}, true);
    DesignEvents::Connect({&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    StartEngine();
}

TestWorld::~TestWorld() {
    // The engine goes first, while the log listener and the data folder it uses still exist.
    engine_.reset();
    listening_ = {};
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void TestWorld::StartEngine() {
    auto clock = std::make_unique<engine::ManualClock>(options_.utcStart);
    // The engine takes ownership of the clock; this plain pointer is valid only until that engine
    // is destroyed.
    clock_ = clock.get();
    engine::EngineOptions engineOptions;
    engineOptions.clock = std::move(clock);
    engineOptions.seed = options_.seed;
    engineOptions.preferencesFile = dataDir_ / "preferences.sqlite3";
    engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
}

void TestWorld::Restart() {
    // Read before the reset, which destroys the clock, so the new engine carries on from the same
    // time.
    double utc = clock_->UtcSeconds();
    engine_.reset();
    options_.utcStart = utc;
    StartEngine();
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds up to whole frames: at 1/60 s, 0.02 s is 1.2 frames and steps 2. The small
    // subtraction keeps a rounding error just above a whole number from adding a frame.
    auto frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9));
    StepFrames(std::max(frames, 0));
}

std::vector<std::string> TestWorld::log() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

bool TestWorld::Logged(const std::string& line) const {
    std::lock_guard lock(logMutex_);
    return std::ranges::find(log_, line) != log_.end();
}

void TestWorld::ClearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
}

}  // namespace outpost::testing
