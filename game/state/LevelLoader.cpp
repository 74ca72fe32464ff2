#include "game/state/LevelLoader.h"

#include "engine/Debug.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/state/DesignEvents.h"
#include "sdk/host/NymSDK.h"

namespace outpost {

using engine::Preferences;

namespace {
const auto registration = engine::RegisterComponent<LevelLoader>("outpost::LevelLoader");
}  // namespace

void LevelLoader::Start() {
    if (gameInitialized) return;
    // The loader that started this launch lives on; a loader scene loaded again must not
    // report a second launch or reload the level.
    for (auto* loader : engine::FindObjectsOfType<LevelLoader>()) {
        if (loader != this && loader->gameInitialized) return;
    }
    DesignEvents::Initialize();
    gameInitialized = true;
    engine::DontDestroyOnLoad(gameObject());

    currentLevelName = Preferences::GetString("CurrentLevel", kDefaultLevel);
    if (Preferences::HasKey("LevelNumber")) {
        DesignEvents::Send("AppLaunch");
    } else {
        DesignEvents::Send("FirstAppLaunch");
        Preferences::Batch batch("the first launch");
        Preferences::SetString("CurrentLevel", kDefaultLevel);
        // Marks the installation as launched, so the next launch reports "AppLaunch".
        Preferences::SetInt("LevelNumber", 1);
    }

    auto& scenes = engine::SceneManager::Current();
    if (!IsLevelScene(scenes, currentLevelName)) {
        // A level name from an older version, or the loader itself, must not leave the player
        // stuck in the loader.
        engine::Debug::LogWarning("LevelLoader: the saved level \"" + currentLevelName + "\" is not a level, loading \"" +
                                  kDefaultLevel + "\"");
        currentLevelName = kDefaultLevel;
    }
    sceneLoaded_ = scenes.sceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    scenes.LoadScene(currentLevelName);
}

bool LevelLoader::IsLevelScene(const engine::SceneManager& scenes, std::string_view name) {
    return name != kLoaderScene && scenes.HasScene(name);
}

void LevelLoader::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.name() == kLoaderScene) return;
    Nym::NymSDK::StartNymSDK();
    Preferences::SetString("CurrentLevel", scene.name());
    engine::Debug::Log("loaded: " + scene.name());
}

void LevelLoader::OnDestroy() { sceneLoaded_.Reset(); }

}  // namespace outpost
