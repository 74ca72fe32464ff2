#include "engine/physics/SphereCollider.h"

#include "engine/documents/ComponentRegistration.h"

namespace engine {

// A static member, so the block may name the private fields, which change only through the
// setters that reach the simulation.
const bool SphereCollider::registered_ = [] {
    RegisterComponent<SphereCollider>("engine::SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger_)
        .Field("center", &SphereCollider::center_)
        .Field("radius", &SphereCollider::radius_).AtLeast(0);
    return true;
}();

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

}  // namespace engine
