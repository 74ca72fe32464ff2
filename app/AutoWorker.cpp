#include "app/AutoWorker.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "game/missions/CurrencyExchangeMissionController.h"
#include "game/missions/CurrencyMissionController.h"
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
        if (WorkMoney(*mission, started)) continue;
        if (!mission->MissionEnabled() || mission->IsRoutineRunning("MissionInProgress") || !CanPay(*mission)) continue;
        if (!EnterFight(*mission)) continue;
        started.Raise(mission->MissionID());
    }
}

bool AutoWorker::WorkMoney(MissionController& mission, IntEvent& started) {
    if (auto* pile = dynamic_cast<CurrencyMissionController*>(&mission)) {
        WorkPile(*pile, started);
        return true;
    }
    if (auto* bank = dynamic_cast<CurrencyExchangeMissionController*>(&mission)) {
        WorkBank(*bank, started);
        return true;
    }
    return false;
}

void AutoWorker::WorkPile(CurrencyMissionController& pile, IntEvent& started) {
    auto inside = std::find_if(inPiles_.begin(), inPiles_.end(), [&](const auto& p) { return p.get() == &pile; });
    if (inside != inPiles_.end()) {
        // Emptied: step out so it refills.
        if (pile.IsRoutineRunning("MissionInProgress")) return;
        inPiles_.erase(inside);
        pile.MissionExited();
        return;
    }
    // Back only once it is full again, as a player would not stand by a half pile.
    if (!pile.MissionEnabled() || pile.CurrencyContainer() < pile.maxCurrencyContainer || pile.CurrencyContainer() < 1) return;
    pile.MissionEntered();
    started.Raise(pile.MissionID());
    inPiles_.emplace_back(&pile);
}

void AutoWorker::WorkBank(CurrencyExchangeMissionController& bank, IntEvent& started) {
    // An empty purse would only walk in and straight out again; the pass reports its own exit.
    SaveSystem* save = SaveSystem::Instance();
    if (!bank.MissionEnabled() || bank.IsRoutineRunning("MissionInProgress") || bank.alreadyEntered || !save ||
        save->GetCurrencyAmount(bank.currencyTypeFrom) < 1)
        return;
    bank.MissionEntered();
    started.Raise(bank.MissionID());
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
    // Buys only what it can pay whole, so money is not left standing in a half-paid zone.
    const auto* purchase = dynamic_cast<const PurchaseMissionController*>(&mission);
    if (!purchase) return true;
    SaveSystem* save = SaveSystem::Instance();
    return save && save->GetCurrencyAmount(purchase->currencyType) >= purchase->PurchaseCost() - purchase->CurrencyContainer;
}

}  // namespace outpost
