#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

}  // namespace engine
