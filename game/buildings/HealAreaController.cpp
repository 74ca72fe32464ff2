#include "game/buildings/HealAreaController.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/AdController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveData.h"

namespace outpost {
namespace {
using H = HealAreaController;
const auto registration = engine::RegisterComponent<H>("outpost::HealAreaController")
                              .Base<BuildingBase>()
                              .Field("healRate", &H::healRate).AtLeast(0.01)
                              .Field("CharacterHealthDecreasedEvent", &H::CharacterHealthDecreasedEvent)
                              .Field("healParticles", &H::healParticles);
}  // namespace

void HealAreaController::Start() {
    BuildingBase::Start();
    ReadHealAmount();
}

void HealAreaController::UpgradeBuilding() { ReadHealAmount(); }

void HealAreaController::ReadHealAmount() {
    const SaveData* data = Tables();
    if (!data) return;
    if (auto* row = RowAt(data->healUpgradesData.data, buildingLevel)) healAmount = row->healRate;
}

void HealAreaController::ShowParticles(bool show) const {
    if (healParticles) healParticles->SetActive(show);
}

void HealAreaController::CommanderEntered(engine::GameObject& commander) {
    if (alreadyEntered) return;
    alreadyEntered = true;
    ShowParticles(true);
    StartRoutine("HealFollowers", HealFollowers(commander.GetComponent<CharacterTargetMover>()));
    AdController::Instance()->PrepareGraceCounter(true);
    ToggleUI();
}

void HealAreaController::CommanderExited(engine::GameObject&) {
    alreadyEntered = false;
    ShowParticles(false);
    StopRoutine("HealFollowers");
    ToggleUI();
    AdController::Instance()->WatchInterstitial();
}

engine::Routine HealAreaController::HealFollowers(engine::Handle<CharacterTargetMover> squad) {
    for (;;) {
        if (!squad) co_return;
        // A listener may change the squad while we raise, so the raise walks a copy.
        const std::vector<engine::Handle<PlayerAIController>> troops = squad->followingPlayers;
        for (const auto& troop : troops)
            if (troop && CharacterHealthDecreasedEvent) CharacterHealthDecreasedEvent->Raise(&troop->gameObject(), -healAmount);
        co_await engine::WaitSeconds{healRate};
    }
}

}  // namespace outpost
