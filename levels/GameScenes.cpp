/*
 * Registers the loader scene and one scene per readable level file, each with a callback that
 * creates the scene's objects when it is loaded.
 */
#include "levels/GameScenes.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/state/LevelLoader.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelFile.h"

namespace outpost {

void GameScenes::Register(engine::SceneManager& scenes) {
    scenes.RegisterScene("Loader", [](engine::Scene&) {
        engine::GameObject::Create("LevelLoader").AddComponent<LevelLoader>();
    });
    const std::filesystem::path folder = std::filesystem::path(engine::Application::dataPath()) / "levels";
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an empty loop instead of an exception,
    // and the error is logged below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        auto level = LevelFile::Load(entry.path());
        if (!level) continue;
        // The path is copied into the callback because entry is gone by then; the scene name stays
        // the one read here even if the file later changes.
        scenes.RegisterScene(level->scene, [file = entry.path()](engine::Scene&) {
            // Read again at load time so an edited file takes effect on the next load.
            if (auto fresh = LevelFile::Load(file)) LevelBuilder(*fresh, engine::Engine::Current()->assets()).Build();
        });
    }
    if (ec) engine::Debug::LogError("No level folder at " + folder.string() + ": " + ec.message());
}

}  // namespace outpost
