/*
 * Lets missions treat soldiers, vehicles and other killables alike by looking up the AI components
 * on the enemy's object. It holds no state: the caller owns the list.
 */
#include "game/missions/EnemyGroup.h"

#include "game/combat/EnemyAIController.h"
#include "game/combat/VehicleAIController.h"
#include "game/missions/MissionController.h"
#include "game/presentation/MissionProgressSlider.h"

namespace outpost {

// A soldier and a vehicle on one object both count, as they would both fight.
int EnemyGroup::MaxHealth(const IKillable& enemy) {
    const engine::GameObject& object = enemy.gameObject();
    int sum = 0;
    if (auto* soldier = object.GetComponent<EnemyAIController>()) sum += soldier->MaxHealth();
    if (auto* vehicle = object.GetComponent<VehicleAIController>()) sum += vehicle->MaxHealth();
    return sum;
}

// Adds up like MaxHealth: a soldier with 5 and a vehicle with 20 on one object give 25.
int EnemyGroup::DamagePerSecond(const IKillable& enemy) {
    const engine::GameObject& object = enemy.gameObject();
    int sum = 0;
    if (auto* soldier = object.GetComponent<EnemyAIController>()) sum += soldier->DamagePerSecond();
    if (auto* vehicle = object.GetComponent<VehicleAIController>()) sum += vehicle->DamagePerSecond();
    return sum;
}

// With vehicles false a vehicle's show is left alone; DiscreteMissionController passes false and
// ObjectMoverMissionController true.
void EnemyGroup::StartAttacking(IKillable& enemy, bool vehicles) {
    const engine::GameObject& object = enemy.gameObject();
    if (auto* soldier = object.GetComponent<EnemyAIController>()) soldier->StartAttacking();
    if (!vehicles) return;
    if (auto* vehicle = object.GetComponent<VehicleAIController>()) vehicle->StartAttacking();
}

bool EnemyGroup::FollowMission(IKillable& enemy, MissionController& mission) {
    auto bars = enemy.gameObject().GetComponentsInChildren<MissionProgressSlider>(true);
    // Overwrites the earlier mission, so if two missions list the same enemy, the last call
    // decides what its bars follow.
    for (auto* bar : bars) bar->mission = &mission;
    return !bars.empty();
}

// Empty handles are skipped, but target is assigned as given, even when it is empty itself.
void EnemyGroup::Aim(const List& enemies, const engine::Handle<engine::GameObject>& target) {
    for (const auto& enemy : enemies)
        if (enemy) enemy->Target = target;
}

}  // namespace outpost
