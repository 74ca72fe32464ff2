#pragma once

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "game/combat/IKillable.h"
#include "game/squad/PlayerAIType.h"
#include "game/state/GameEvents.h"

namespace engine {
class Animator;
class PathfindingAgent;
}  // namespace engine

namespace outpost {

/// A troop: walks after its formation slot with its path-finding agent, stands and fires while it
/// belongs to a mission, takes damage and healing from the shared health channel, dies into a
/// ragdoll, and joins or leaves the commander's squad by announcing itself on the squad channels.
class PlayerAIController : public IKillable {
public:
    engine::Handle<engine::PathfindingAgent> ai;  ///< fetched whenever the component is enabled
    int CurrentHealth = 0;
    SceneObjectEvent* FollowerAddedEvent = nullptr;
    SceneObjectEvent* FollowerRemovedEvent = nullptr;
    SceneObjectIntEvent* CharacterHealthDecreasedEvent = nullptr;
    SceneObjectEvent* CharacterKilledEvent = nullptr;
    StringEvent* PlayerRankUpdatedEvent = nullptr;
    PlayerAIType unitType = PlayerAIType::Rifleman;
    std::string missionActionAnimation;  ///< animator flag of the mission pose; empty for none
    engine::Handle<engine::GameObject> shooterObject;
    float missionRepeatFrequency = 1;
    bool inMission = false;
    engine::Handle<engine::Animator> animator;
    bool isVehicle = false;
    engine::Handle<engine::GameObject> healthUI;
    int maxHealth = 0;
    int damagePerSecond = 0;
    engine::Handle<engine::GameObject> troopRagdoll;
    engine::Handle<engine::GameObject> troopAI;
    float aiSpeed = 0;  ///< the agent's configured top speed, captured when enabled
    float minimumDistance = 3;
    bool ShouldNotBeAddedToParty = false;

    int MaxHealth() const { return maxHealth; }
    int DamagePerSecond() const { return damagePerSecond; }

    void KillEnemy() override;
    void RespawnEnemy() override;

    // Virtual operations, in slot order.
    void Awake() override;
    virtual void PlayerRankUpdatedEventCallback(const std::string& item);
    /// Scales health and damage by the rank table up to the saved rank. Always from the values the
    /// troop was made with, so repeated updates give what a fresh troop at that rank would have.
    virtual void UpdatePlayerRank();
    virtual void CharacterKilledEventCallback(engine::Handle<engine::GameObject> item);
    virtual void CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> first, int second);
    void OnEnable() override;
    virtual void StartFollowing();
    virtual void StopFollowing();
    virtual engine::Routine FollowTarget();
    virtual engine::Routine StartAttacking();
    virtual void JoinParty();
    virtual void LeaveParty(bool shouldDissapear);
    void Update() override;
    void OnDestroy() override;

protected:
    void SetAnimatorFlag(const std::string& name, bool value) const;
    void SetMissionAimEnabled(bool enabled) const;
    void SetShooterActive(bool active) const;
    /// Shows this troop at full health out of `maxHealth` on the bar inside `healthUI`.
    void ResetHealthBar();

    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription searchPathHandler_;

private:
    int templateMaxHealth_ = 0;
    int templateDamagePerSecond_ = 0;
};

}  // namespace outpost
