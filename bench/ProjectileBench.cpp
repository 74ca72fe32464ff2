// 200 projectiles in flight at 60 frames a second: each flies 20 m in about a second on the
// physics steps with its trigger sphere in the physics world; one that ends is launched again
// from the pool, so every frame also activates and deactivates a few.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPool.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_ProjectilesInFlightPerFrame(benchmark::State& state) {
    BenchEngine bench("projectiles");
    const int count = static_cast<int>(state.range(0));
    engine::Prefab bullet{"Bullet", [](engine::GameObject& root) {
                              auto& sphere = root.AddComponent<engine::SphereCollider>();
                              sphere.SetIsTrigger(true);
                              sphere.SetRadius(0.1f);
                              root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                              root.AddComponent<outpost::BulletController>();
                          }};
    auto& pool = engine::GameObject::Create("Pool").AddComponent<outpost::ObjectPool>();
    pool.CreateObjectPool(&bullet, count, false);
    int launches = 0;
    auto topUp = [&] {
        // Muzzles spread along x, each copy back at its own muzzle.
        int i = 0;
        for (auto& copy : pool.pools.at(&bullet).GOList) {
            ++i;
            if (copy->activeSelf()) continue;
            copy->transform().SetPosition({static_cast<float>(i % 50) * 2.0f, 1.0f + static_cast<float>(i / 50), 0});
            copy->SetActive(true);
            ++launches;
        }
    };
    for (int i = 0; i < 120; ++i) {
        topUp();
        bench.engine->Tick(kFrame);
    }
    launches = 0;
    for (auto _ : state) {
        topUp();
        bench.engine->Tick(kFrame);
    }
    state.counters["in flight"] = count;
    state.counters["launches/frame"] =
        benchmark::Counter(static_cast<double>(launches) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProjectilesInFlightPerFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
