#include "app/AutoWorker.h"

#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "game/missions/MissionController.h"
#include "game/missions/ObjectMoverMissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveSystem.h"

namespace outpost {

void AutoWorker::Spawn() {
    auto& bot = engine::GameObject::Create("AutoWorker");
    bot.AddComponent<AutoWorker>();
    engine::DontDestroyOnLoad(bot);
}

void AutoWorker::Update() {
    auto& started = engine::Engine::Current()->assets().Get<IntEvent>("MissionIDStartedEvent");
    for (auto* mission : engine::FindObjectsOfType<MissionController>()) {
        if (!mission->MissionEnabled() || mission->IsRoutineRunning("MissionInProgress") || !CanPay(*mission)) continue;
        if (!EnterFight(*mission)) continue;
        started.Raise(mission->MissionID());
    }
}

bool AutoWorker::EnterFight(MissionController& mission) {
    auto* fight = dynamic_cast<ObjectMoverMissionController*>(&mission);
    if (!fight) return true;
    // The hero alone loses a fight and comes back alone: wait for troops to fight beside it.
    if (LivingSquad() < 2) return false;
    fight->MissionEntered();  // a player walks into the zone before working it
    return true;
}

int AutoWorker::LivingSquad() {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    auto* mover = player ? player->GetComponent<CharacterTargetMover>() : nullptr;
    if (!mover) return 0;
    int living = 0;
    for (const auto& troop : mover->followingPlayers) living += troop && !troop->IsDead;
    return living;
}

bool AutoWorker::CanPay(const MissionController& mission) {
    // A player without money walks past a purchase instead of standing in it.
    const auto* purchase = dynamic_cast<const PurchaseMissionController*>(&mission);
    if (!purchase) return true;
    SaveSystem* save = SaveSystem::Instance();
    return save && save->GetCurrencyAmount(purchase->currencyType) >= 1;
}

}  // namespace outpost
