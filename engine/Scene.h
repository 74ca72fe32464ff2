#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject& object);

    std::unique_ptr<GameObject> Take(const GameObject& root);
    void Adopt(std::unique_ptr<GameObject> root);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
