#include "app/AutoWorker.h"

#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"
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
        if (mission->MissionEnabled() && !mission->IsRoutineRunning("MissionInProgress") && CanPay(*mission))
            started.Raise(mission->MissionID());
    }
}

bool AutoWorker::CanPay(const MissionController& mission) {
    // A player without money walks past a purchase instead of standing in it.
    const auto* purchase = dynamic_cast<const PurchaseMissionController*>(&mission);
    if (!purchase) return true;
    SaveSystem* save = SaveSystem::Instance();
    return save && save->GetCurrencyAmount(purchase->currencyType) >= 1;
}

}  // namespace outpost
