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
};

/// Builds a copy of `prefab` (named like it) under `parent` or at the scene root. Its components
/// wake after the builder returned.
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);

}  // namespace engine
