#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Vector3.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPool.h"
#include "tests/support/TestWorld.h"

namespace outpost::testing {

/// The pooled copies of the template named `shot` in flight.
inline std::vector<BulletController*> FlyingShots(const std::string& shot) {
    std::vector<BulletController*> flying;
    for (auto& [prefab, list] : ObjectPool::SharedInstance()->pools) {
        if (prefab->name != shot) continue;
        for (auto& copy : list.GOList)
            if (copy && copy->activeSelf()) flying.push_back(copy->GetComponent<BulletController>());
    }
    return flying;
}

struct ShotsSeen {
    int most = 0;   ///< most copies in flight at once
    int along = 0;  ///< flights seen heading along the facing asked for (summed over frames)
};

/// Steps `world` for `seconds`, watching the copies of `shot` in flight.
inline ShotsSeen WatchShots(TestWorld& world, const std::string& shot, float seconds, engine::Vector3 facing) {
    ShotsSeen seen;
    for (float t = 0; t < seconds; t += engine::Time::deltaTime()) {
        world.StepFrame();
        const auto flying = FlyingShots(shot);
        seen.most = std::max(seen.most, static_cast<int>(flying.size()));
        for (auto* b : flying) seen.along += engine::Vector3::Dot(b->Direction(), facing) > 0.99f;
    }
    return seen;
}

}  // namespace outpost::testing
