#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    height_ = std::max(height_, 2 * radius_);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::max(height, 2 * radius_);
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

}  // namespace engine
