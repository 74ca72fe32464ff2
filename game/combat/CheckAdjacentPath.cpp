/*
 * Goes through the neighbour list once at start and switches off the walls towards active chunks.
 */
#include "game/combat/CheckAdjacentPath.h"

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
const auto registration =
    engine::RegisterComponent<CheckAdjacentPath>("outpost::CheckAdjacentPath").Field("adjacentData", &CheckAdjacentPath::adjacentData);
}  // namespace

void CheckAdjacentPath::Start() {
    for (const auto& entry : adjacentData) {
        // An entry whose chunk is unset or switched off keeps its walls.
        if (!entry.chunk || !entry.chunk->activeSelf()) continue;
        for (const auto& wall : entry.walls) {
            if (wall) wall->SetActive(false);
        }
    }
}

}  // namespace outpost
