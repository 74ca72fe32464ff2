/*
 * Runs a mission as a fight between the player's squad and killableEnemies. Awake adds up the
 * enemies' health as the final value, MissionEntered finds the squad, and the first start event
 * launches a routine that calls FightTick at a fixed interval. Each tick sums both sides' strength
 * and sends damage through CharacterHealthDecreaseEvent, until FinishMission or LoseFight ends the
 * fight. Both ends pass through MissionExited, which clears the entry and work flags.
 */
#include "game/missions/ObjectMoverMissionController.h"

#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionRewindController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"

namespace outpost {
namespace {
using O = ObjectMoverMissionController;
const auto registration = engine::RegisterComponent<O>("outpost::ObjectMoverMissionController")
                              .Base<MissionController>()
                              .Field("CharacterHealthDecreaseEvent", &O::CharacterHealthDecreaseEvent)
                              .Field("missionTarget", &O::missionTarget)
                              .Field("enemyTarget", &O::enemyTarget)
                              .Field("killableEnemies", &O::killableEnemies)
                              .Method("CancelMission", &O::CancelMission);

bool Living(const engine::Handle<PlayerAIController>& troop) { return troop && !troop->IsDead; }
}  // namespace

// The static empty list keeps the returned reference valid when there is no squad.
const std::vector<engine::Handle<PlayerAIController>>& ObjectMoverMissionController::playerAIs() const {
    static const std::vector<engine::Handle<PlayerAIController>> none;
    CharacterTargetMover* mover = squad_.get();
    return mover ? mover->followingPlayers : none;
}

void ObjectMoverMissionController::Awake() {
    MissionController::Awake();
    // Discards the registered value, because the sum below replaces it: enemies with 100 and 150
    // health give 250.
    missionFinalValue = 0;
    for (const auto& enemy : killableEnemies) {
        if (!enemy) continue;
        if (enemyTarget) enemy->Target = enemyTarget;
        EnemyGroup::FollowMission(*enemy, *this);
        missionFinalValue += EnemyGroup::MaxHealth(*enemy);
    }
}

void ObjectMoverMissionController::MissionEntered() {
    // alreadyEntered blocks a second entry until an exit, so the attack show and the entered event
    // are not repeated.
    if (!missionEnabled || alreadyEntered) return;
    alreadyEntered = true;
    // Entry has to come before the first start. While squad_ is empty the squad counts as having
    // nobody alive, and a tick with living enemies ends in LoseFight.
    squad_ = Player ? Player->GetComponent<CharacterTargetMover>() : nullptr;
    if (!killableEnemies.empty() && !enemyTarget) {
        for (const auto& enemy : killableEnemies) {
            if (!enemy) continue;
            enemy->Target = Player;
            EnemyGroup::StartAttacking(*enemy, true);
        }
    }
    if (MissionEnteredIDEvent) MissionEnteredIDEvent->Raise(missionType, missionID, missionTarget);
}

void ObjectMoverMissionController::MissionIDStartedEventCallback(int item) {
    if (item != missionID || !missionEnabled || missionAlreadyInProgress) return;
    missionAlreadyInProgress = true;
    shootingBack = true;
    // Stopping work leaves the fight running: working again only makes the squad hit back, as
    // a second fight would double every side's damage.
    if (!IsRoutineRunning("MissionInProgress")) StartRoutine("MissionInProgress", MissionInProgress());
}

// Unlike the base, this does not stop the routine: the enemies go on hitting, and only the squad's
// answer ends.
void ObjectMoverMissionController::MissionIDStoppedEventCallback(int item) {
    if (item != missionID || !missionEnabled) return;
    missionAlreadyInProgress = false;
    shootingBack = false;
}

void ObjectMoverMissionController::MissionExited() {
    alreadyEntered = false;
    StopRoutine("MissionInProgress");
    // The fight is over, so the next start has to be able to begin another.
    missionAlreadyInProgress = false;
    shootingBack = false;
    MissionController::MissionExited();
}

// Leaves missionEnabled as it is, so an open mission can be entered again without waiting for a
// replay.
void ObjectMoverMissionController::CancelMission() {
    alreadyEntered = false;
    missionAlreadyInProgress = false;
    MissionIDStoppedEventCallback(missionID);
    MissionExited();
}

engine::Routine ObjectMoverMissionController::MissionInProgress() {
    do {
        // Waits before the tick, so starting work never deals damage at once.
        co_await engine::WaitSeconds{kTickSeconds};
    } while (FightTick());
}

ObjectMoverMissionController::Strength ObjectMoverMissionController::SquadStrength() const {
    // Fallen and destroyed troops add nothing: three living troops with 10 each give alive 3 and
    // damage 30.
    Strength squad;
    for (const auto& troop : playerAIs()) {
        if (!Living(troop)) continue;
        squad.alive += 1;
        squad.damage += troop->DamagePerSecond();
    }
    return squad;
}

ObjectMoverMissionController::Strength ObjectMoverMissionController::EnemyStrength() const {
    Strength enemies;
    for (const auto& enemy : killableEnemies) {
        if (!EnemyGroup::Alive(enemy)) continue;
        enemies.alive += 1;
        enemies.damage += EnemyGroup::DamagePerSecond(*enemy);
    }
    return enemies;
}

bool ObjectMoverMissionController::FightTick() {
    // Both strengths are taken before any damage is sent, so a troop felled by this tick's blow
    // still counts in the squad's answer.
    const Strength squad = SquadStrength();
    const Strength enemies = EnemyStrength();
    // Checked before the squad, so the mission is won even if the last troop has fallen too.
    if (enemies.alive == 0) {
        missionCompletion = missionFinalValue;
        FinishMission();
        return false;
    }
    PlayerAIController* troop = squad.alive == 0 ? nullptr : ChooseTroop(squad);
    if (!troop) {
        LoseFight();
        return false;
    }
    IKillable* enemy = ChooseEnemy();
    // One troop takes the blow of all living enemies together: three with 5 each send 15. The
    // squad's combined damage goes to a single enemy in the same way.
    RaiseDamage(troop->gameObject(), enemies.damage);
    if (shootingBack && enemy) RaiseDamage(enemy->gameObject(), squad.damage);
    return true;
}

PlayerAIController* ObjectMoverMissionController::ChooseTroop(const Strength& squad) const {
    const auto& troops = playerAIs();
    if (squad.alive == 1) {
        // The last one standing is taken to be the first; if that one has fallen, nobody is left.
        PlayerAIController* first = troops.empty() ? nullptr : troops.front().get();
        return first && !first->IsDead ? first : nullptr;
    }
    // The hero, first in the list, is spared while others still fight.
    const int count = static_cast<int>(troops.size());
    // At least two troops are alive here, so the list has an index 1. With four entries the draw
    // has to yield 1 to 3, as the result is used as an index.
    int drawn = 1;
    for (int i = 0; i < kMaxDraws; ++i) {
        drawn = engine::Random::Range(1, count);
        if (Living(troops[static_cast<std::size_t>(drawn)])) break;
    }
    return troops[static_cast<std::size_t>(drawn)].get();
}

IKillable* ObjectMoverMissionController::ChooseEnemy() const {
    // Only called with an enemy alive; the cap keeps a group that dies mid-tick from spinning.
    const int count = static_cast<int>(killableEnemies.size());
    // FightTick has found a living enemy, so the list is not empty. If every draw misses, the last
    // one drawn is returned and FightTick tests it for null.
    int drawn = 0;
    for (int i = 0; i < kMaxDraws; ++i) {
        drawn = engine::Random::Range(0, count);
        if (EnemyGroup::Alive(killableEnemies[static_cast<std::size_t>(drawn)])) break;
    }
    return killableEnemies[static_cast<std::size_t>(drawn)].get();
}

void ObjectMoverMissionController::LoseFight() {
    // The fight is cleared before the event goes out, since this mission may be listening and
    // start its own replay from it.
    CancelMission();
    if (RespawnEvent) RespawnEvent->Raise(true);
}

// Health is not changed here; listeners receive the object that was hit and the amount.
void ObjectMoverMissionController::RaiseDamage(engine::GameObject& target, int amount) const {
    if (CharacterHealthDecreaseEvent) CharacterHealthDecreaseEvent->Raise(&target, amount);
}

// Unlike the base, the zone is rewound before the wait, not after it.
engine::Routine ObjectMoverMissionController::RestartMission() {
    if (engine::GameObject* zone = missionZoneObject.get()) {
        if (auto* rewind = zone->GetComponent<MissionRewindController>()) rewind->ExecuteAction();
    }
    co_await engine::WaitSeconds{replayTime};
    if (MissionExitedEvent) MissionExitedEvent->Raise(missionID);
    alreadyEntered = false;
    missionAlreadyInProgress = false;
    // The enemies have to be back before the mission opens; with none alive the first tick would
    // count as a win.
    for (const auto& enemy : killableEnemies)
        if (enemy) enemy->RespawnEnemy();
    EnableMission();
}

}  // namespace outpost
