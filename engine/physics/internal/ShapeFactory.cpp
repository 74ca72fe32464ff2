/*
 * Builds the Bullet shape for a collider with the object's scale worked into its dimensions.
 * MakeShape picks a builder by the collider's concrete type and leaves the result in the state;
 * the collider's centre is not applied here. A mesh shape also reads vertex and index arrays held
 * in that state, so they must stay put as long as the shape lives. Volume works on a finished
 * shape and so sees the scaled size.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {
namespace {

Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

std::unique_ptr<btCollisionShape> Box(Vector3 half) {
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // The margin lies inside the box; a thin box would otherwise turn inside out.
    float thinnest = std::min({half.x, half.y, half.z});
    // setMargin keeps the outer size. With a margin of 0.04, a half extent of 0.05 is below 0.08,
    // so the margin drops to 0.025; the floor keeps it above zero for a flat box.
    if (thinnest < 2 * box->getMargin()) box->setMargin(std::max(thinnest * 0.5f, 1e-4f));
    return box;
}

std::unique_ptr<btCollisionShape> Capsule(float radius, float height, CapsuleCollider::Axis axis) {
    radius = std::max(radius, 1e-4f);
    float between = std::max(height - 2 * radius, 0.0f);  // Bullet measures between the cap centres
    switch (axis) {
        case CapsuleCollider::Axis::X: return std::make_unique<btCapsuleShapeX>(radius, between);
        case CapsuleCollider::Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, between);
        case CapsuleCollider::Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(radius, between);
}

// An empty mesh fails silently, a malformed one with a logged error; both leave s.shape untouched.
bool Mesh(const MeshCollider& mesh, Vector3 scale, ColliderState& s) {
    if (mesh.triangles().empty()) return false;
    if (std::string why = MeshCollider::Check(mesh.vertices(), mesh.triangles()); !why.empty()) {
        Debug::LogError("MeshCollider on '" + mesh.gameObject().name() + "' has no shape: " + why, &mesh.gameObject());
        return false;
    }
    s.meshVertices.clear();
    s.meshVertices.reserve(mesh.vertices().size() * 3);
    for (Vector3 v : mesh.vertices()) {
        // Uses the signed scale, so a mirrored object gets a mirrored mesh.
        Vector3 scaled = Vector3::Scale(v, scale);
        s.meshVertices.insert(s.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    s.meshIndices = mesh.triangles();
    // Bullet keeps these pointers instead of copying the data, so both arrays must be complete by
    // now and must not be resized afterwards.
    s.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.vertices().size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true);
    return true;
}

}  // namespace

bool MakeShape(const Collider& collider, Vector3 scale, ColliderState& s) {
    Vector3 a = Abs(scale);
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // For size (1, -2, 1) at scale (-2, 1, 1) the half extents are (1, 1, 0.5).
        s.shape = Box(Abs(Vector3::Scale(box->size(), a)) * 0.5f);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
        // 1.5.
        s.shape = std::make_unique<btSphereShape>(std::max(sphere->radius() * std::max({a.x, a.y, a.z}), 1e-4f));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        auto axis = capsule->direction();
        // Height follows the capsule's own axis and radius the larger of the other two. Along Y at
        // scale (2, 3, 1), radius 0.5 and height 2 become 1 and 6.
        float along = axis == CapsuleCollider::Axis::X ? a.x : axis == CapsuleCollider::Axis::Y ? a.y : a.z;
        float across = axis == CapsuleCollider::Axis::X ? std::max(a.y, a.z)
                       : axis == CapsuleCollider::Axis::Y ? std::max(a.x, a.z)
                                                          : std::max(a.x, a.y);
        s.shape = Capsule(capsule->radius() * across, capsule->height() * along, axis);
    } else if (auto* mover = dynamic_cast<const CharacterController*>(&collider)) {
        s.shape = Capsule(mover->radius() * std::max(a.x, a.z), mover->height() * a.y, CapsuleCollider::Axis::Y);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        return Mesh(*mesh, scale, s);
    }
    // Relies on s arriving without a shape, so that a collider type matched by no branch gives
    // false.
    return s.shape != nullptr;
}

btScalar Volume(const btCollisionShape& shape) {
    constexpr btScalar kPi = 3.14159265f;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * half.x() * half.y() * half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4 * kPi * r * r * r / 3;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The X and Z capsules derive from btCapsuleShape and share its type, so one cast
            // serves all three axes.
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btScalar r = capsule.getRadius();
            // Cylinder plus the two caps as one sphere: radius 1 and half height 2 give pi * (4 +
            // 4/3), about 16.76.
            return kPi * r * r * (2 * capsule.getHalfHeight() + 4 * r / 3);
        }
        default: return 0;
    }
}

}  // namespace engine
