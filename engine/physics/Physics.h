#pragma once

#include <optional>
#include <vector>

#include "engine/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Whether a query meets trigger colliders.
enum class TriggerQuery { Ignore, Include };

/// Queries of the running engine's physics world and its settings. Queries see colliders where
/// the last physics step, `Move` or `SyncTransforms` left them.
class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = 1e30f;

    /// The nearest hit along the ray within `maxDistance` on the layers of `layerMask`.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                             int layerMask = kAllLayers,
                                             TriggerQuery triggers = TriggerQuery::Include);
    /// One hit per collider met (its nearest), nearest first; equal distances in the order the
    /// colliders were made.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers,
                                              TriggerQuery triggers = TriggerQuery::Include);
    /// Colliders overlapping the sphere, in the order they were made.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = kAllLayers,
                                                TriggerQuery triggers = TriggerQuery::Include);

    /// The collision matrix: whether objects on layers `a` and `b` meet (contacts, triggers and
    /// mover sweeps). Everything meets everything at first.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    /// Brings every collider moved by game code since the last step to its object now, for
    /// queries that must see such moves before the next step.
    static void SyncTransforms();
};

}  // namespace engine
