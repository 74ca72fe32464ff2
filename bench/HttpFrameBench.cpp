// What HTTP traffic costs the frame: engine frames on the main thread while 1,000 requests to the
// publisher emulator are in flight (each answered one replaced by a new one), beside the same
// frames with nothing in flight. The figures are the main thread's CPU time per frame; the
// transfers themselves run on the client's worker and the emulator's threads.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/http/HttpClient.h"
#include "tools/publisher-emulator/PublisherEmulator.h"

namespace {

constexpr int kInFlight = 1000;
constexpr int kFramesPerSide = 180;  // three seconds

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Keeps requests going: each answer sends the next. Shared with its continuations, which may
/// outlive the benchmark's loop.
struct Traffic : std::enable_shared_from_this<Traffic> {
    Traffic(platform::HttpClient& c, std::string u) : client(c), url(std::move(u)) {}
    platform::HttpClient& client;
    std::string url;
    long answered = 0;
    long failed = 0;

    void Send() {
        platform::HttpRequest request;
        request.url = url;
        client.Send(std::move(request)).response.ContinueWith([self = shared_from_this()](const platform::HttpResponse& r) {
            ++(r.ok() ? self->answered : self->failed);
            self->Send();
        });
    }
};

/// Frames paced at 60 per second of real time, so answers arrive between them as in the game;
/// only the ticks are counted.
double MainThreadMicrosPerFrame(engine::Engine& engine, int frames) {
    using Clock = std::chrono::steady_clock;
    double ticking = 0;
    auto next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const double start = ThreadSeconds();
        engine.Tick(1.0 / 60.0);
        ticking += ThreadSeconds() - start;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return ticking / frames * 1e6;
}

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    const double latency = static_cast<double>(state.range(0)) / 1000.0;
    engine::Debug::SetConsoleEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("outpost-bench-http-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / publisher::PublisherEmulator::kRemoteConfigFile) << R"({"ads_mediation":"MP"})";
    engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", dir, dir / "cache"}, true);
    {
        engine::EngineOptions options;  // the real clock: time-outs run as in the game
        options.preferencesFile = dir / "preferences.sqlite3";
        engine::Engine engine(std::move(options));
        publisher::PublisherEmulator emulator(dir);
        // A server's latency; answered at once, the figure would measure the answer rate instead.
        emulator.InjectFault(publisher::PublisherEmulator::kRemoteConfigRoute, {.delaySeconds = latency});
        auto& client = engine.Subsystem<platform::HttpClient>();
        double idle = 0, loaded = 0;
        long answered = 0;
        for (auto _ : state) {
            idle = MainThreadMicrosPerFrame(engine, kFramesPerSide);
            auto traffic = std::make_shared<Traffic>(client, emulator.baseUrl() + publisher::PublisherEmulator::kRemoteConfigRoute);
            for (int i = 0; i < kInFlight; ++i) traffic->Send();
            loaded = MainThreadMicrosPerFrame(engine, kFramesPerSide);
            if (client.inFlight() != kInFlight) state.SkipWithError("requests were lost");
            if (traffic->failed > 0) state.SkipWithError("requests failed");
            answered = traffic->answered;
        }
        state.counters["idle_us"] = idle;
        state.counters["loaded_us"] = loaded;
        state.counters["over_idle_us"] = loaded - idle;
        state.counters["answers_per_frame"] = static_cast<double>(answered) / kFramesPerSide;
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(100)->Arg(10)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
