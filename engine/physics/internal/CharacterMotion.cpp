// How the character controller's capsule moves: up by the step offset, across with sliding, then
// back down onto whatever it stands on.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-5f;
constexpr int kSlides = 4;
constexpr float kDegrees = 3.14159265f / 180.0f;

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

bool PhysicsWorld::MoveCharacter(CharacterController& mover, Vector3 motion) {
    if (!mover.state_) return false;
    Sync(mover);  // game code may have put the object elsewhere since the last step
    ColliderState& s = *mover.state_;
    const auto& shape = static_cast<const btConvexShape&>(*s.shape);
    const float skin = std::max(mover.skinWidth(), 1e-3f);
    const float walkable = std::cos(mover.slopeLimit() * kDegrees);
    Transform& t = mover.transform();
    Vector3 pos = t.position() + s.offset;

    auto sweep = [&](Vector3 dir, float distance) { return SweepShape(shape, mover, pos, dir, distance); };
    // Moves along `dir` up to `distance`, stopping `skin` short of what it meets.
    auto travel = [&](Vector3 dir, float distance) {
        Sweep hit = sweep(dir, distance + skin);
        float moved = hit.hit ? std::clamp(hit.distance - skin, 0.0f, distance) : distance;
        pos += dir * moved;
        return hit;
    };

    Vector3 across = Flat(motion);
    float lift = 0;
    if (across.sqrMagnitude() > kTiny * kTiny && mover.stepOffset() > 0) {
        Vector3 before = pos;
        travel(Vector3::up(), mover.stepOffset());
        lift = pos.y - before.y;
    }

    Vector3 remaining = across;
    for (int i = 0; i < kSlides; ++i) {
        float length = remaining.magnitude();
        if (length < kTiny) break;
        Vector3 dir = remaining / length;
        Vector3 start = pos;
        Sweep hit = travel(dir, length);
        if (!hit.hit || hit.distance - skin >= length) break;
        Vector3 rest = dir * (length - Vector3::Distance(start, pos));
        // Along a walkable slope the rest goes up it; against a wall it goes along the wall.
        Vector3 n = hit.normal.y >= walkable ? hit.normal : Flat(hit.normal).normalized();
        if (n == Vector3::zero()) break;
        remaining = rest - n * Vector3::Dot(rest, n);
        if (Vector3::Dot(remaining, across) <= 0) break;  // never turned back by a corner
    }

    if (motion.y > 0) travel(Vector3::up(), motion.y);

    // Down again by the lift and any fall, probing a little further to learn whether it stands.
    float down = lift + std::max(0.0f, -motion.y);
    bool grounded = false;
    if (motion.y <= 0) {
        Sweep hit = sweep(-Vector3::up(), down + 2 * skin);
        if (hit.hit) {
            pos.y -= std::clamp(hit.distance - skin, 0.0f, down);
            grounded = hit.normal.y > 0;
        } else {
            pos.y -= down;
        }
    }

    t.SetPosition(pos - s.offset);
    Place(mover, s, t.hierarchyChangeStamp());
    return grounded;
}

}  // namespace engine
