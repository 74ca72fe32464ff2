/*
 * Converts mission records to and from the JSON text kept in the preference store; the list in the
 * outer record goes element by element through the MissionData pair.
 */
#include "game/state/MissionsData.h"

namespace outpost {

void to_json(RecordJson& j, const MissionData& r) {
    j = RecordJson{{"missionID", r.missionID},
                   {"missionProgress", r.missionProgress},
                   {"timeStamp", r.timeStamp},
                   {"missionCompleted", r.missionCompleted},
                   {"purchaseCompleted", r.purchaseCompleted}};
}

// Each name must match the one written above: a renamed member counts as missing in existing saves
// and keeps the value r already has.
void from_json(const RecordJson& j, MissionData& r) {
    ReadMember(j, "missionID", r.missionID);
    ReadMember(j, "missionProgress", r.missionProgress);
    ReadMember(j, "timeStamp", r.timeStamp);
    ReadMember(j, "missionCompleted", r.missionCompleted);
    ReadMember(j, "purchaseCompleted", r.purchaseCompleted);
}

void to_json(RecordJson& j, const MissionsData& r) { j = RecordJson{{"missionData", r.missionData}}; }

void from_json(const RecordJson& j, MissionsData& r) { ReadMember(j, "missionData", r.missionData); }

}  // namespace outpost
