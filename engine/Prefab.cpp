#include "engine/Prefab.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {
template <class Place>
GameObject& Build(const Prefab& prefab, GameObject* parent, Place&& place) {
    Engine::ConstructionScope scope(*Engine::Current());
    GameObject& root = GameObject::Create(prefab.name, parent);
    place(root.transform());
    if (prefab.build) prefab.build(root);
    return root;
}
}  // namespace

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) {
    // A fresh object already sits at its parent's origin, unturned relative to it.
    return Build(prefab, parent, [](Transform&) {});
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent) {
    return Build(prefab, parent, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

}  // namespace engine
