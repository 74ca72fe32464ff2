#include "framework/utility/Application.h"

#include "engine/Application.h"

namespace Talvik {
namespace {

struct Cached {
    std::string dataPath;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string streamingAssetsPath;
    bool isBatchMode = false;
};

Cached& cached() {
    static Cached values;
    return values;
}

}  // namespace

void Application::CacheRuntimeValues() {
    Cached& c = cached();
    c.dataPath = engine::Application::dataPath();
    c.persistentDataPath = engine::Application::persistentDataPath();
    c.temporaryCachePath = engine::Application::temporaryCachePath();
    c.streamingAssetsPath = engine::Application::streamingAssetsPath();
    c.isBatchMode = engine::Application::isBatchMode();
}

const std::string& Application::DataPath() { return cached().dataPath; }
const std::string& Application::PersistentDataPath() { return cached().persistentDataPath; }
const std::string& Application::TemporaryCachePath() { return cached().temporaryCachePath; }
const std::string& Application::StreamingAssetsPath() { return cached().streamingAssetsPath; }
bool Application::IsBatchMode() { return cached().isBatchMode; }

}  // namespace Talvik
