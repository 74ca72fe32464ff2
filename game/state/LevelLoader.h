#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/Subscription.h"

namespace outpost {

/// The loader scene's start-up: game analytics, the launch event, the last level, the SDK.
class LevelLoader : public engine::Component {
public:
    static constexpr const char* kDefaultLevel = "Level 1";

    bool gameInitialized = false;
    std::string currentLevelName;

    void Start() override;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnDestroy() override;

private:
    engine::Subscription sceneLoaded_;
};

}  // namespace outpost
