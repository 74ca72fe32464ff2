#include "game/state/MissionsData.h"

#include "engine/documents/RecordRegistration.h"

namespace outpost {
namespace {
// Saved under "MissionsData" in this form: the order of the fields is the order of the stored members.
const auto mission = engine::RegisterRecord<MissionData>("outpost::MissionData")
                         .Field("missionID", &MissionData::missionID)
                         .Field("missionProgress", &MissionData::missionProgress)
                         .Field("timeStamp", &MissionData::timeStamp)
                         .Field("missionCompleted", &MissionData::missionCompleted)
                         .Field("purchaseCompleted", &MissionData::purchaseCompleted);
const auto missions =
    engine::RegisterRecord<MissionsData>("outpost::MissionsData").Field("missionData", &MissionsData::missionData);
}  // namespace
}  // namespace outpost
