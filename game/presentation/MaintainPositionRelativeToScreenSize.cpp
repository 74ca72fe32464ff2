/*
 * Recomputes the local x of an element every frame from the camera's pixel width, so a changed
 * width takes effect on the next Update.
 */
#include "game/presentation/MaintainPositionRelativeToScreenSize.h"

#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using M = MaintainPositionRelativeToScreenSize;
const auto registration = engine::RegisterComponent<M>("outpost::MaintainPositionRelativeToScreenSize")
                              .Field("referenceXPercentage", &M::referenceXPercentage)
                              .Field("referenceTotalX", &M::referenceTotalX)
                              .Field("referenceYPercentage", &M::referenceYPercentage)
                              .Field("referenceTotalY", &M::referenceTotalY)
                              .Field("referenceScaleWidth", &M::referenceScaleWidth)
                              .Field("referenceScaleHeight", &M::referenceScaleHeight)
                              .Field("referencePosition", &M::referencePosition);
}  // namespace

void MaintainPositionRelativeToScreenSize::Awake() {
    // Supplies y and z for good: Update replaces only x and writes the whole vector, which
    // overrides local moves made elsewhere.
    updatedPosition = referencePosition;
    main = engine::Camera::main();
}

void MaintainPositionRelativeToScreenSize::Update() {
    if (!main) main = engine::Camera::main();  // the camera may come after the element
    const engine::Camera* camera = main.get();
    // Without a camera or a reference width to divide by, the element stays where it is.
    if (!camera || referenceScaleWidth == 0) return;
    width = static_cast<float>(camera->scaledPixelWidth());
    // With a total of 1000 authored for a width of 1000, a camera 2000 wide gives 2000, and a
    // share of 0.25 puts x at 500.
    totalX = referenceTotalX * width / referenceScaleWidth;
    updatedPosition.x = totalX * referenceXPercentage;
    transform().SetLocalPosition(updatedPosition);
}

}  // namespace outpost
