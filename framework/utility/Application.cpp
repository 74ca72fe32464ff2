#include "framework/utility/Application.h"

#include <atomic>
#include <string>
#include <utility>

#include "engine/Application.h"

namespace Talvik {
namespace {

struct Values {
    std::string dataPath;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string streamingAssetsPath;
    bool isBatchMode = false;

    bool operator==(const Values&) const = default;
};

// Workers hold references into a snapshot, so a snapshot is never changed or freed once
// published. The chain to older ones keeps them reachable for the leak checker.
struct Snapshot {
    Values values;
    const Snapshot* previous = nullptr;
};

std::atomic<const Snapshot*> current{nullptr};

const Values& Cached() {
    static const Values none;
    const Snapshot* snapshot = current.load(std::memory_order_acquire);
    return snapshot ? snapshot->values : none;
}

}  // namespace

void Application::CacheRuntimeValues() {
    Values fresh{engine::Application::dataPath(), engine::Application::persistentDataPath(),
                 engine::Application::temporaryCachePath(), engine::Application::streamingAssetsPath(),
                 engine::Application::isBatchMode()};
    const Snapshot* previous = current.load(std::memory_order_acquire);
    // Every framework start calls this; the engine's paths do not change while the app runs.
    if (previous && previous->values == fresh) return;
    current.store(new Snapshot{std::move(fresh), previous}, std::memory_order_release);
}

const std::string& Application::DataPath() { return Cached().dataPath; }
const std::string& Application::PersistentDataPath() { return Cached().persistentDataPath; }
const std::string& Application::TemporaryCachePath() { return Cached().temporaryCachePath; }
const std::string& Application::StreamingAssetsPath() { return Cached().streamingAssetsPath; }
bool Application::IsBatchMode() { return Cached().isBatchMode; }

}  // namespace Talvik
