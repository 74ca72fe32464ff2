/*
 * Converts building levels to and from JSON, the list relying on the per-building pair for its
 * elements; the keys must stay the same in both directions for saved levels to be found again.
 */
#include "game/state/BuildingsData.h"

namespace outpost {

void to_json(RecordJson& j, const BuildingData& r) {
    j = RecordJson{{"buildingID", r.buildingID}, {"buildingLevel", r.buildingLevel}};
}

void from_json(const RecordJson& j, BuildingData& r) {
    ReadMember(j, "buildingID", r.buildingID);
    ReadMember(j, "buildingLevel", r.buildingLevel);
}

void to_json(RecordJson& j, const BuildingsData& r) { j = RecordJson{{"data", r.data}}; }

void from_json(const RecordJson& j, BuildingsData& r) { ReadMember(j, "data", r.data); }

}  // namespace outpost
