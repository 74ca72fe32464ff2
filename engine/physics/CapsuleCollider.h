#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along one of the object's axes: `height` from end to end, caps included.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float height);
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

private:
    static const bool registered_;  // the document block beside the class names these fields

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
