#pragma once

namespace engine {
class SceneManager;
}

namespace outpost {

/// Registers the game's scenes: "Loader" and every level file under the assets' levels folder.
class GameScenes {
public:
    static void Register(engine::SceneManager& scenes);
};

}  // namespace outpost
