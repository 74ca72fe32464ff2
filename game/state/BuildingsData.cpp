#include "game/state/BuildingsData.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// Saved under "BuildingData" in this form: the order of the fields is the order of the stored members.
const auto building = engine::RegisterRecord<BuildingData>("outpost::BuildingData")
                          .Field("buildingID", &BuildingData::buildingID)
                          .Field("buildingLevel", &BuildingData::buildingLevel);
const auto buildings = engine::RegisterRecord<BuildingsData>("outpost::BuildingsData").Field("data", &BuildingsData::data);
}  // namespace
}  // namespace outpost
