#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/combat/IKillable.h"

namespace outpost {

class MissionController;

/// What missions ask of the killables they fight, whatever kind each one is: soldiers and
/// vehicles carry health and damage figures and an attack show, other killables carry none.
/// A destroyed member counts as dead.
class EnemyGroup {
public:
    using List = std::vector<engine::Handle<IKillable>>;

    static bool Alive(const engine::Handle<IKillable>& enemy) { return enemy && !enemy->IsDead; }
    /// The `maxHealth` of the soldier and vehicle on the enemy's object; 0 for other killables.
    static int MaxHealth(const IKillable& enemy);
    /// The `damagePerSecond` of the soldier and vehicle on the enemy's object; 0 for others.
    static int DamagePerSecond(const IKillable& enemy);
    /// Starts the attack show of a soldier and, when asked, of a vehicle.
    static void StartAttacking(IKillable& enemy, bool vehicles);
    /// Points the progress bars in the enemy's hierarchy at `mission`; false when it has none.
    static bool FollowMission(IKillable& enemy, MissionController& mission);
    /// Makes `target` the target of every member.
    static void Aim(const List& enemies, const engine::Handle<engine::GameObject>& target);
};

}  // namespace outpost
