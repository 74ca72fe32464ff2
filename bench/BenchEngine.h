#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"

/// An engine on the manual clock with a quiet log and a scratch data folder on disk, removed
/// afterwards. The folder is the process's own: benchmarks run side by side must not share it.
struct BenchEngine {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;

    explicit BenchEngine(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("outpost-bench-" + name + "-" + std::to_string(static_cast<long>(getpid())))) {
        engine::Debug::SetConsoleEnabled(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::Configure({OUTPOST_SOURCE_DIR "/assets", dir, dir / "cache"}, true);
        engine::EngineOptions options;
        options.clock = std::make_unique<engine::ManualClock>(0.0);
        options.preferencesFile = dir / "preferences.sqlite3";
        engine = std::make_unique<engine::Engine>(std::move(options));
    }
    ~BenchEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;
};
