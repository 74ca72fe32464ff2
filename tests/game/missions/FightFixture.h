#pragma once

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Subscription.h"
#include "game/combat/EnemyAIController.h"
#include "game/combat/VehicleAIController.h"
#include "game/missions/MissionRewindController.h"
#include "game/missions/ObjectMoverMissionController.h"
#include "game/presentation/MissionProgressSlider.h"
#include "tests/game/squad/SquadFixture.h"
#include "tests/support/WireChannels.h"

namespace outpost::testing {

/// The commander's squad (hero first) against a fight mission with id 1 whose group is one
/// soldier (health 50, damage 20 a second) and one vehicle (health 30, damage 10 a second),
/// both on the squad's health channel, the soldier with a progress bar; records every hit, exit
/// and respawn request.
struct FightFixture : SquadFixture {
    ObjectMoverMissionController* mission = nullptr;
    EnemyAIController* soldier = nullptr;
    VehicleAIController* vehicle = nullptr;
    engine::GameObject* soldierFlash = nullptr;
    engine::GameObject* vehicleFlash = nullptr;
    engine::GameObject* missionTarget = nullptr;
    engine::GameObject* post = nullptr;
    MissionProgressSlider* soldierBar = nullptr;
    int rewinds = 0;
    int completed = 0;
    std::vector<std::pair<engine::GameObject*, int>> hits;
    std::vector<int> exits;
    std::vector<bool> respawns;
    std::vector<engine::Subscription> subscriptions;

    /// With `guardPost`, the enemies aim at a post of their own instead of at the player.
    explicit FightFixture(bool guardPost = false) {
        world.Build([&] {
            auto& object = engine::GameObject::Create("Fight");
            mission = &object.AddComponent<ObjectMoverMissionController>();
            WireChannels(*mission);
            mission->CharacterHealthDecreaseEvent = &health;
            mission->missionID = 1;
            auto& zone = engine::GameObject::Create("Zone", &object);
            zone.AddComponent<MissionRewindController>().actionToExecute.Add([this] { rewinds += 1; });
            mission->missionZoneObject = &zone;
            missionTarget = &engine::GameObject::Create("Target", &object);
            mission->missionTarget = missionTarget;
            soldier = &Enemy<EnemyAIController>(object, {4, 0, 8}, 50, 20, soldierFlash);
            vehicle = &Enemy<VehicleAIController>(object, {-4, 0, 8}, 30, 10, vehicleFlash);
            mission->killableEnemies = {soldier, vehicle};
            soldierBar = &engine::GameObject::Create("Bar", &soldier->gameObject()).AddComponent<MissionProgressSlider>();
            if (guardPost) {
                post = &engine::GameObject::Create("Post");
                mission->enemyTarget = post;
            }
        });
        subscriptions.push_back(health.Subscribe([this](engine::Handle<engine::GameObject> who, int amount) {
            hits.emplace_back(who.get(), amount);
        }));
        subscriptions.push_back(game.Channel<IntEvent>("MissionExitedEvent").Subscribe([this](int id) { exits.push_back(id); }));
        subscriptions.push_back(game.Channel<IntEvent>("MissionIDCompletedEvent").Subscribe([this](int) { completed += 1; }));
        subscriptions.push_back(game.Channel<BoolEvent>("RespawnEvent").Subscribe([this](bool v) { respawns.push_back(v); }));
        world.StepFrame();  // the hero joins
        game.Channel<IntEvent>("EnableMissionEvent").Raise(1);
    }

    void Enter() { mission->MissionEntered(); }
    void StartWork() { game.Channel<IntEvent>("MissionIDStartedEvent").Raise(1); }
    void StopWork() { game.Channel<IntEvent>("MissionIDStoppedEvent").Raise(1); }
    /// Hits taken by `who` so far.
    int HitsOn(const engine::GameObject& who) const {
        int n = 0;
        for (auto& [target, amount] : hits) n += target == &who;
        return n;
    }
    int HitsOnEnemies() const { return HitsOn(soldier->gameObject()) + HitsOn(vehicle->gameObject()); }
    /// The squad's summed damage a second (the hero's grows with the rank).
    int SquadDamage() const {
        int sum = 0;
        for (auto& troop : mover->followingPlayers) sum += troop->DamagePerSecond();
        return sum;
    }
    /// Makes every troop of the squad hard to kill, so that a long fight keeps its squad.
    void Toughen() {
        for (auto& troop : mover->followingPlayers) troop->maxHealth = troop->CurrentHealth = 1000000;
    }

private:
    template <class E>
    E& Enemy(engine::GameObject& parent, engine::Vector3 at, int maxHealth, int damage, engine::GameObject*& flash) {
        auto& root = engine::GameObject::Create("Enemy", &parent);
        root.transform().SetPosition(at);
        auto& enemy = root.AddComponent<E>();
        enemy.maxHealth = maxHealth;
        enemy.damagePerSecond = damage;
        enemy.characterModel = &engine::GameObject::Create("Model", &root);
        flash = &engine::GameObject::Create("Flash", &root);
        enemy.objectToEnable = flash;
        enemy.CharacterHealthDecreasedEvent = &health;
        enemy.CharacterKilledEvent = &killed;
        return enemy;
    }
};

}  // namespace outpost::testing
