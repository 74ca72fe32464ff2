#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Where the running program keeps its files. Set once at start-up by the app or the test world.
class Application {
public:
    struct Paths {
        std::filesystem::path assets;          ///< shipped data (dataPath, streamingAssetsPath)
        std::filesystem::path persistentData;  ///< survives restarts: preferences, caches
        std::filesystem::path temporaryCache;  ///< may be wiped between runs
    };

    static void Configure(Paths paths, bool batchMode);

    static std::string dataPath();
    static std::string streamingAssetsPath();
    static std::string persistentDataPath();
    static std::string temporaryCachePath();
    /// The folder of text resources (`Resources::LoadText`).
    static std::filesystem::path resourcesPath();
    static bool isBatchMode();
    static bool isPlaying() { return true; }

    static std::string identifier();
    static std::string version();
    static void SetIdentity(std::string identifier, std::string version);
};

}  // namespace engine
