#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::unique_ptr<GameObject> Scene::Take(const GameObject& root) {
    auto it = std::ranges::find_if(roots_, [&root](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) { roots_.push_back(std::move(root)); }

}  // namespace engine
