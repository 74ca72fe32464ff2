#include "game/presentation/CameraFollow.h"
#include "engine/documents/ComponentRegistration.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<CameraFollow>("outpost::CameraFollow")
                              .Field("target", &CameraFollow::target)
                              .Field("offset", &CameraFollow::offset)
                              .Field("followSpeed", &CameraFollow::followSpeed).AtLeast(0)
                              .Method("Snap", &CameraFollow::Snap);
}  // namespace


void CameraFollow::Snap() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const engine::Vector3 goal = followed->transform().position();
    transform().SetPosition(goal + offset);
    transform().LookAt(goal);
}

void CameraFollow::LateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    if (followSpeed <= 0) {
        Snap();
        return;
    }
    // Frame-rate independent easing: the same share of the gap closes per second at any rate.
    const float share = 1.0f - std::exp(-followSpeed * engine::Time::deltaTime());
    const engine::Vector3 goal = followed->transform().position();
    const engine::Vector3 position = transform().position();
    const engine::Vector3 next = position + (goal + offset - position) * share;
    transform().SetPosition(next);
    // Along the offset, not at the target: a jump of the target (a respawn) moves the view with
    // it instead of swinging it round while the camera catches up.
    transform().LookAt(next - offset);
}

}  // namespace outpost
