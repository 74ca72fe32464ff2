// A fight at 60 frames per second, built from the shipped templates: the commander walking a
// circle on the navigation mesh with its squad in formation, 100 enemy soldiers attacking it from
// a ring, their muzzles keeping about 200 pooled bullets in flight (each ending in a pooled
// impact), and the health traffic of a fight: every 0.1 s one hit at a troop and one at an enemy
// on the shared health channel. Whole frame (fixed steps included), and its cost per troop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/navigation/PathfindingAgent.h"
#include "game/combat/BulletFireController.h"
#include "game/combat/EnemyAIController.h"
#include "game/combat/IKillable.h"
#include "game/combat/ObjectPool.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kEnemies = 100;
constexpr double kShotsPerSecond = 200;  // bullets fly their 20 m in about a second
constexpr double kHitInterval = 0.1;

// The field: the level's save records and commander, a pool of the shipped bullets and their
// impacts, and a ground of 100 x 100 with its navigation mesh.
constexpr const char* kField = R"({"objects": [
  {"name": "SaveSystem", "id": "save", "components": [
    {"component": "outpost::SaveData",
     "playerDamageModifierPerRank": {"data": [
       {"healthRate": 1.0, "damageRate": 1.0, "pointsRequiredForNextRank": 10, "rankName": "Private"}]},
     "playerAITypes": {"Rifleman": "Rifleman", "Autorifleman": "Autorifleman", "Marksman": "Marksman"}},
    {"component": "outpost::SaveSystem", "PlayerRankUpdatedEvent": "PlayerRankUpdatedEvent", "saveData": "save"}]},
  {"name": "Commander", "tag": "Player", "id": "commander", "position": [10, 1.5, 0],
   "components": [
     {"component": "engine::CharacterController"},
     {"component": "engine::Animator"},
     {"component": "outpost::CharacterTargetMover", "initialFollower": "Hero", "formationsBase": "formations base",
      "formationDistance": 1.5, "FollowerAddedEvent": "FollowerAddedEvent", "FollowerRemovedEvent": "FollowerRemovedEvent"}],
   "children": [{"name": "FormationsBase", "id": "formations base", "position": [0, -1.5, 0]}]},
  {"name": "ObjectPool", "components": [{"component": "outpost::ObjectPool", "itemsToPool": [
    {"objectToPool": "Bullet", "amountToPool": 220}, {"objectToPool": "BulletImpact", "amountToPool": 120}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"component": "engine::NavMeshSource", "size": [100, 1, 100]}]},
  {"name": "Navigation", "components": [{"component": "engine::NavMeshSurface"}]}
]})";

struct Enemy {
    outpost::EnemyAIController* ai;
    outpost::BulletFireController* muzzle;
};

class Fight {
public:
    Fight(engine::Engine& engine, int troops) : engine_(engine) {
        engine.scenes().documents().AddScene("Field", kField);
        engine.scenes().LoadScene("Field");
        engine.Tick(kFrame);
        engine.Tick(kFrame);
        commander_ = engine::GameObject::Find("Commander");
        mover_ = commander_->GetComponent<outpost::CharacterTargetMover>();
        const char* types[] = {"Rifleman", "Autorifleman", "Marksman"};
        for (int i = 0; i < troops; ++i) {
            auto& troop = Place(types[i % 3], commander_->transform().position() - engine::Vector3{0, 1.5f, 0});
            mover_->AddFollowerToFormation(*troop.GetComponent<outpost::PlayerAIController>());
        }
        const engine::Prefab* bullet = &Template("Bullet");
        for (int i = 0; i < kEnemies; ++i) enemies_.push_back(Arm(i, *bullet));
        for (auto& [prefab, list] : outpost::ObjectPool::SharedInstance()->pools)
            if (prefab == bullet) bullets_ = &list.GOList;
    }

    /// One frame: the stick, the muzzles due, the hits due, then the engine's tick.
    void Frame() {
        Steer();
        const double now = engine::Time::timeAsDouble();
        for (; shots_ < static_cast<long>(now * kShotsPerSecond); ++shots_) {
            Enemy& enemy = enemies_[static_cast<std::size_t>(shots_ % kEnemies)];
            enemy.ai->RotateTowardsTarget();
            enemy.muzzle->FireOneBullet();
        }
        for (; hits_ < static_cast<long>(now / kHitInterval); ++hits_) Hit();
        engine_.Tick(kFrame);
    }

