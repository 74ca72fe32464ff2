#pragma once

#include <string>

#include "engine/Handle.h"
#include "game/combat/EnemyKillable.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace outpost {

/// An enemy soldier standing in a mission area. It does no damage by itself: the mission turns
/// it to its target, sums its damage and addresses hits to it on the shared health channel. At
/// death its live figure is hidden and a copy of its ragdoll body is left in the scene, blown
/// over from the head; a replay brings the figure back at full health. `characterModel` is the
/// live figure, `characterBody` its inactive ragdoll body, copied at each death.
class EnemyAIController : public EnemyKillable {
public:
    engine::Handle<engine::Animator> characterAnimator;
    engine::Handle<engine::Rigidbody> headBody;  ///< inside `characterBody`: where the blast starts
    std::string animationState;                  ///< animator flag of the attack pose; empty for none

    /// Faces the target at once, shows the firing effect and the attack pose.
    void StartAttacking() override;
    /// Hides the figure and its bar and leaves a corpse named "CloneBody" under the body's parent.
    void KillEnemy() override;
    /// Brings the figure back where the enemy stands, at full health, without a target.
    void RespawnEnemy() override;

private:
    void LeaveCorpse();
};

}  // namespace outpost
