/*
 * Queues scene loads by name and later runs them one at a time, replacing the active scene while
 * the persistent one stays. A name with a builder goes to that builder, any other to the
 * documents, and both paths end by raising sceneLoaded. They differ in order: a document is staged
 * before the old scene is unloaded, so a DocumentError leaves that scene in place, while a builder
 * runs after the unload.
 */
#include "engine/SceneManager.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"

namespace engine {

// Both scenes exist from the start, so they can be dereferenced before any load.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Untitled")) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current()->scenes(); }

void SceneManager::RegisterScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::HasScene(std::string_view name) const {
    return builders_.contains(name) || Documents().HasScene(name);
}

DocumentLibrary& SceneManager::documents() { return Documents(); }

DocumentLibrary& SceneManager::Documents() const {
    // Made on first use, from the assets folder configured by then.
    if (!documents_) documents_ = std::make_unique<DocumentLibrary>(Application::dataPath());
    return *documents_;
}

// Passing null makes the next use create a library from the data path again.
void SceneManager::SetDocuments(std::unique_ptr<DocumentLibrary> documents) { documents_ = std::move(documents); }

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
        if (!builders_.contains(name)) {
            LoadDocument(name);
            continue;
        }
        UnloadActive();
        // This frees the old Scene object, so a pointer from loadedScenes() to the active scene
        // doesn't survive a load.
        active_ = std::make_unique<Scene>(name);
        {
            Engine::ConstructionScope scope(engine_);
            builders_.at(name)(*active_);
        }
        sceneLoaded_.Raise(*active_, LoadSceneMode::Single);
    }
}

void SceneManager::LoadDocument(const std::string& name) {
    StagedScene staged;
    try {
        staged = documents().Stage(name);
    } catch (const DocumentError& e) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + e.what());
        return;
    }
    UnloadActive();
    active_ = std::move(staged.scene);
    // Runs after active_ is set, so code it calls that asks for the active scene gets the new one.
    staged.Activate();
    sceneLoaded_.Raise(*active_, LoadSceneMode::Single);
}

// The list is read afresh each turn because a destroy can change it, and rootObjects() closes
// holes first, so back() is not null.
void SceneManager::UnloadActive() {
    // Newest first; roots the hooks create on the way are destroyed too.
    while (!active_->rootObjects().empty()) engine_.DestroyNow(*active_->rootObjects().back());
}

void SceneManager::UnloadAll() {
    if (engine_.inFrame()) {
        // A hook may still be walking these objects. Same order as below: active scene first,
        // newest root first.
        for (Scene* scene : {active_.get(), persistent_.get()}) {
            const auto& roots = scene->rootObjects();
            for (auto it = roots.rbegin(); it != roots.rend(); ++it) engine_.RequestDestroy(**it);
        }
        return;
    }
    UnloadActive();
    while (!persistent_->rootObjects().empty()) engine_.DestroyNow(*persistent_->rootObjects().back());
}

}  // namespace engine