    int Walking() const {
        int walking = 0;
        for (auto& member : mover_->FollowingPlayers())
            walking += member && member->ai && member->ai->velocity().sqrMagnitude() > 0.01f ? 1 : 0;
        return walking;
    }
    int InFlight() const {
        int alive = 0;
        for (auto& copy : *bullets_) alive += copy && copy->activeSelf() ? 1 : 0;
        return alive;
    }
    int EnemiesAlive() const {
        int alive = 0;
        for (const Enemy& enemy : enemies_) alive += enemy.ai->CurrentHealth > 0 ? 1 : 0;
        return alive;
    }

private:
    const engine::Prefab& Template(const std::string& name) {
        auto& documents = engine_.scenes().documents();
        engine::DocumentBuilder asker(documents, "bench");
        return documents.Template(name, asker);
    }
    engine::GameObject& Place(const std::string& name, engine::Vector3 at) {
        return engine::Instantiate(Template(name), at, engine::Quaternion::identity());
    }

    /// An enemy on a ring round the field's centre, attacking the commander, with a rifle in its
    /// figure's hands so the figure's turn aims it.
    Enemy Arm(int i, const engine::Prefab& bullet) {
        const double angle = 2 * M_PI * i / kEnemies;
        const float radius = 25.0f + static_cast<float>(i % 4) * 4.0f;
        auto& object = Place("EnemySoldier", {radius * static_cast<float>(std::cos(angle)), 0,
                                              radius * static_cast<float>(std::sin(angle))});
        auto* ai = object.GetComponent<outpost::EnemyAIController>();
        ai->Target = commander_;
        ai->StartAttacking();
        auto& rifle = engine::GameObject::Create("Rifle");
        rifle.transform().SetParent(&ai->characterModel->transform(), false);
        rifle.transform().SetLocalPosition({0.25f, 1.2f, 0.7f});
        auto& muzzle = rifle.AddComponent<outpost::BulletFireController>();
        muzzle.shouldFireOnEnable = false;
        muzzle.bulletTemplate = &bullet;
        return {ai, &muzzle};
    }

    /// One hit at a troop and one at an enemy, each in turn. A target is hit on one round and
    /// healed on the next, so nobody falls however long a run lasts.
    void Hit() {
        auto& health = engine_.assets().Get<outpost::SceneObjectIntEvent>("CharacterHealthDecreasedEvent");
        const auto& squad = mover_->FollowingPlayers();
        if (!squad.empty()) {
            const long round = hits_ / static_cast<long>(squad.size());
            const auto& troop = squad[static_cast<std::size_t>(hits_) % squad.size()];
            if (troop) health.Raise(&troop->gameObject(), round % 2 == 0 ? 1 : -1);
        }
        health.Raise(&enemies_[static_cast<std::size_t>(hits_ % kEnemies)].ai->gameObject(), hits_ / kEnemies % 2 == 0 ? 1 : -1);
    }

    /// Steers the stick round a circle so the squad keeps walking on the mesh.
    static void Steer() {
        const double angle = engine::Time::timeAsDouble() * 0.5;
        engine::Input::SetAxis("Horizontal", static_cast<float>(-std::sin(angle)));
        engine::Input::SetAxis("Vertical", static_cast<float>(std::cos(angle)));
    }

    engine::Engine& engine_;
    engine::GameObject* commander_ = nullptr;
    outpost::CharacterTargetMover* mover_ = nullptr;
    std::vector<Enemy> enemies_;
    const std::vector<engine::Handle<engine::GameObject>>* bullets_ = nullptr;
    long shots_ = 0;
    long hits_ = 0;
};

void RunFight(benchmark::State& state) {
    BenchEngine bench("combat");
    const int troops = static_cast<int>(state.range(0));
    Fight fight(*bench.engine, troops);
    for (int i = 0; i < 120; ++i) fight.Frame();  // paths found, the squad under way, bullets in the air
    for (auto _ : state) fight.Frame();
    state.counters["walking"] = fight.Walking();
    state.counters["in flight"] = fight.InFlight();
    state.counters["enemies alive"] = fight.EnemiesAlive();
    state.counters["per_troop"] =
        benchmark::Counter(static_cast<double>(troops), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CombatFrame(benchmark::State& state) { RunFight(state); }
BENCHMARK(BM_CombatFrame)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_CombatPerTroop(benchmark::State& state) { RunFight(state); }
BENCHMARK(BM_CombatPerTroop)->Arg(10)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
