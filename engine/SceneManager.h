#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EventChannel.h"
#include "engine/Scene.h"

namespace engine {

class Engine;

enum class LoadSceneMode { Single, Additive };

/// Scenes registered by name with a builder, loaded by name at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    static SceneManager& Current();

    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces the active scene at the end of this frame (or of the next one, between frames).
    /// Loads asked for while one runs (by a builder, a hook or a scene-loaded listener) follow it in
    /// the same frame, in the order asked. Unloading destroys the roots newest first; each root's
    /// hierarchy gets OnDisable, parents before children, before any of it gets OnDestroy.
    void LoadScene(std::string name);
    Scene& GetActiveScene() { return *active_; }
    /// The scene of objects that survive loads.
    Scene& persistentScene() { return *persistent_; }
    /// Raised after a scene was built and its objects woke.
    EventChannel<Scene&, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    /// Loaded scenes, the persistent one first.
    std::vector<Scene*> loadedScenes() const;

    /// Runs the pending loads; the engine calls it last in the frame.
    void ProcessPendingLoad();
    /// The active scene as a load unloads it, then the persistent one the same way.
    void UnloadAll();

private:
    void UnloadActive();

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::deque<std::string> pending_;
    EventChannel<Scene&, LoadSceneMode> sceneLoaded_{"sceneLoaded"};
};

}  // namespace engine
