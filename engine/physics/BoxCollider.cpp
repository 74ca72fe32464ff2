#include "engine/physics/BoxCollider.h"

#include "engine/documents/ComponentRegistration.h"

namespace engine {

// A static member, so the block may name the private fields, which change only through the
// setters that reach the simulation.
const bool BoxCollider::registered_ = [] {
    RegisterComponent<BoxCollider>("engine::BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger_)
        .Field("center", &BoxCollider::center_)
        .Field("size", &BoxCollider::size_);
    return true;
}();

void BoxCollider::SetSize(Vector3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

}  // namespace engine
