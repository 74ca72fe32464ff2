#pragma once

#include <vector>

#include "game/combat/IKillable.h"
#include "game/missions/EnemyGroup.h"
#include "game/missions/MissionController.h"

namespace outpost {

class CharacterTargetMover;
class PlayerAIController;

/// A squad fight against a fixed group of enemies. Every 0.1 s the living enemies hit one troop
/// with their summed damage and, while the commander works, the squad hits one enemy back with
/// its own. Completes when every enemy is dead; a wiped-out squad cancels it and sends the
/// player back to respawn. The final value is the group's total health.
class ObjectMoverMissionController : public MissionController {
public:
    // Set in the scene.
    SceneObjectIntEvent* CharacterHealthDecreaseEvent = nullptr;
    engine::Handle<engine::GameObject> missionTarget;  ///< sent with the entered event
    engine::Handle<engine::GameObject> enemyTarget;    ///< optional; the player when unset
    EnemyGroup::List killableEnemies;

    int currentDPS = 0;
    bool missionAlreadyInProgress = false;
    bool shootingBack = false;  ///< while the commander works
    bool alreadyEntered = false;

    static constexpr double kTickSeconds = 0.1;
    /// Draws of a random troop or enemy before the last one drawn is taken whatever it is.
    static constexpr int kMaxDraws = 1000;

    /// The commander's live squad, taken at entry (the hero first); empty before any entry.
    const std::vector<engine::Handle<PlayerAIController>>& playerAIs() const;

    void Awake() override;
    void MissionIDStoppedEventCallback(int item) override;
    void MissionIDStartedEventCallback(int item) override;
    engine::Routine MissionInProgress() override;
    engine::Routine RestartMission() override;
    void MissionEntered() override;
    void MissionExited() override;
    void CancelMission();

    /// One side's strength: how many fighters live and their summed damage per second.
    struct Strength {
        int alive = 0;
        int damage = 0;
    };
    Strength SquadStrength() const;
    Strength EnemyStrength() const;

private:
    /// One exchange of fire; false once the fight is over (won or lost).
    bool FightTick();
    /// The troop the enemies hit, or null when the squad counts as wiped out.
    PlayerAIController* ChooseTroop(const Strength& squad) const;
    IKillable* ChooseEnemy() const;
    void LoseFight();
    void RaiseDamage(engine::GameObject& target, int amount) const;

    engine::Handle<CharacterTargetMover> squad_;
};

}  // namespace outpost
