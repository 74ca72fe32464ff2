#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/plugins/PrivacyPopupPolicy.h"

struct SDL_Window;

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace platform {
class IPrivacyPopupPresenter;
}

namespace render {
class Renderer;
}

namespace outpost {

class GameSession;

/// Runs the game (a `GameSession`) in a window on the real clock until Escape or the window is
/// closed; or, with a screenshot file, runs a number of seconds of game time at 60 frames per
/// second, writes the last frame as PNG and ends.
class WindowRunner {
public:
    struct Options {
        /// 0: until the player quits. With a screenshot: the game time before it is taken.
        double seconds = 0;
        std::filesystem::path screenshot;
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        bool autowork = false;
        /// Starts with the developer overlay shown (in screenshots too).
        bool showOverlay = false;
        std::uint32_t seed = 1;
        /// Shows each frame at the display's refresh instead of as soon as it is drawn. A
        /// screenshot never waits for the display.
        bool vsync = true;
        int width = 1280;
        int height = 720;
        /// Scenes made in code besides the documents under the assets folder, and the scene the
        /// game starts in (the loader, which goes on to the level, when not given).
        std::function<void(engine::SceneManager&)> registerScenes;
        std::optional<std::string> firstScene;
        /// Called after each frame shown in the window, with its number from 0 (drives tests and
        /// scripted runs); with a screenshot, after each frame of game time before the last.
        std::function<void(std::uint64_t frame)> afterFrame;
        /// How the privacy popup is answered; without a policy it is a dialog in the window.
        std::optional<platform::PrivacyPopupPolicy> privacyPopup;
    };

    explicit WindowRunner(Options options) : options_(std::move(options)) {}
    /// Returns the process exit code (`ExitCode`); what the player must know goes to `err`.
    int Run(std::ostream& err);

private:
    int Loop(GameSession& game, SDL_Window* window, void* glContext, std::ostream& err);
    /// After the frames a scene takes to come: shows why it did not, and the run fails.
    static bool CheckSceneArrived(GameSession& game);
    int WriteScreenshot(render::Renderer& renderer, std::ostream& err) const;
    std::unique_ptr<platform::IPrivacyPopupPresenter> PrivacyPopupPresenter() const;

    Options options_;
};

}  // namespace outpost
