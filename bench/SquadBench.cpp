// A commander walking a circle on a navigation mesh with its squad following in formation: the
// whole frame at 60 frames per second (fixed steps, agents, formation upkeep), and its cost per
// troop from 10 to 400 troops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/PathfindingAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/HeroAIController.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Shared set-up for both prefabs. The controller is taken by its base type, so the hero's derived
// controller fits too; it must already be on root, and the animator is added here.
void Dress(engine::GameObject& root, outpost::PlayerAIController& troop, outpost::PlayerAIType type) {
    troop.unitType = type;
    troop.maxHealth = 100;
    troop.damagePerSecond = 10;
    troop.animator = &root.AddComponent<engine::Animator>();
}

// Kept at namespace scope because the mover is given this prefab's address and the object must
// outlive every run.
const engine::Prefab hero{"Hero", [](engine::GameObject& root) {
                              Dress(root, root.AddComponent<outpost::HeroAIController>(), outpost::PlayerAIType::Hero);
                          }};
const engine::Prefab rifleman{"Rifleman", [](engine::GameObject& root) {
                                  root.AddComponent<engine::PathfindingAgent>().maxSpeed = 4;
                                  Dress(root, root.AddComponent<outpost::PlayerAIController>(), outpost::PlayerAIType::Rifleman);
                              }};

/// Ground of 100 x 100 with its mesh, the save records and a commander with `troops` following.
outpost::CharacterTargetMover& Squad(engine::Engine& engine, int troops) {
    // Declared outside the block so that it can still be used once the construction scope has
    // closed.
    outpost::CharacterTargetMover* mover = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        auto& ground = engine::GameObject::Create("Ground");
        // A box 1 high centred at y = -0.5 has its top at y = 0, the height at which the troops
        // are placed.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::NavMeshSource>().size = {100, 1, 100};
        engine::GameObject::Create("Navigation").AddComponent<engine::NavMeshSurface>();
        auto& saveObject = engine::GameObject::Create("SaveSystem");
        auto& data = saveObject.AddComponent<outpost::SaveData>();
        data.playerDamageModifierPerRank.data = {{0.1f, 0.1f, 10, "Private"}};
        saveObject.AddComponent<outpost::SaveSystem>().saveData = &data;
        auto& commander = engine::GameObject::Create("Commander");
        // The point at angle 0 on a circle of radius 10 about the origin. Steer begins there too,
        // pushing along +z, which is the tangent at this point.
        commander.transform().SetPosition({10, 1.5f, 0});
        commander.AddComponent<engine::CharacterController>();
        mover = &commander.AddComponent<outpost::CharacterTargetMover>();
        mover->initialFollower = &hero;
    }
    // Runs one frame with the ground, navigation and commander in place before any troop is added.
    engine.Tick(kFrame);
    for (int i = 0; i < troops; ++i) {
        // Every troop appears at the same point, so the squad needs the warm-up frames in RunSquad
        // to spread out. The dereference below relies on the prefab having added a
        // PlayerAIController.
        auto& troop = engine::Instantiate(rifleman, {10, 0, 0}, engine::Quaternion::identity());
        mover->AddFollowerToFormation(*troop.GetComponent<outpost::PlayerAIController>());
    }
    return *mover;
}

/// Steers the stick round a circle of radius 10 so the squad keeps walking on the mesh.
void Steer() {
    // Half a radian per second, so a full circle takes about 12.6 seconds, or some 754 frames. The
    // stick always has length 1: angle 0 gives (0, 1), and a quarter turn gives (-1, 0).
    const double angle = engine::Time::timeAsDouble() * 0.5;
    engine::Input::SetAxis("Horizontal", static_cast<float>(-std::sin(angle)));
    engine::Input::SetAxis("Vertical", static_cast<float>(std::cos(angle)));
}

void RunSquad(benchmark::State& state) {
    BenchEngine bench("squad");
    const int troops = static_cast<int>(state.range(0));
    auto& mover = Squad(*bench.engine, troops);
    // 120 frames are two seconds, about one radian of the circle.
    for (int i = 0; i < 120; ++i) {  // paths found, the squad under way
        Steer();
        bench.engine->Tick(kFrame);
    }
    for (auto _ : state) {
        // Called before Tick so that the frame about to run sees the new stick direction.
        Steer();
        bench.engine->Tick(kFrame);
    }
    int running = 0;
    // Counts members moving faster than 0.1, since the squared speed is compared with 0.01.
    // Members that are null or have no ai count as not walking.
    for (auto& member : mover.FollowingPlayers())
        running += member && member->ai && member->ai->velocity().sqrMagnitude() > 0.01f ? 1 : 0;
    state.counters["walking"] = running;
    // The two flags together give seconds per iteration divided by troops: a 2 ms frame with 400
    // troops reports 5 microseconds.
    state.counters["per_troop"] =
        benchmark::Counter(static_cast<double>(troops), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SquadFrame(benchmark::State& state) { RunSquad(state); }
BENCHMARK(BM_SquadFrame)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SquadPerTroop(benchmark::State& state) { RunSquad(state); }
// The two sizes are meant to be compared: equal per_troop values mean the frame cost grows in
// proportion to the squad.
BENCHMARK(BM_SquadPerTroop)->Arg(10)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
