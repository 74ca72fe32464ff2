#pragma once

// Internal to engine/physics: the running engine's Bullet world.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"
#include "engine/Matrix4x4.h"
#include "engine/Subsystems.h"
#include "engine/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/ColliderState.h"

namespace engine {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

/// The simulation behind the physics components: one per engine, made on first use, stepped in
/// the engine's fixed step after FixedUpdate and before the navigation crowd.
class PhysicsWorld {
public:
    static constexpr Subsystems::Phase kFixedStep = Subsystems::Phase::Physics;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's world.
    static PhysicsWorld& Current();

    /// Puts an enabled collider into the simulation.
    void Enter(Collider& collider);
    /// Takes it out, ending its overlaps with their exits at once.
    void Leave(Collider& collider);
    /// Remakes a collider whose shape or role changed; its overlaps carry on.
    void Rebuild(Collider& collider);
    /// Remakes every collider of an object whose rigidbody came, went or changed kind.
    void Refit(GameObject& object);

    void Step(double dt);
    /// Brings every collider whose object moved to where it now is.
    void SyncTransforms();
    /// The same for one collider.
    void Sync(Collider& collider);

    /// Readies drawing for the frame; false when no body is between two poses.
    bool PrepareDrawing();
    /// Where to draw `transform`, once prepared: its own map, moved with the nearest body at or
    /// above it from the body's simulated pose to the pose between the last two steps that the
    /// frame time has reached. A body moved by game code since the last step is drawn where it is.
    Matrix4x4 DrawnLocalToWorld(const Transform& transform) const;

    /// Moves a character controller's object by `motion`; returns whether it ended standing.
    bool MoveCharacter(CharacterController& mover, Vector3 motion);

    struct Sweep {
        bool hit = false;
        float distance = 0;
        Vector3 normal;
        Vector3 point;
    };
    /// How far `shape` can travel from `from` along the unit `direction` within `distance`,
    /// against solid colliders that meet `self`'s layer; contacts it is moving away from are
    /// ignored, so a shape resting against a wall can leave it.
    Sweep SweepShape(const btConvexShape& shape, const Collider& self, Vector3 from, Vector3 direction,
                     float distance) const;

    /// The solid face straight below `from` within `distance`, as `self` meets it.
    Sweep GroundBelow(const Collider& self, Vector3 from, float distance) const;

    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                      TriggerQuery triggers) const;
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       TriggerQuery triggers) const;
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask,
                                         TriggerQuery triggers) const;

    bool LayersMeet(int a, int b) const { return (meets_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersMeet(int a, int b, bool meet);
    std::array<std::string, LayerMask::kLayerCount>& layerNames() { return layerNames_; }

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    /// Whether two objects of the world may touch: not on the same object, layers that meet.
    bool Meet(const btCollisionObject* a, const btCollisionObject* b) const;
    static btScalar Damping(float drag);
    /// The Bullet body a rigidbody is while it has parts.
    static btRigidBody* BodyOf(const Rigidbody& body);
    static Collider* Owner(const btCollisionObject* object) {
        return static_cast<Collider*>(object->getUserPointer());
    }
    /// The collider of `object` that a contact or query met, from the child index Bullet reports
    /// for it (meaningful for a body of several parts only).
    static Collider* Part(const btCollisionObject* object, int index);

private:
    struct PairKey {
        Collider* a;
        Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
        }
    };
    struct PairState {
        std::uint64_t seen = 0;
        bool trigger = false;
        bool entered = false;  // its enter has been delivered
    };
    struct PairEvent {
        Handle<Collider> a;
        Handle<Collider> b;
        PairKey key;
        bool trigger;
    };
    class Dispatcher;

    /// The filter group of a collider or body and the groups it meets.
    static void GroupOf(ColliderState::Role role, bool trigger, bool kinematic, int& group, int& mask);
    bool Build(Collider& collider);
    // Bodies (PhysicsBodies.cpp): a body is remade whole whenever a part comes or goes.
    void AddPart(Rigidbody& body, Collider& part);
    void RemovePart(Rigidbody& body, Collider& part);
    void MakeBody(Rigidbody& body);
    void DropBody(Rigidbody& body);
    void PlaceBody(Rigidbody& body, std::uint64_t stamp);
    void WriteBackBody(Rigidbody& body);
    void MakeObject(Collider& collider, ColliderState& state);
    void Insert(Collider& collider, ColliderState& state);
    void Unbuild(Collider& collider);
    void Place(Collider& collider, ColliderState& state, std::uint64_t stamp);
    btTransform Pose(const Collider& collider, const ColliderState& state) const;
    void SyncMoved();
    void WriteBack();
    void CollectContacts();
    void DeliverEvents();
    void EndPairsOf(Collider& collider);
    void ForgetPartners(const PairKey& key);
    static PairKey KeyOf(Collider* a, Collider* b);
    static void Notify(const Handle<Collider>& self, const Handle<Collider>& other, bool trigger, bool enter);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider*> members_;  // every collider with an object of its own
    std::vector<Rigidbody*> bodies_;  // every rigidbody with parts
    std::unordered_map<const Transform*, const Rigidbody*> drawn_;  // bodies between two poses
    std::uint64_t drawnIndexed_ = ~std::uint64_t{0};                  // the step drawn_ was made for
    std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;
    std::unordered_map<Collider*, std::vector<Collider*>> partners_;  // each side of every pair
    std::vector<PairEvent> enters_;
    std::vector<PairEvent> exits_;
    std::uint64_t steps_ = 0;
    std::array<std::uint32_t, LayerMask::kLayerCount> meets_;
    std::array<std::string, LayerMask::kLayerCount> layerNames_;
};

}  // namespace engine
