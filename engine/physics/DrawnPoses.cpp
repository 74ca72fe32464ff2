/*
 * Current keeps the physics world only when PrepareDrawing returns true; Moved dereferences it
 * unchecked, relying on LocalToWorld's null test.
 */
#include "engine/physics/DrawnPoses.h"

#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

DrawnPoses DrawnPoses::Current() {
    PhysicsWorld& world = PhysicsWorld::Current();
    return DrawnPoses(world.PrepareDrawing() ? &world : nullptr);
}

Matrix4x4 DrawnPoses::Moved(const Transform& transform) const { return world_->DrawnLocalToWorld(transform); }

}  // namespace engine
