/*
 * Routes one building event to the purchase panels: `Awake` subscribes, and each raise looks up
 * the building's type in `BuildingsUI` and asks that panel for the opposite of its current active
 * state.
 */
#include "game/buildings/UpgradeBuildingUIController.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/PurchaseControllerBase.h"

namespace outpost {
namespace {
using U = UpgradeBuildingUIController;
const auto registration = engine::RegisterComponent<U>("outpost::UpgradeBuildingUIController")
                              .Field("OpenBuildingUIEvent", &U::OpenBuildingUIEvent)
                              .Field("BuildingsUI", &U::BuildingsUI);
}  // namespace

void UpgradeBuildingUIController::Awake() {
    if (OpenBuildingUIEvent)
        subscriptions_.push_back(OpenBuildingUIEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> building) { OpenBuildingUIEventCallback(building); }));
}

void UpgradeBuildingUIController::OpenBuildingUIEventCallback(engine::Handle<engine::GameObject> building) {
    const auto* base = building ? building->GetComponent<BuildingBase>() : nullptr;
    if (!base) return;
    auto found = BuildingsUI.find(base->type);
    engine::GameObject* panelObject = found == BuildingsUI.end() ? nullptr : found->second.get();
    auto* panel = panelObject ? panelObject->GetComponent<PurchaseControllerBase>() : nullptr;
    // Reached when the type has no entry, its object is null, or the object lacks a
    // PurchaseControllerBase.
    if (!panel) {
        engine::Debug::LogError("no panel for building type " + std::to_string(static_cast<int>(base->type)), this);
        return;
    }
    // The panel is shared by type: while it is active, an event from another building of that type
    // passes false too.
    panel->ActivateUI(building, !panelObject->activeSelf());
}

}  // namespace outpost
