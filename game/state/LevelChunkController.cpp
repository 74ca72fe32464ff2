#include "game/state/LevelChunkController.h"

#include "engine/Debug.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionController.h"
#include "game/state/LevelController.h"

namespace outpost {
namespace {
// The missions a chunk numbers when it wakes: those under it that are switched on.
int MissionsToNumber(const engine::GameObject& object) {
    int n = static_cast<int>(object.GetComponents<MissionController>().size());
    for (const auto& child : object.children()) {
        if (child->activeSelf()) n += MissionsToNumber(*child);
    }
    return n;
}

// The missions under a chunk that are switched off below it (whether or not the chunk itself is
// on), in hierarchy order.
void CollectInactive(const engine::GameObject& object, bool off, std::vector<MissionController*>& out) {
    if (off) {
        for (auto* mission : object.GetComponents<MissionController>()) out.push_back(mission);
    }
    for (const auto& child : object.children()) CollectInactive(*child, off || !child->activeSelf(), out);
}

std::vector<MissionController*> InactiveMissions(const engine::GameObject& chunk) {
    std::vector<MissionController*> inactive;
    CollectInactive(chunk, false, inactive);
    return inactive;
}

// Saved records are keyed by ids made from the chunk id, 20 per chunk: chunks that share or
// overflow their ids would mix up the player's progress.
void CheckChunk(const LevelChunkController& chunk, engine::ReadContext& context) {
    engine::ReadContext::Step step(context, "chunkID");
    std::vector<LevelChunkController*> chunks;
    for (const auto& root : chunk.gameObject().scene().rootObjects()) {
        for (auto* c : root->GetComponentsInChildren<LevelChunkController>(true)) chunks.push_back(c);
    }
    // The later of two chunks with one id is the one refused.
    for (auto* other : chunks) {
        if (other == &chunk) break;
        if (other->chunkID == chunk.chunkID)
            context.Fail("expected a chunk id no other chunk has, got " + std::to_string(chunk.chunkID));
    }
    const int missions = MissionsToNumber(chunk.gameObject());
    if (missions > LevelChunkController::kIdsPerChunk)
        context.Fail("expected a chunk of at most " + std::to_string(LevelChunkController::kIdsPerChunk) +
                     " missions, got " + std::to_string(missions));
    const auto inactive = InactiveMissions(chunk.gameObject()).size();
    if (inactive > static_cast<std::size_t>(LevelChunkController::kIdsPerChunk))
        context.Fail("expected a chunk of at most " + std::to_string(LevelChunkController::kIdsPerChunk) +
                     " missions switched off at start, got " + std::to_string(inactive));
}

const auto registration =
    engine::RegisterComponent<LevelChunkController>("outpost::LevelChunkController")
        .Field("chunkID", &LevelChunkController::chunkID).Range(0, LevelChunkController::kMaxChunkId)
        .Field("EnableMissionEvent", &LevelChunkController::EnableMissionEvent)
        .Check(CheckChunk)
        .Order(-20);
}  // namespace

void LevelChunkController::Awake() {
    auto missions = gameObject().GetComponentsInChildren<MissionController>(false);
    if (static_cast<int>(missions.size()) > kIdsPerChunk) {
        engine::Debug::LogWarning("LevelChunkController: chunk " + std::to_string(chunkID) + " holds " +
                                  std::to_string(missions.size()) + " missions; ids overlap the next chunk");
    }
    missions_.assign(missions.begin(), missions.end());
    for (std::size_t i = 0; i < missions.size(); ++i) {
        missions[i]->missionID = chunkID * kIdsPerChunk + static_cast<int>(i) + 1;
    }
    // Not enabled here: they open when something (a purchase) switches them on.
    const auto inactive = InactiveMissions(gameObject());
    for (std::size_t i = 0; i < inactive.size() && i < static_cast<std::size_t>(kIdsPerChunk); ++i) {
        inactive[i]->missionID = kInactiveIdBase + chunkID * kIdsPerChunk + static_cast<int>(i) + 1;
    }
}

void LevelChunkController::Start() {
    std::vector<MissionController*> missions;
    for (auto& mission : missions_) {
        if (MissionController* m = mission.get()) missions.push_back(m);
    }
    if (EnableMissionEvent) {
        for (auto* mission : missions) EnableMissionEvent->Raise(mission->missionID);
    }
    missionsEnabled_ = true;
    // Only a chunk switched on after the level started has records left to apply.
    for (auto* level : engine::FindObjectsOfType<LevelController>()) level->OnChunkReady(missions);
}

}  // namespace outpost
