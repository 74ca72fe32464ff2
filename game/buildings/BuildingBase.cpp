#include "game/buildings/BuildingBase.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using B = BuildingBase;
const auto registration = engine::RegisterComponent<B>("outpost::BuildingBase")
                              .Field("buildingLevel", &B::buildingLevel).AtLeast(0)
                              .Field("buildingID", &B::buildingID)
                              .Field("type", &B::type)
                              .Field("OpenBuildingUI", &B::OpenBuildingUI)
                              .Field("tagToCheck", &B::tagToCheck);
}  // namespace

void BuildingBase::Start() { buildingLevel = SaveSystem::Instance()->GetBuildingLevel(gameObject()); }

void BuildingBase::OnTriggerEnter(engine::GameObject& other) {
    if (isActiveAndEnabled() && other.CompareTag(tagToCheck)) CommanderEntered(other);
}

void BuildingBase::OnTriggerExit(engine::GameObject& other) {
    if (isActiveAndEnabled() && other.CompareTag(tagToCheck)) CommanderExited(other);
}

void BuildingBase::ToggleUI() {
    if (OpenBuildingUI) OpenBuildingUI->Raise(&gameObject());
}

const SaveData* BuildingBase::Tables() const {
    const SaveData* data = SaveSystem::Instance()->saveData.get();
    if (!data) engine::Debug::LogError("no save data with the building tables", this);
    return data;
}

}  // namespace outpost
