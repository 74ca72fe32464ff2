#include "game/state/LevelController.h"

#include <cstdint>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/Epoch.h"
#include "game/state/LevelChunkController.h"
#include "game/state/SaveSystem.h"

namespace outpost {

namespace {
bool IsPurchase(const MissionController& mission) { return typeid(mission) == typeid(PurchaseMissionController); }

// In 64 bits: a stamp near the int range would overflow the difference. A stamp from the future
// (a clock set back, an edited save) or from before 2021 counts as made just now.
std::int64_t SecondsSince(std::int32_t timeStamp) {
    const std::int64_t now = Epoch::Current();
    if (timeStamp < 0 || timeStamp > now) return 0;
    return now - timeStamp;
}

float Remaining(float replayTime, std::int32_t timeStamp) {
    return replayTime - static_cast<float>(SecondsSince(timeStamp));
}
}  // namespace

// Chunks enable their missions when they first run, and restoring before that would be undone:
// the execution orders registered below start every chunk before the level controller.
namespace {
const auto registration = engine::RegisterComponent<LevelController>("outpost::LevelController")
                              .Field("missionsParent", &LevelController::missionsParent)
                              .Order(-10);
}  // namespace

void LevelController::Start() { RestoreMissions(); }

void LevelController::OnChunkReady(const std::vector<MissionController*>& chunkMissions) {
    // Its enable events just re-opened missions the player had already completed.
    if (restored_) Restore(chunkMissions);
}

void LevelController::RestoreMissions() {
    restored_ = true;
    if (engine::GameObject* parent = missionsParent.get())
        Restore(parent->GetComponentsInChildren<MissionController>(true));
}

void LevelController::Restore(const std::vector<MissionController*>& missions) {
    auto& records = SaveSystem::Instance()->GetMissions().missionData;
    for (auto* mission : missions) {
        if (IsPurchase(*mission)) continue;
        for (auto& record : records) {
            if (record.missionID == mission->MissionID()) RestoreMission(*mission, record);
        }
    }
    for (auto* mission : missions) {
        if (!IsPurchase(*mission)) continue;
        auto& purchase = static_cast<PurchaseMissionController&>(*mission);
        for (auto& record : records) {
            if (record.missionID == purchase.MissionID()) RestorePurchase(purchase, record);
        }
    }
}

void LevelController::RestoreMission(MissionController& mission, MissionData& record) {
    if (mission.ReplayTime() > 0) {
        if (record.missionCompleted) {
            if (mission.RestartMissionTimed(Remaining(mission.ReplayTime(), record.timeStamp)))
                record.missionCompleted = false;
        } else {
            mission.SetMissionEnabled(true);
        }
        return;
    }
    if (record.missionCompleted) {
        mission.DisableMision();
        mission.LoadMissionComplete();
    } else {
        mission.SetMissionEnabled(true);
    }
}

void LevelController::RestorePurchase(PurchaseMissionController& purchase, const MissionData& record) {
    if (!record.missionCompleted) {
        purchase.SetMissionEnabled(true);
        purchase.CurrencyContainer = record.missionProgress;
        purchase.EnableMissionEventCallback(purchase.MissionID());
        return;
    }
    purchase.SetMissionEnabled(false);
    purchase.gameObject().SetActive(false);
    purchase.LoadMissionComplete();
    MissionController* target = purchase.RewardTarget();
    if (!target || target == &purchase) return;
    target->gameObject().SetActive(true);
    if (target->ReplayTime() > 0) {
        target->RestartMissionTimed(Remaining(target->ReplayTime(), record.timeStamp));
    } else if (!IsPurchase(*target)) {
        target->LoadMissionComplete();
    }
}

}  // namespace outpost
