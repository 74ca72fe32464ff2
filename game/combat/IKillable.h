#pragma once

#include <algorithm>

#include "engine/Component.h"
#include "engine/EventChannel.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace outpost {

/// The shared health channel: (character, health change). Positive amounts damage, negative ones
/// heal. Every killable hears every raise and acts only on those naming its own scene object.
using SceneObjectIntEvent = engine::EventChannel<engine::Handle<engine::GameObject>, int>;

/// Base of everything that can be damaged and killed: troops, enemies, destructible props.
/// A killable applies the health changes addressed to it on the shared health channel and, when
/// its health falls below zero, announces its own scene object on the shared killed channel (a
/// scene-object channel) and dies in `KillEnemy`. Missions kill whole groups through `KillEnemy`
/// (skipping those already `IsDead`) and bring them back for a replay through `RespawnEnemy`.
class IKillable : public engine::Component {
public:
    /// What the killable faces, walks to or attacks; set by whoever directs it.
    engine::Handle<engine::GameObject> Target;
    /// Set when its health fell below zero; cleared only by a respawn that brings it back.
    bool IsDead = false;

    virtual void KillEnemy() = 0;
    virtual void RespawnEnemy() = 0;

protected:
    /// Applies a change from the health channel to `health`, never above `ceiling`. Below zero
    /// the health stays at 0, the killable is marked dead and true comes back: the caller then
    /// announces the death. Worked out in 64 bits, so a huge hit or heal cannot wrap around.
    bool ApplyHealthChange(int& health, int change, int ceiling) {
        const long long result = static_cast<long long>(health) - change;
        if (result < 0) {
            health = 0;
            IsDead = true;
            return true;
        }
        health = static_cast<int>(std::min<long long>(result, ceiling));
        return false;
    }
};

}  // namespace outpost
