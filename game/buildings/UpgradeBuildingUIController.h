#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Subscription.h"
#include "game/state/GameEvents.h"
#include "game/state/SceneDictionaries.h"

namespace outpost {

/// The panel switch: each building's toggle opens its type's panel when closed and closes it
/// when open.
class UpgradeBuildingUIController : public engine::Component {
public:
    SceneObjectEvent* OpenBuildingUIEvent = nullptr;
    BuildingTypeSceneObjectDictionary BuildingsUI;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }
    void OpenBuildingUIEventCallback(engine::Handle<engine::GameObject> building);

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
