#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerMessages.h"

namespace engine {
class DataDirectory;
class Engine;
class SceneManager;
}  // namespace engine

namespace platform {
class IPrivacyPopupPresenter;
class LocalePlugin;
class PrivacyPopupPlugin;
class RemoteConfigPlugin;
}  // namespace platform

namespace Nym {
class DesignEventQueue;
}

namespace outpost {

class PublisherConnection;

/// One run of the game, the same for every runner: the claim of the data directory, start-up
/// (application paths, engine and saved game, plug-ins, framework, first scene) and the shut-down
/// that saves. A runner calls `Start`, drives frames on `engine()`, then `End`; one that must
/// open something before the game starts (a window) calls `Claim` first. What the player must
/// know goes to the `err` stream given, as do the run's warnings and errors while it lives.
class GameSession {
public:
    /// The frame that lets the framework's objects go at quit, and the frame of manual-clock runs.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    /// The loader hands over to the level at the end of its first frame; a scene missing by the
    /// end of the second never comes.
    static constexpr std::uint64_t kSceneLoadFrames = 2;

    struct Options {
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        std::uint32_t seed = 1;
        /// No window: the application says it runs in batch mode.
        bool batchMode = false;
        /// Game time moves only by the frames the runner ticks, whatever the machine's speed.
        bool frameClock = false;
        bool autowork = false;
        /// Shows the privacy popup when the game asks for consent; must be set.
        std::unique_ptr<platform::IPrivacyPopupPresenter> privacyPopup;
        /// Scenes made in code besides the documents under the assets folder.
        std::function<void(engine::SceneManager&)> registerScenes;
        /// The scene to start in, refused when unknown; the game's loader when not given.
        std::optional<std::string> firstScene;
    };

    GameSession(Options options, std::ostream& err);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Claims the data directory for this run (`Start` does when not done before). On refusal
    /// says why and returns the exit code: `kExitDataInUse` when another game holds it.
    std::optional<int> Claim();
    /// Starts the game and loads the first scene; nothing is ticked yet. When it cannot start,
    /// says why and returns the exit code; `End` is then not called.
    std::optional<int> Start();
    /// Quits the framework, runs one more frame to let its objects go and saves to disk. Returns
    /// `code` (the runner's own outcome), or `kExitFailed` when changes could not be written.
    int End(int code);

    /// The running game, between a successful `Start` and the end of the session.
    engine::Engine& engine() { return *engine_; }
    /// Whether the scene the run is for has come: the loader's level (a scene other than the
    /// loader, with a saved game), or the first scene the runner named.
    bool SceneArrived() const;
    /// When it has not: says so on `err` with the reason logged, and returns the lines a window
    /// shows the player (what is wrong first, then the errors that say why).
    std::vector<std::string> ReportMissingScene();
    const platform::PrivacyPopupPlugin& privacyPopup() const { return *privacyPopupPlugin_; }

private:
    enum class Phase { New, Claimed, Started, Ended };

    const std::filesystem::path& dataDir() const;
    /// Points the services the game reaches statically at this run.
    void Configure(const std::filesystem::path& dataDir) const;
    /// The first scene, the plug-ins and the framework, once the saved game is open.
    std::optional<int> StartGame();

    Options options_;
    std::ostream& err_;
    Phase phase_ = Phase::New;
    // Dropped in reverse: the plug-ins, then the engine (closing the saved game), then the claim.
    PlayerMessages messages_;
    std::unique_ptr<engine::DataDirectory> directory_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<platform::PrivacyPopupPlugin> privacyPopupPlugin_;
    std::unique_ptr<platform::LocalePlugin> locale_;
    std::unique_ptr<PublisherConnection> publisher_;
    std::unique_ptr<platform::RemoteConfigPlugin> remoteConfig_;
    std::unique_ptr<Nym::DesignEventQueue> designEvents_;
};

}  // namespace outpost
