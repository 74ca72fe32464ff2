#pragma once

#include <cstddef>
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
    /// In the order they became roots. A root taken away while this is held shows as a null slot.
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const {
        CloseHoles();
        return roots_;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject& object);

    /// Constant time: leaves a hole that the next look at the roots closes, so destroying many
    /// roots in one frame stays linear.
    std::unique_ptr<GameObject> Take(const GameObject& root);
    void Adopt(std::unique_ptr<GameObject> root);
    void CloseHoles() const;

    static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);

    std::string name_;
    // Holes are an internal state; whoever reads the roots sees them closed.
    mutable std::vector<std::unique_ptr<GameObject>> roots_;
    mutable std::size_t firstHole_ = kNoHole;
};

}  // namespace engine
