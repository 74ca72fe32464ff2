/*
 * Turns a purchase event into a troop standing at this building, then hands it to the commander's
 * formation and to the save system. The commander's visits toggle the panel and, through
 * `AdController`, prepare a counter on entry and ask for an interstitial on exit. The commander is
 * found once in `Awake` and held as a handle, which is tested at each purchase.
 */
#include "game/buildings/TroopRecruitmentBuilding.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/buildings/AdController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using T = TroopRecruitmentBuilding;
const auto registration = engine::RegisterComponent<T>("outpost::TroopRecruitmentBuilding")
                              .Base<BuildingBase>()
                              .Field("PurchaseTroopEvent", &T::PurchaseTroopEvent);
}  // namespace

void TroopRecruitmentBuilding::Awake() {
    playerGO = engine::GameObject::FindWithTag("Player");
    if (PurchaseTroopEvent)
        subscriptions_.push_back(PurchaseTroopEvent->Subscribe(
            [this](engine::Handle<engine::GameObject> building, PlayerAIType troopType) {
                PurchaseTroopEventCallback(building, troopType);
            }));
}

void TroopRecruitmentBuilding::CommanderEntered(engine::GameObject&) {
    // Entry and exit make the same toggle call, so the panel stays in step only while the two
    // alternate.
    ToggleUI();
    AdController::Instance()->PrepareGraceCounter(true);
}

void TroopRecruitmentBuilding::CommanderExited(engine::GameObject&) {
    ToggleUI();
    AdController::Instance()->WatchInterstitial();
}

void TroopRecruitmentBuilding::PurchaseTroopEventCallback(engine::Handle<engine::GameObject> building,
                                                          PlayerAIType troopType) {
    // The event reaches every subscribed building, so the target is compared by object identity;
    // without this, one purchase would spawn a troop at each of them.
    if (building.get() != &gameObject()) return;
    const engine::Prefab* prefab = nullptr;
    if (const SaveData* data = Tables()) {
        auto found = data->playerAITypes.find(troopType);
        // A type missing from the map and an entry holding null both leave `prefab` null and end
        // in the error below.
        if (found != data->playerAITypes.end()) prefab = found->second;
    }
    if (!prefab) {
        engine::Debug::LogError("no troop template for type " + std::to_string(static_cast<int>(troopType)), this);
        return;
    }
    engine::GameObject* commander = playerGO.get();
    const engine::Vector3 here = transform().position();
    // The troop takes the building's x and z but the commander's height: with the building at 0
    // and the commander at 1.2, it appears at 1.2. The building's own height serves when there is
    // no commander.
    const float y = commander ? commander->transform().position().y : here.y;
    // It becomes a sibling of the building, not a child, so it does not follow the building's
    // transform.
    engine::GameObject& troop = engine::Instantiate(*prefab, {here.x, y, here.z}, engine::Quaternion::identity(),
                                                    gameObject().parent());
    troop.SetActive(true);
    auto* controller = troop.GetComponent<PlayerAIController>();
    if (!controller) {
        engine::Debug::LogError("the troop template " + troop.name() + " has no troop controller", this);
        return;
    }
    // Joining the formation needs a commander with a mover; lacking either, the troop is still
    // recorded with the save system below.
    if (auto* mover = commander ? commander->GetComponent<CharacterTargetMover>() : nullptr)
        mover->AddFollowerToFormation(*controller);
    SaveSystem::Instance()->AddPlayerTroop(*controller);
}

}  // namespace outpost
