#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "engine/rendering/Camera.h"

namespace outpost {

/// Keeps the object's local x at a fixed share of a width that grows with the camera's pixel
/// width, so an element authored for one screen width sits at the same place on others. The Y
/// and height references are carried for the scene but not applied.
class MaintainPositionRelativeToScreenSize : public engine::Component {
public:
    engine::Handle<engine::Camera> main;
    float referenceXPercentage = 0;
    float referenceTotalX = 0;
    float referenceYPercentage = 0;
    float referenceTotalY = 0;
    float referenceScaleWidth = 1;
    float referenceScaleHeight = 1;
    engine::Vector3 referencePosition;
    engine::Vector3 updatedPosition;
    float totalX = 0;
    float width = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace outpost
