#include "app/AutoWorker.h"

#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "game/missions/MissionController.h"
#include "game/state/GameEvents.h"

namespace outpost {

void AutoWorker::Update() {
    auto& started = engine::Engine::Current()->assets().Get<IntEvent>("MissionIDStartedEvent");
    for (auto* mission : engine::FindObjectsOfType<MissionController>()) {
        if (mission->MissionEnabled() && !mission->IsRoutineRunning("MissionInProgress")) started.Raise(mission->MissionID());
    }
}

}  // namespace outpost
