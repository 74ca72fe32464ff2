#include "engine/Prefab.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) {
    return Instantiate(prefab, parent ? parent->transform().position() : Vector3{}, Quaternion::identity(), parent);
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent) {
    Engine::ConstructionScope scope(*Engine::Current());
    GameObject& root = GameObject::Create(prefab.name, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    if (prefab.build) prefab.build(root);
    return root;
}

}  // namespace engine
