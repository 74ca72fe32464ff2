#pragma once

#include <string>

namespace Talvik {

/// The engine's application paths and batch flag, copied once on the main thread so that
/// worker threads can read them without calling the engine.
class Application {
public:
    static constexpr bool ApplicationIsPlaying = true;
    static constexpr bool IsDevelopmentBuild = false;

    /// Main thread, at start-up, before any worker reads the values. A value once cached is never
    /// changed: the same values again do nothing, and new ones are kept beside the old, so text
    /// already handed out stays as it was.
    static void CacheRuntimeValues();

    static const std::string& DataPath();
    static const std::string& PersistentDataPath();
    static const std::string& TemporaryCachePath();
    static const std::string& StreamingAssetsPath();
    static bool IsBatchMode();
};

}  // namespace Talvik
