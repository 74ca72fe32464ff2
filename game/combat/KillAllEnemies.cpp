#include "game/combat/KillAllEnemies.h"

#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<KillAllEnemies>("outpost::KillAllEnemies")
                              .Field("enemyAIs", &KillAllEnemies::enemyAIs)
                              .Method("KillAll", &KillAllEnemies::KillAll);
}  // namespace

void KillAllEnemies::KillAll() {
    if (enemyAIs.size() == 1) {
        KillIfAlive(enemyAIs.front().get());
        return;
    }
    for (const auto& enemy : enemyAIs) StartRoutine("KillTimed", KillTimed(enemy, engine::Random::Range(0.0f, kMaxDelay)));
}

engine::Routine KillAllEnemies::KillTimed(engine::Handle<IKillable> enemy, float delay) {
    co_await engine::WaitSeconds{delay};
    KillIfAlive(enemy.get());
}

void KillAllEnemies::KillIfAlive(IKillable* enemy) {
    if (!enemy || enemy->IsDead) return;
    enemy->KillEnemy();
    // A killing that bypasses the health channel still has to count as a death for the
    // missions that wait for the group to fall, and must not be repeated by a second call.
    enemy->IsDead = true;
}

}  // namespace outpost
