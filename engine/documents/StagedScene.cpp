/*
 * Wakes a staged scene by activating, in one construction scope, the roots marked active whose
 * handles still hold.
 */
#include "engine/documents/StagedScene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

void StagedScene::Activate() {
    Engine::ConstructionScope scope(*Engine::Current());
    for (auto& [root, active] : roots) {
        if (root && active) root->SetActive(true);
    }
}

}  // namespace engine
