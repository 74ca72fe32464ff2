/*
 * Extends the building scene with one building and one closed panel of each kind, for tests of
 * buying through panels. Buildings are made first, then the panels under a common HUD object, and
 * one frame is stepped so that everything has started. A test then sets the money and building
 * level, opens a panel with ActivateUI and acts on it. Payments can be followed through the
 * recorded indicator pairs, and ad requests through the AdController.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/buildings/AdController.h"
#include "game/buildings/HealAreaController.h"
#include "game/buildings/HealBuildingUIController.h"
#include "game/buildings/ReturnToBaseController.h"
#include "game/buildings/ReturnToBaseUIController.h"
#include "game/buildings/TroopPurchaseUIController.h"
#include "game/buildings/TroopRecruitmentBuilding.h"
#include "sdk/host/NymSDK.h"
#include "tests/game/buildings/BuildingFixture.h"
#include "tests/support/FakeAdMechanisms.h"

namespace outpost::testing {

/// One building of each kind (ids 1, 2, 3) with a closed panel for each, every panel with its
/// upgrade button; the troop panel also has Rifleman and Marksman buttons. Nothing has been
/// shown yet; the paid-purchase pairs on the indicator channel are noted.
struct PanelFixture : BuildingFixture {
    TroopRecruitmentBuilding* barracks = nullptr;
    HealAreaController* tent = nullptr;
    ReturnToBaseController* point = nullptr;
    TroopPurchaseUIController* troopPanel = nullptr;
    HealBuildingUIController* tentPanel = nullptr;
    ReturnToBaseUIController* pointPanel = nullptr;
    std::vector<std::pair<int, int>> pairs;
    // Declared after pairs because the listener writes into it: the vector exists before the first
    // event and is destroyed only after the subscription.
    engine::Subscription noting = indicators.Subscribe([this](int a, int b) { pairs.emplace_back(a, b); });

    PanelFixture() {
        barracks = &Building<TroopRecruitmentBuilding>(1, {8, 0, 3}, BuildingType::TroopRecruitting);
        tent = &Building<HealAreaController>(2, {0, 0, 12}, BuildingType::MedicalTent);
        point = &Building<ReturnToBaseController>(3, {-8, 0, 3}, BuildingType::RTBPoint);
        world.Build([&] {
            auto& hud = engine::GameObject::Create("HUD");
            troopPanel = &Panel<TroopPurchaseUIController>(hud, "Troop panel");
            troopPanel->troopBuyButton[PlayerAIType::Rifleman] = Button(troopPanel->gameObject(), "Rifleman");
            troopPanel->troopBuyButton[PlayerAIType::Marksman] = Button(troopPanel->gameObject(), "Marksman");
            tentPanel = &Panel<HealBuildingUIController>(hud, "Tent panel");
            pointPanel = &Panel<ReturnToBaseUIController>(hud, "Point panel");
        });
        world.StepFrame();
    }

    // The object is switched off before the panel component is added, so the panel starts closed.
    // Call this inside a Build, so that the channels and upgrade button are set before it ends.
    template <class P>
    P& Panel(engine::GameObject& hud, const std::string& name) {
        auto& object = engine::GameObject::Create(name, &hud);
        object.SetActive(false);
        auto& panel = object.AddComponent<P>();
        WireChannels(panel);
        panel.upgradeButton = Button(object, "Upgrade");
        return panel;
    }
    static AdController& Ads() { return *AdController::Instance(); }
    /// Installs the SDK's mechanisms with rewarded videos ready for `placements`.
    FakeRewardedMechanism& AdsReadyFor(std::set<std::string> placements) {
        // Call this before ActivateUI, which decides whether the ad badge can be pressed. Without
        // it no video is ready and the badge shows but stays off.
        FakeRewardedMechanism* rewarded = nullptr;
        world.Build([&] { rewarded = FakeAdMechanisms::Install().rewarded; });
        rewarded->readyFor = std::move(placements);
        return *rewarded;
    }
};

}  // namespace outpost::testing
