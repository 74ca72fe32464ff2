#pragma once

#include <functional>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

class GameObject;

/// A template object: a named builder that fills a fresh root object. Instances are equal
/// copies of what the builder makes.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    /// Where the builder places the root (relative to its parent), for code that places copies
    /// by the template's own stored position.
    Vector3 position{};
};

/// Builds a copy of `prefab` (named like it) at the origin of `parent`, unturned relative to it, or
/// at the world origin without a parent. Its components wake after the builder returned.
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
/// As above, placed at a world position and rotation before the builder runs.
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);

}  // namespace engine
