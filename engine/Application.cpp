/*
 * Keeps the program's paths, batch-mode flag and identity in one mutex-guarded record. The getters
 * go through `read`, which locks, picks a value and returns it as a copy, so no reference into the
 * record outlives the lock.
 */
#include "engine/Application.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    Application::Paths paths{OUTPOST_SOURCE_DIR "/assets", "outpost-data", "outpost-cache"};
    bool batchMode = false;
    std::string identifier = "com.outpost.game";
    std::string version = "1.0.0";
};

// Built on the first call, so other static initialisers can use it too.
State& state() {
    static State instance;
    return instance;
}

// `f` runs with the mutex held, and the mutex is not recursive: calling another getter from inside
// it would deadlock.
template <class F>
auto read(F f) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return f(s);
}

}  // namespace

void Application::Configure(Paths paths, bool batchMode) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.paths = std::move(paths);
    s.batchMode = batchMode;
}

std::string Application::dataPath() {
    return read([](State& s) { return s.paths.assets.string(); });
}
std::string Application::streamingAssetsPath() { return dataPath(); }
std::string Application::persistentDataPath() {
    return read([](State& s) { return s.paths.persistentData.string(); });
}
std::string Application::temporaryCachePath() {
    return read([](State& s) { return s.paths.temporaryCache.string(); });
}
std::filesystem::path Application::resourcesPath() {
    // With assets in "/app/assets" this gives "/app/assets/resources".
    return read([](State& s) { return s.paths.assets / "resources"; });
}
bool Application::isBatchMode() {
    return read([](State& s) { return s.batchMode; });
}
std::string Application::identifier() {
    return read([](State& s) { return s.identifier; });
}
std::string Application::version() {
    return read([](State& s) { return s.version; });
}
void Application::SetIdentity(std::string identifier, std::string version) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.identifier = std::move(identifier);
    s.version = std::move(version);
}

}  // namespace engine
