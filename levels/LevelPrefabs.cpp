/*
 * Holds the table of prefabs that can be looked up by name, each with a function that fills in a
 * root object. Find returns a pointer into static storage, so callers don't own it.
 */
#include "levels/LevelPrefabs.h"

#include <array>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/rendering/MeshRenderer.h"

namespace outpost {
namespace {
// The worker-unit pickup a mission throws toward the commander.
const engine::Prefab rewardPickup{"RewardPickup", [](engine::GameObject& root) {
    // Looked up when the function runs, so an engine must be current by then.
    engine::Material& gold = engine::Engine::Current()->assets().Get<engine::Material>("Reward pickup");
    auto& coin = engine::GameObject::Create("Coin", &root);
    coin.transform().SetLocalPosition({0, 0.5f, 0});
    coin.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto& renderer = coin.AddComponent<engine::MeshRenderer>();
    renderer.primitive = engine::PrimitiveType::Sphere;
    renderer.SetSharedMaterial(&gold);
}};

// A new prefab must be listed here, with the array size raised, before Find can return it.
const std::array<const engine::Prefab*, 1> all{&rewardPickup};
}  // namespace

const engine::Prefab* LevelPrefabs::Find(std::string_view name) {
    for (const auto* prefab : all) {
        if (prefab->name == name) return prefab;
    }
    return nullptr;
}

}  // namespace outpost
