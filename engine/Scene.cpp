/*
 * Keeps a scene's roots in a vector where each root knows its slot, so taking one out needs no
 * search and leaves a null hole for a later pass to close.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::unique_ptr<GameObject> Scene::Take(const GameObject& root) {
    std::size_t slot = root.rootSlot_;
    if (slot >= roots_.size() || roots_[slot].get() != &root) return nullptr;
    firstHole_ = std::min(firstHole_, slot);
    return std::move(roots_[slot]);
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    root->rootSlot_ = static_cast<std::uint32_t>(roots_.size());
    roots_.push_back(std::move(root));
}

void Scene::CloseHoles() const {
    if (firstHole_ == kNoHole) return;
    std::size_t out = firstHole_;
    // Order is kept: with slots 1 and 3 of five empty, slot 2 moves to 1 and 4 to 2, leaving
    // three.
    for (std::size_t i = firstHole_; i < roots_.size(); ++i) {
        if (!roots_[i]) continue;
        roots_[i]->rootSlot_ = static_cast<std::uint32_t>(out);
        roots_[out++] = std::move(roots_[i]);
    }
    roots_.resize(out);
    firstHole_ = kNoHole;
}

}  // namespace engine
