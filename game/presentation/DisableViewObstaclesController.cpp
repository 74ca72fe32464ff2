/*
 * Swaps the material of whatever blocks the line from this object to the target, and undoes the
 * swap at the start of the next LateUpdate. The hits list links the two halves: FindObstacles
 * fills it, RestoreLastObstacles empties it. An obstacle that stays in the way is therefore
 * restored and swapped again each frame.
 */
#include "game/presentation/DisableViewObstaclesController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/rendering/RenderingFieldCodecs.h"

namespace outpost {
namespace {
using D = DisableViewObstaclesController;
const auto registration = engine::RegisterComponent<D>("outpost::DisableViewObstaclesController")
                              .Field("target", &D::target)
                              .Field("transparentMaterial", &D::transparentMaterial)
                              .Field("layerToCheck", &D::layerToCheck)
                              .Field("shouldDisableRender", &D::shouldDisableRender);

engine::MeshRenderer* RendererOf(engine::GameObject& object) {
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) return renderer;
    return object.GetComponentInChildren<engine::MeshRenderer>(true);
}
}  // namespace

// After everything moved this frame (the camera follows in LateUpdate too), before drawing.
void DisableViewObstaclesController::LateUpdate() {
    // Restoring has to come first, or hits would keep growing with renderers that are already
    // swapped. It also runs when the target is gone, so the last obstacles still get a material
    // back.
    RestoreLastObstacles();
    FindObstacles();
}

void DisableViewObstaclesController::RestoreLastObstacles() {
    for (const auto& hit : hits) {
        engine::MeshRenderer* renderer = hit.get();
        if (!renderer) continue;
        renderer->SetSharedMaterial(tempMaterial);
        if (shouldDisableRender) renderer->SetEnabled(true);
    }
    hits.clear();
}

void DisableViewObstaclesController::FindObstacles() {
    engine::GameObject* aim = target.get();
    if (!aim) return;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 towards = aim->transform().position() - from;
    const float distance = towards.magnitude();
    // A target at this very position gives no direction, and the division below would be by zero.
    if (distance <= 0) return;
    // The ray is as long as the gap to the target, so objects behind the target are not touched.
    for (const auto& hit : engine::Physics::RaycastAll(from, towards / distance, distance, layerToCheck)) {
        engine::GameObject* obstacle = hit.gameObject();
        // The target's own colliders end the ray; they are no obstacle.
        if (!obstacle || obstacle->transform().IsChildOf(aim->transform())) continue;
        engine::MeshRenderer* renderer = RendererOf(*obstacle);
        if (!renderer) continue;
        // Two colliders can lead to the same renderer in one pass; the check keeps the transparent
        // material from being remembered as the one to restore.
        if (renderer->sharedMaterial != transparentMaterial) tempMaterial = renderer->sharedMaterial;
        renderer->SetSharedMaterial(transparentMaterial);
        if (shouldDisableRender) renderer->SetEnabled(false);
        hits.emplace_back(renderer);
    }
}

}  // namespace outpost
