#pragma once

#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
}

namespace outpost {

/// The coins and tokens that fly between piles, banks, the player and the HUD: copies taken
/// from the scene's `ObjectPool`, shown for a short while and handed back.
class FlyingCurrency {
public:
    /// How long a flying copy is shown before it goes back to the pool.
    static constexpr float kSecondsShown = 2.0f;

    /// Takes a copy of `prefab` from the pool, places it at `position` with no rotation, starts
    /// its tweens, shows it, sends it to `target` (if any) and returns it to the pool after
    /// `kSecondsShown`. Null when there is no pool or it has no copy to give.
    static engine::GameObject* Launch(const engine::Prefab* prefab, const engine::Vector3& position,
                                      const engine::Handle<engine::GameObject>& target);

    /// Points the copy's follower at `target`: the one place a flying object learns where to go.
    static void SendTo(engine::GameObject& flying, const engine::Handle<engine::GameObject>& target);
};

}  // namespace outpost
