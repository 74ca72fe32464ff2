// Navigation on a Level 1-sized base: building its mesh, 400 agents steering on it, and 50 roaming
// walkers (agent, animator and roaming routine each) as the base's ambient crowd.
// Level 1 is two chunks of missions around z = 0 and z = 30; the ground covers both with a wall
// between them (open in the middle) and a few buildings as obstacles.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/combat/AIController.h"

namespace {

constexpr double kStep = 0.02;  // one frame is one fixed step

void Box(const char* name, float x, float z, float width, float depth, float top, float height, int area) {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition({x, top - height * 0.5f, z});
    auto& source = go.AddComponent<engine::NavMeshSource>();
    source.size = {width, height, depth};
    source.area = area;
}

engine::NavMeshSurface& LevelOne(engine::Engine& engine) {
    engine::NavMeshSurface* surface = nullptr;
    engine::Engine::ConstructionScope scope(engine);
    Box("Ground", 0, 15, 40, 60, 0, 1, 1);
    Box("Wall west", -11.5f, 15, 17, 1, 2, 2, 0);
    Box("Wall east", 11.5f, 15, 17, 1, 2, 2, 0);
    const float buildings[][2] = {{-12, 5}, {12, 5}, {-12, 38}, {12, 38}, {0, -8}, {0, 42}};
    for (auto& b : buildings) Box("Building", b[0], b[1], 5, 5, 3, 3, 0);
    surface = &engine::GameObject::Create("Navigation").AddComponent<engine::NavMeshSurface>();
    return *surface;
}

engine::Vector3 RandomGoal(engine::RandomSource& random) {
    engine::NavMeshHit hit;
    for (;;) {
        engine::Vector3 probe{random.Range(-19.0f, 19.0f), 0, random.Range(-14.0f, 44.0f)};
        if (engine::NavMesh::SamplePosition(probe, hit, 1.0f, engine::NavMesh::AllAreas)) return hit.position;
    }
}

void BM_NavMeshBuildLevelOne(benchmark::State& state) {
    BenchEngine bench("navmesh-build");
    auto& surface = LevelOne(*bench.engine);
    if (!surface.hasNavMesh()) state.SkipWithError(surface.buildError().c_str());
    for (auto _ : state) benchmark::DoNotOptimize(surface.BuildNavMesh());
}
BENCHMARK(BM_NavMeshBuildLevelOne)->Unit(benchmark::kMillisecond);

void BM_AgentsSteering(benchmark::State& state) {
    BenchEngine bench("navmesh-agents");
    LevelOne(*bench.engine);
    engine::RandomSource random(7);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = engine::GameObject::Create("Walker");
        go.transform().SetPosition(RandomGoal(random));
        agents.push_back(&go.AddComponent<engine::NavMeshAgent>());
    }
    for (auto* agent : agents) agent->SetDestination(RandomGoal(random));
    for (int i = 0; i < 100; ++i) bench.engine->Tick(kStep);  // paths found, the crowd under way

    for (auto _ : state) {
        bench.engine->Tick(kStep);
        for (auto* agent : agents) {
            if (!agent->hasPath() && !agent->pathPending()) agent->SetDestination(RandomGoal(random));
        }
    }
    int walking = 0;
    for (auto* agent : agents) walking += agent->velocity().sqrMagnitude() > 0.01f ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_AgentsSteering)->Arg(400)->Unit(benchmark::kMillisecond);

// One frame of the game with N walkers roaming: new destinations every 2 to 5 s, after waits of
// up to 1 s, so about one walker in ten asks for a path each second.
void BM_RoamingWalkers(benchmark::State& state) {
    BenchEngine bench("navmesh-walkers");
    LevelOne(*bench.engine);
    engine::RandomSource random(11);
    {
        engine::Engine::ConstructionScope scope(*bench.engine);
        for (int i = 0; i < state.range(0); ++i) {
            auto& go = engine::GameObject::Create("Walker");
            go.transform().SetPosition(RandomGoal(random));
            go.AddComponent<engine::NavMeshAgent>().speed = 2;
            auto& walker = go.AddComponent<outpost::AIController>();
            walker.animator = &go.AddComponent<engine::Animator>();
            walker.MaxWaitTime = 1;
            walker.walkRadius = 8;
        }
    }
    for (int i = 0; i < 300; ++i) bench.engine->Tick(kStep);  // everyone under way

    for (auto _ : state) bench.engine->Tick(kStep);
    int walking = 0;
    for (auto* walker : engine::FindObjectsOfType<outpost::AIController>(false))
        walking += walker->agent->velocity().sqrMagnitude() > 0.01f ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_RoamingWalkers)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
