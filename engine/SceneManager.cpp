#include "engine/SceneManager.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Untitled")) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current()->scenes(); }

void SceneManager::RegisterScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::HasScene(std::string_view name) const { return builders_.contains(name); }

void SceneManager::LoadScene(std::string name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    pending_.push_back(std::move(name));
}

std::vector<Scene*> SceneManager::loadedScenes() const { return {persistent_.get(), active_.get()}; }

void SceneManager::ProcessPendingLoad() {
    while (!pending_.empty()) {
        std::string name = std::move(pending_.front());
        pending_.pop_front();
        UnloadActive();
        active_ = std::make_unique<Scene>(name);
        {
            Engine::ConstructionScope scope(engine_);
            builders_.at(name)(*active_);
        }
        sceneLoaded_.Raise(*active_, LoadSceneMode::Single);
    }
}

void SceneManager::UnloadActive() {
    // Newest first; roots the hooks create on the way are destroyed too.
    while (!active_->rootObjects().empty()) engine_.DestroyNow(*active_->rootObjects().back());
}

void SceneManager::UnloadAll() {
    UnloadActive();
    while (!persistent_->rootObjects().empty()) engine_.DestroyNow(*persistent_->rootObjects().back());
}

}  // namespace engine
