/*
 * Registers the capsule's fields and passes changes of its dimensions to the simulation. The
 * setters skip equal values, keep the height at no less than twice the radius, and end in
 * ShapeChanged, which renews the shape in the physics world.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"

namespace engine {

namespace {
const auto axes = RegisterEnum<CapsuleCollider::Axis>("engine::CapsuleCollider::Axis")
                      .Value("X", CapsuleCollider::Axis::X)
                      .Value("Y", CapsuleCollider::Axis::Y)
                      .Value("Z", CapsuleCollider::Axis::Z);
}  // namespace

// A static member, so the block may name the private fields, which change only through the
// setters that reach the simulation.
const bool CapsuleCollider::registered_ = [] {
    RegisterComponent<CapsuleCollider>("engine::CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger_)
        .Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_).AtLeast(0)
        .Field("height", &CapsuleCollider::height_).AtLeast(0)
        .Field("direction", &CapsuleCollider::direction_);
    return true;
}();

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    // A larger radius can push the height up: from radius 0.5 and height 2, SetRadius(1.5) gives
    // height 3. Shrinking the radius again does not lower it.
    height_ = std::max(height_, 2 * radius_);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Clamped before the comparison, so asking for 0.6 at radius 0.5 means 1, and no rebuild
    // follows if the height is already 1.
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
