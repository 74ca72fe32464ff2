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

class DocumentLibrary;
class Engine;

enum class LoadSceneMode { Single, Additive };

/// Scenes by name, loaded at the end of the frame: scene documents of the assets folder
/// (`scenes/<name>.json`), and scenes registered with a builder in code, which take precedence.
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
    /// A scene document with an error is refused whole: the error is logged with its file and
    /// JSON pointer, and the active scene keeps running.
    void LoadScene(std::string name);
    /// The scene and template documents, of `Application::dataPath()` unless set.
    DocumentLibrary& documents();
    void SetDocuments(std::unique_ptr<DocumentLibrary> documents);
    Scene& GetActiveScene() { return *active_; }
    /// The scene of objects that survive loads.
    Scene& persistentScene() { return *persistent_; }
    /// Raised after a scene was built and its objects woke.
    EventChannel<Scene&, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    /// Loaded scenes, the persistent one first.
    std::vector<Scene*> loadedScenes() const;

    /// The active scene as a load unloads it, then the persistent one the same way: at once
    /// between frames, in the frame's destruction pass when asked during a frame.
    void UnloadAll();

private:
    friend class Engine;

    /// Runs the pending loads; the engine calls it last in the frame.
    void ProcessPendingLoad();
    void UnloadActive();
    /// Replaces the active scene with the document's, or logs why it cannot.
    void LoadDocument(const std::string& name);
    DocumentLibrary& Documents() const;

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::deque<std::string> pending_;
    mutable std::unique_ptr<DocumentLibrary> documents_;
    EventChannel<Scene&, LoadSceneMode> sceneLoaded_{"sceneLoaded"};
};

}  // namespace engine
