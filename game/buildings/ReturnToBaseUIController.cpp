/*
 * Runs the panel of the return-to-base point by polling the selected building every frame for its
 * remaining cool-down. `Evacuate` only raises the event; moving the squad and counting down are
 * left to its listeners. Prices come from the upgrade table through the base class, which asks for
 * them by overriding `UpgradeCost`.
 */
#include "game/buildings/ReturnToBaseUIController.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/buildings/ReturnToBaseController.h"
#include "game/state/SaveData.h"

namespace outpost {
namespace {
using R = ReturnToBaseUIController;
const auto registration = engine::RegisterComponent<R>("outpost::ReturnToBaseUIController")
                              .Base<PurchaseControllerBase>()
                              .Field("RTBEvent", &R::RTBEvent)
                              .Field("ReturnToBaseUI", &R::ReturnToBaseUI)
                              .Field("respawnTimeLabel", &R::respawnTimeLabel)
                              .Field("respawnTimeLabelContainer", &R::respawnTimeLabelContainer)
                              .Method("Evacuate", &R::Evacuate);
}  // namespace

void ReturnToBaseUIController::Awake() {
    PurchaseControllerBase::Awake();
    if (RTBEvent)
        rtbSubscriptions_.push_back(RTBEvent->Subscribe([this](bool showUI) { RespawnEventCallback(showUI); }));
}

void ReturnToBaseUIController::OnDestroy() {
    PurchaseControllerBase::OnDestroy();
    // The base clears only `subscriptions_`, so the list declared in this class has to be emptied
    // here.
    rtbSubscriptions_.clear();
}

std::optional<int> ReturnToBaseUIController::UpgradeCost(const SaveData& tables, int level) const {
    // The same table gives `ReturnToBaseController` its wait time, so one row holds both the wait
    // at a level and the price of leaving it.
    return CostAt(tables.rtbUpgradeData.data, level);
}

void ReturnToBaseUIController::RespawnEventCallback(bool showUI) {
    if (ReturnToBaseUI) ReturnToBaseUI->SetActive(showUI);
}

void ReturnToBaseUIController::Evacuate(bool withFollowers) {
    if (RTBEvent) RTBEvent->Raise(withFollowers);
}

std::string ReturnToBaseUIController::FormatTime(int seconds) {
    char text[32];
    // Minutes are not wrapped into hours: 3725 seconds reads 62:05.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void ReturnToBaseUIController::Update() {
    const auto* point = SelectedBuilding ? SelectedBuilding->GetComponent<ReturnToBaseController>() : nullptr;
    // No selection, or a selected building of another kind, counts as 0 and hides the countdown
    // just as a finished cool-down does.
    const int left = point ? point->CurrentRespawnTime : 0;
    if (respawnTimeLabelContainer) respawnTimeLabelContainer->SetActive(left != 0);
    if (left != 0 && respawnTimeLabel) respawnTimeLabel->text = FormatTime(left);
}

}  // namespace outpost
