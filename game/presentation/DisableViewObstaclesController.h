#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"

namespace outpost {

/// On the camera: whatever stands between it and `target` (on the layers of `layerToCheck`) is
/// drawn with `transparentMaterial`, or hidden with `shouldDisableRender`, for as long as it is
/// in the way. One material is remembered for all of them, so every obstacle gets back the
/// material of the last opaque one seen.
class DisableViewObstaclesController : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    engine::Material* transparentMaterial = nullptr;
    int layerToCheck = engine::Physics::kAllLayers;  ///< a layer mask
    bool shouldDisableRender = false;
    std::vector<engine::Handle<engine::MeshRenderer>> hits;  ///< last frame's obstacles
    engine::Material* tempMaterial = nullptr;

    void LateUpdate() override;

private:
    void RestoreLastObstacles();
    void FindObstacles();
};

}  // namespace outpost
