#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace outpost {

/// Remembers a prop's layout when created (its direct children with `includeChildren`, then
/// itself) and puts it back for a mission replay, restarting its tweens when asked.
class ResetTransform : public engine::Component {
public:
    struct TransformValues {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale = engine::Vector3::one();
    };

    bool includeChildren = false;
    bool shouldResetTweeners = false;
    /// Child i at entry i; the object itself last.
    std::vector<TransformValues> initialTransformValues;

    void Awake() override;
    void ResetTransformValues();
};

}  // namespace outpost
