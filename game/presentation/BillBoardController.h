#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Quaternion.h"

namespace outpost {

/// Keeps a world-space label at its authored tilt relative to the main camera, however its
/// parents turn: every frame its world rotation is the camera's times the one it first ran with.
class BillBoardController : public engine::Component {
public:
    engine::Handle<engine::GameObject> camTransform;  ///< the main camera's object
    engine::Quaternion originalRotation;

    void Awake() override;
    void Start() override { originalRotation = transform().rotation(); }
    void Update() override;
};

}  // namespace outpost
