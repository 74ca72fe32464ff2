/*
 * Checks how many particles live at a given frame, how emission starts and ends, and how settings,
 * seeds and documents shape the particles. The fixture's Make creates and configures one system,
 * after which tests step the world at 60 frames a second and compare counts or particle values.
 * Expected numbers follow from births at k / rate seconds and a fixed lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/ParticleSystem.h"
#include "tests/support/ComponentDocument.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;
using outpost::testing::TestWorld;

struct Particles : ::testing::Test {
    TestWorld world;  // 60 frames a second
    // Not owned, and null until Make has run; CountsAt relies on it.
    ParticleSystem* system = nullptr;

    ParticleSystem& Make(float rate, float lifetime, bool looping = true, float duration = 5) {
        // The component is added and configured within one Build call, so no frame is stepped with
        // the default settings.
        world.Build([&] {
            system = &engine::GameObject::Create("Sparks").AddComponent<ParticleSystem>();
            system->emissionRate = rate;
            system->startLifetime = lifetime;
            system->looping = looping;
            system->duration = duration;
        });
        return *system;
    }
    // Frames are counted from this call, not from the start of the world, and must be in rising
    // order because the difference to the previous one is stepped.
    std::vector<int> CountsAt(const std::vector<int>& frames) {
        std::vector<int> counts;
        int frame = 0;
        for (int at : frames) {
            world.StepFrames(at - frame);
            frame = at;
            counts.push_back(system->particleCount());
        }
        return counts;
    }
};

struct CountCase {
    const char* name;
    float rate;
    float lifetime;
    // Pairs with `counts` by index, so both lists need the same length.
    std::vector<int> frames;
    std::vector<int> counts;
};

struct ParticleCount : Particles, ::testing::WithParamInterface<CountCase> {};

// Particle k is born k / rate seconds after Play and dies `lifetime` seconds later, so the count
// rises by the rate and levels off at rate × lifetime.
TEST_P(ParticleCount, FollowsTheRateAndTheLifetime) {
    const auto& c = GetParam();
    Make(c.rate, c.lifetime);
    EXPECT_EQ(CountsAt(c.frames), c.counts);
}

// At 10 a second a particle is born every sixth frame; on frame 66 the eleventh arrives as the
// first dies, so the count stays 10. At 600 a second ten are born within a frame, but only those
// less than 0.01 s old at its end remain, which is 6. Births are therefore spread over the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleCount,
    ::testing::Values(CountCase{"TenASecondForOneSecond", 10, 1, {1, 5, 6, 30, 59, 60, 66, 90, 300}, {0, 0, 1, 5, 9, 10, 10, 10, 10}},
                      CountCase{"SixtyASecondForHalfASecond", 60, 0.5f, {1, 2, 29, 30, 31, 120}, {1, 2, 29, 30, 30, 30}},
                      CountCase{"LifetimeShorterThanAFrame", 600, 0.01f, {1, 2, 60}, {6, 6, 6}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Particles, StopEndsEmissionAndLiveParticlesPlayOut) {
    Make(10, 1);
    world.StepFrames(120);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    // The ten live particles were born from 1.1 s to 2.0 s. Half a second after Stop those born
    // after 1.5 s remain, which is 5, and the last one dies on frame 60.
    EXPECT_EQ(CountsAt({1, 30, 59, 60}), (std::vector<int>{10, 5, 1, 0}));
    system->Play();
    EXPECT_TRUE(system->isPlaying());
    world.StepFrames(6);
    EXPECT_EQ(system->particleCount(), 1);
    // Passing true also removes the live particles at once.
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(Particles, NonLoopingSystemEmitsForItsDurationThenStopsPlayingWhenEmpty) {
    Make(10, 1, false, 2);
    world.StepFrames(120);
    EXPECT_EQ(system->particleCount(), 10);
    // Emission ends after 2 s, but unlike after Stop the system counts as playing until its last
    // particle, born at 2.0 s, dies at 3.0 s.
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying());
    world.StepFrames(60);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(Particles, SimulationSpeedAndModifiersShapeEveryParticle) {
    Make(10, 2);
    system->simulationSpeed = 2;
    system->startSpeed = 3;
    system->speedModifier = 0.5f;
    system->startSize = 0.2f;
    system->sizeMultiplier = 3;
    system->startColor = (engine::Color{1, 0, 0, 1});
    // With no spread, particles fly straight along the object's forward, so the position can be
    // predicted.
    system->shapeAngle = 0;
    system->gameObject().transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // forward is +x
    world.StepFrames(30);  // one simulated second
    ASSERT_EQ(system->particleCount(), 10);
    // The ASSERT above guarantees a particle to dereference. The oldest was born at 0.1 of the one
    // simulated second, so its age is 0.9, its path 0.9 × 3 × 0.5 = 1.35 and its size 0.2 × 3 =
    // 0.6.
    const auto& oldest = *std::max_element(system->particles().begin(), system->particles().end(),
                                           [](const auto& a, const auto& b) { return a.age < b.age; });
    EXPECT_NEAR(oldest.age, 0.9f, 1e-4);
    EXPECT_NEAR(oldest.position.x, 0.9f * 3 * 0.5f, 1e-4);
    EXPECT_NEAR(oldest.position.z, 0, 1e-4);
    EXPECT_FLOAT_EQ(oldest.size, 0.6f);
    EXPECT_EQ(oldest.color, (engine::Color{1, 0, 0, 1}));
}

TEST(ParticleSeed, SameSeedReplaysTheSameParticles) {
    auto run = [](std::uint32_t seed) {
        outpost::testing::TestWorldOptions options;
        // The world's seed is the same in each run, so a difference can come from the particle
        // seed alone.
        options.seed = 7;
        TestWorld w(options);
        ParticleSystem* s = nullptr;
        w.Build([&] {
            s = &engine::GameObject::Create("Smoke").AddComponent<ParticleSystem>();
            s->useAutoRandomSeed = false;
            s->randomSeed = seed;
        });
        w.StepFrames(45);
        std::vector<Vector3> positions;
        for (const auto& p : s->particles()) positions.push_back(p.position);
        return positions;
    };
    auto first = run(42);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(Particles, DeactivatingClearsAndReactivatingPlaysAgain) {
    Make(10, 1);
    world.StepFrames(30);
    system->gameObject().SetActive(false);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 0);
    // Activation starts the system again without a call to Play.
    system->gameObject().SetActive(true);
    EXPECT_TRUE(system->isPlaying());
}

TEST(ParticleDocument, SettingsComeFromTheDocument) {
    TestWorld world;
    outpost::testing::ComponentDocument document(world.engine());
    auto& system = document.Add<ParticleSystem>(engine::GameObject::Create("Stream"), R"({
        "type": "engine::ParticleSystem", "emissionRate": 20, "startLifetime": 0.5, "startColor": [1, 0.5, 0, 1],
        "sizeMultiplier": 2, "collisionMask": 256, "simulationSpeed": 1.5, "looping": true, "startSpeed": 12
    })");
    world.StepFrames(60);
    // 20 a second × 0.5 s levels off at 10; the simulation speed of 1.5 changes how soon, not the
    // level.
    EXPECT_EQ(system.particleCount(), 10);
    EXPECT_EQ(system.collisionMask, 256);
    EXPECT_EQ(system.particles().front().color, (engine::Color{1, 0.5f, 0, 1}));
}

}  // namespace
