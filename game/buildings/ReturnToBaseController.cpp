/*
 * Moves the commander, and on request the followers, to the base point when the evacuation event
 * is raised, and counts down a cool-down in whole seconds. The event starts two independent
 * routines, one for the move and one for the count. The time left is kept in `CurrentRespawnTime`,
 * which the panel reads.
 */
#include "game/buildings/ReturnToBaseController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveData.h"

namespace outpost {
namespace {
using R = ReturnToBaseController;
const auto registration = engine::RegisterComponent<R>("outpost::ReturnToBaseController")
                              .Base<BuildingBase>()
                              .Field("RTBEvent", &R::RTBEvent)
                              .Field("spawnPoint", &R::spawnPoint);
}  // namespace

void ReturnToBaseController::Awake() {
    playerGO = engine::GameObject::FindWithTag("Player");
    if (RTBEvent)
        subscriptions_.push_back(RTBEvent->Subscribe([this](bool withFollowers) { RespawnEventCallback(withFollowers); }));
}

void ReturnToBaseController::Start() {
    BuildingBase::Start();
    // Read after the base `Start`, so it reflects `buildingLevel` as that call leaves it.
    respawnTime = WaitTime();
    CurrentRespawnTime = 0;
}

int ReturnToBaseController::WaitTime() const {
    const SaveData* data = Tables();
    const auto* row = data ? RowAt(data->rtbUpgradeData.data, buildingLevel) : nullptr;
    // A missing table or row gives 0, which means no cool-down at all.
    return row ? row->waitTime : 0;
}

void ReturnToBaseController::RespawnEventCallback(bool withFollowers) {
    StartRoutine("ResetPosition", ResetPosition(withFollowers));
    StartRoutine("WaitUntilEnable", WaitUntilEnable());
}

engine::Routine ReturnToBaseController::ResetPosition(bool withFollowers) {
    engine::GameObject* commander = playerGO.get();
    if (!commander) {
        engine::Debug::LogError("no commander tagged Player to evacuate", this);
        co_return;
    }
    engine::Handle<CharacterTargetMover> mover = commander->GetComponent<CharacterTargetMover>();
    if (mover) mover->SetEnabled(false);
    co_await engine::WaitFixedStep{};

    // The object may be destroyed while the routine is suspended, so the raw pointer is fetched
    // again from the handle after a wait. The mover is held as a handle for the same reason.
    if (!(commander = playerGO.get())) co_return;
    const engine::Vector3 target = spawnPoint ? spawnPoint->transform().position() : transform().position();
    // Only x and z come from the target; the commander keeps the present height.
    commander->transform().SetPosition({target.x, commander->transform().position().y, target.z});
    co_await engine::WaitFixedStep{};

    if (mover) mover->SetEnabled(true);
    if (!withFollowers || !mover || !(commander = playerGO.get())) co_return;
    const engine::Vector3 at = commander->transform().position();
    for (const auto& troop : mover->followingPlayers) {
        if (!troop) continue;
        // Followers take the commander's own position, with the hero lower: at a commander height
        // of 2, the hero stands at 0.5.
        const bool hero = troop->unitType == PlayerAIType::Hero;
        troop->transform().SetPosition({at.x, hero ? at.y - kHeroBelowCommander : at.y, at.z});
    }
}

engine::Routine ReturnToBaseController::WaitUntilEnable() {
    // Looked up afresh instead of using `respawnTime`, so a level gained since `Start` counts. A
    // wait of 3 steps through 3, 2 and 1, reaching 0 after three seconds.
    CurrentRespawnTime = WaitTime();
    while (CurrentRespawnTime > 0) {
        co_await engine::WaitSeconds{1};
        CurrentRespawnTime -= 1;
    }
}

}  // namespace outpost
