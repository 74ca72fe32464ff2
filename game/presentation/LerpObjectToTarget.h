#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/animation/AnimationCurve.h"

namespace outpost {

/// Flies its object to where `Target` stands when `MoveToTarget` is called, shrinking it to
/// nothing on the way (reward pickups flying to the commander). The target's later movement is
/// not followed.
class LerpObjectToTarget : public engine::Component {
public:
    engine::Handle<engine::GameObject> Target;
    engine::AnimationCurve movementCurve;
    engine::AnimationCurve scaleCurve;
    float lerpSpeed = 1;  ///< passes of the curves per second

    void SetTarget(engine::GameObject* target) { Target = target; }
    /// Starts "LerpPosition" and "LerpScale"; nothing without a target.
    void MoveToTarget();

    engine::Routine LerpPosition();
    engine::Routine LerpScale();
};

}  // namespace outpost
