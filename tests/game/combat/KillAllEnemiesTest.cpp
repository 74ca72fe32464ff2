/*
 * Checks that a group of enemies falls at random moments within a short window, using enemies that
 * only note when they are killed. Make() builds the killer and its list, KillAll starts the
 * delays, and stepping the world lets them run out. A lone enemy is killed during the call itself.
 * The IsDead flag matters twice, at the call and again when a delay ends, so an enemy that died in
 * between is not killed a second time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/Time.h"
#include "game/combat/KillAllEnemies.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::KillAllEnemies;
using outpost::testing::TestWorld;

/// Writes down the game time of every killing asked of it.
class CountingKillable : public outpost::IKillable {
public:
    std::vector<double> killedAt;
    // Leaves IsDead alone, yet the cases expect it to be true after a killing, so the caller has
    // to set it.
    void KillEnemy() override { killedAt.push_back(engine::Time::timeAsDouble()); }
    void RespawnEnemy() override {}
};

outpost::testing::TestWorldOptions MillisecondFrames() {
    outpost::testing::TestWorldOptions options;
    options.frameSeconds = 0.001;
    return options;
}

struct KillAll : ::testing::Test {
    // Millisecond frames: the 0.2 s window spans 200 frames, so distinct delays show.
    TestWorld world{MillisecondFrames()};
    KillAllEnemies* killer = nullptr;
    std::vector<CountingKillable*> enemies;

    void Make(int count) {
        world.Build([&] {
            killer = &engine::GameObject::Create("Killer").AddComponent<KillAllEnemies>();
            for (int i = 0; i < count; ++i) {
                auto* enemy = &engine::GameObject::Create("Enemy " + std::to_string(i)).AddComponent<CountingKillable>();
                enemies.push_back(enemy);
                // Both lists are filled in the same order, so the indexes in the case tables name
                // the same enemy in each.
                killer->enemyAIs.push_back(enemy);
            }
        });
        world.StepFrame();
    }
    std::vector<std::size_t> Kills() const {
        std::vector<std::size_t> kills;
        for (auto* enemy : enemies) kills.push_back(enemy->killedAt.size());
        return kills;
    }
};

struct KillCase {
    const char* name;
    int enemies;
    std::vector<int> deadBefore;  ///< dead when KillAll is called
    std::vector<int> dyingMeanwhile;  ///< killed by something else right after the call
    std::vector<std::size_t> killedAtOnce;
    std::vector<std::size_t> killedWithinTheWindow;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the case.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillAllCases : public KillAll, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillAllCases, KillsEachLivingEnemyOnceWithinTheWindow) {
    const KillCase& c = GetParam();
    Make(c.enemies);
    for (int i : c.deadBefore) enemies[static_cast<std::size_t>(i)]->IsDead = true;
    const double calledAt = engine::Time::timeAsDouble();
    killer->KillAll();
    for (int i : c.dyingMeanwhile) enemies[static_cast<std::size_t>(i)]->IsDead = true;
    // No frame has run since the call, so only killings made inside KillAll itself show here.
    EXPECT_EQ(Kills(), c.killedAtOnce);
    // One frame more than the longest delay, so that an enemy drawing the full 0.2 s has fallen
    // too.
    world.StepSeconds(KillAllEnemies::kMaxDelay + 0.001);
    EXPECT_EQ(Kills(), c.killedWithinTheWindow);
    for (auto* enemy : enemies) {
        // A delay ends on a frame, up to 1 ms late; the other half millisecond covers rounding in
        // the clock.
        for (double t : enemy->killedAt) EXPECT_LE(t - calledAt, KillAllEnemies::kMaxDelay + 0.0015);
        EXPECT_EQ(enemy->IsDead, true);
    }
    // Everyone is down now: a second call kills nobody again.
    killer->KillAll();
    world.StepSeconds(KillAllEnemies::kMaxDelay + 0.001);
    EXPECT_EQ(Kills(), c.killedWithinTheWindow);
}

// The last function turns the case names into test names, which GoogleTest allows only letters,
// digits and underscores, hence no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Table, KillAllCases,
    ::testing::Values(KillCase{"ThreeFallWithinTheWindow", 3, {}, {}, {0, 0, 0}, {1, 1, 1}},
                      KillCase{"OneFallsAtOnce", 1, {}, {}, {1}, {1}},
                      KillCase{"NoneIsNothing", 0, {}, {}, {}, {}},
                      KillCase{"TheDeadAreSkipped", 3, {1}, {}, {0, 0, 0}, {1, 0, 1}},
                      KillCase{"ALoneDeadOneIsSkipped", 1, {0}, {}, {0}, {0}},
                      KillCase{"OneDyingDuringItsDelayIsSkipped", 3, {}, {2}, {0, 0, 0}, {1, 1, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KillAll, DelaysComeFromTheEngineRandomSource) {
    Make(3);
    // How long after the call each enemy fell, for a run from `seed`.
    auto run = [&](std::uint32_t seed) {
        // The first run left everyone dead, and KillAll would skip them all.
        for (auto* enemy : enemies) enemy->IsDead = false;
        // Seeded right before the call, so both runs draw the same delays in the same order.
        engine::Random::InitState(seed);
        const double start = engine::Time::timeAsDouble();
        killer->KillAll();
        world.StepSeconds(0.25);
        std::vector<double> delays;
        // The lists keep growing over the runs, so the last entry is the killing of this one.
        for (auto* enemy : enemies) delays.push_back(enemy->killedAt.back() - start);
        return delays;
    };
    const std::vector<double> first = run(7);
    // Not all in one frame: the group falls over a little at a time.
    EXPECT_GT(std::set<double>(first.begin(), first.end()).size(), 1u);
    const std::vector<double> again = run(7);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(again[i], first[i], 1e-6) << "enemy " << i;
}

}  // namespace
