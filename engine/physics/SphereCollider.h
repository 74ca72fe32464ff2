#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; the object's largest scale axis scales its radius.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    static const bool registered_;  // the document block beside the class names these fields

    float radius_ = 0.5f;
};

}  // namespace engine
