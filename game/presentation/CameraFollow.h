#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

namespace outpost {

/// Keeps the camera at `offset` from its target (above and behind it), easing toward it so a
/// sudden move of the target does not jerk the view, and looks at the target.
class CameraFollow : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    engine::Vector3 offset{0, 12, -10};
    /// How quickly the camera catches up, per second: after 1/followSpeed seconds about two
    /// thirds of the way are made up. 0 snaps.
    float followSpeed = 4;

    /// Puts the camera in place at once (at the start, after a teleport).
    void Snap();
    void Start() override { Snap(); }
    void LateUpdate() override;
};

}  // namespace outpost
