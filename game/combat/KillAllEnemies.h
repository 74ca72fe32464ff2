#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/combat/IKillable.h"

namespace outpost {

/// Kills a group of killables at once, typically from a mission's completion action. A group of
/// several falls over a little at a time (each within 0.2 s, drawn from the engine's random
/// source) rather than all in one frame.
class KillAllEnemies : public engine::Component {
public:
    std::vector<engine::Handle<IKillable>> enemyAIs;  ///< set in the scene

    static constexpr float kMaxDelay = 0.2f;

    void KillAll();

private:
    engine::Routine KillTimed(engine::Handle<IKillable> enemy, float delay);
    static void KillIfAlive(IKillable* enemy);
};

}  // namespace outpost
