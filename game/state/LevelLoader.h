#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/Subscription.h"

namespace outpost {

/// The loader scene's start-up: game analytics, the launch event, the last level, the SDK.
class LevelLoader : public engine::Component {
public:
    static constexpr const char* kDefaultLevel = "Level 1";
    static constexpr const char* kLoaderScene = "Loader";

    /// Whether `name` is a scene the player can be in: a registered scene other than the loader.
    static bool IsLevelScene(const engine::SceneManager& scenes, std::string_view name);

    bool gameInitialized = false;
    std::string currentLevelName;

    void Start() override;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnDestroy() override;

private:
    engine::Subscription sceneLoaded_;
};

}  // namespace outpost
