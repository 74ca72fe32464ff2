/*
 * Checks a mission that completes once enough projectile hits have added up. Each raise of the
 * reached-target event adds objectDamage to a running total, but only while the mission is
 * entered; completion also needs work to have started. The tests therefore put entry, hits,
 * StartWork and stepped frames in different orders and watch the reported completions. A second
 * fixture gives the mission a soldier and a vehicle as guards and checks which target, effect and
 * progress bar they end up with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/combat/EnemyAIController.h"
#include "game/combat/VehicleAIController.h"
#include "game/missions/DiscreteMissionController.h"
#include "game/presentation/MissionProgressSlider.h"
#include "tests/support/MissionFixture.h"

namespace {

using outpost::DiscreteMissionController;
using outpost::testing::TestWorld;
using Fixture = outpost::testing::MissionFixture<DiscreteMissionController>;

/// Final value 100, 25 damage a hit: the fourth hit is enough.
struct Discrete : ::testing::Test {
    TestWorld world;
    Fixture f{world};
    DiscreteMissionController& m = *f.mission;
    outpost::VoidEvent& reached = f.game.Channel<outpost::VoidEvent>("NotifyProjectileReachedTarget");

    // The event, final value and damage are in place before Enable opens the mission.
    Discrete() {
        m.NotifyProjectileReachedTarget = &reached;
        m.missionFinalValue = 100;
        m.objectDamage = 25;
        f.Enable();
    }
    void Hit(int times = 1) {
        for (int i = 0; i < times; ++i) reached.Raise();
    }
};

TEST_F(Discrete, CompletesOnTheFirstFrameOfWorkAfterTheFourthHit) {
    m.MissionEntered();
    f.StartWork();
    for (int i = 0; i < 3; ++i) {
        Hit();
        // The frames between hits give the mission the chance to complete too early: 25, 50 and 75
        // are all short of 100.
        world.StepFrames(5);
    }
    EXPECT_TRUE(f.completedIds.empty());
    EXPECT_EQ(m.TotalDamage(), 75);
    Hit();
    // The fourth hit arrives between frames. Raising the event only adds to the total, and
    // completion follows in the next frame, hence hitFrame + 1.
    const int hitFrame = static_cast<int>(engine::Time::frameCount());
    world.StepFrame();
    EXPECT_EQ(f.completedAtFrame, hitFrame + 1);
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
    EXPECT_EQ(m.MissionCompletion(), 100);
    EXPECT_FALSE(m.MissionEnabled());
}

TEST_F(Discrete, HitsCountOnlyBetweenEntryAndExit) {
    Hit(4);
    EXPECT_EQ(m.TotalDamage(), 0);
    m.MissionEntered();
    Hit();
    m.MissionExited();
    Hit(4);
    // Of the nine hits so far only the one between entry and exit counts. Leaving keeps the total
    // but stops the counting, so starting work now completes nothing.
    EXPECT_EQ(m.TotalDamage(), 25);
    f.StartWork();
    world.StepFrames(3);
    EXPECT_TRUE(f.completedIds.empty());
    // Hits from the earlier stay counted; three more complete it.
    m.MissionEntered();
    Hit(3);
    world.StepFrame();
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
}

TEST_F(Discrete, HitsBeforeWorkCompleteItAsSoonAsWorkStarts) {
    m.MissionEntered();
    // Five hits make 125, past the final value. The test steps no frame after StartWork, so that
    // call has to bring the completion by itself.
    Hit(5);
    f.StartWork();
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
    EXPECT_EQ(m.MissionCompletion(), 100);  // capped at the final value
}

// A second entry without an exit must not listen to the event twice, or this one hit would count
// as 50.
TEST_F(Discrete, EnteringAgainCountsEachHitOnce) {
    m.MissionEntered();
    m.MissionEntered();
    Hit();
    EXPECT_EQ(m.TotalDamage(), 25);
}

TEST_F(Discrete, AClosedMissionCannotBeEntered) {
    std::vector<engine::GameObject*> announced;
    // The object that the entered event should carry, which is what the last check compares.
    m.missionTarget = f.zone;
    auto seen = f.game.Channel<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent")
                    .Subscribe([&](outpost::MissionType, int, engine::Handle<engine::GameObject> at) { announced.push_back(at.get()); });
    // Entering a closed mission is ignored as a whole: no hits are counted and no entry is
    // announced. Enabling it again and repeating the same call shows that being closed was the
    // only obstacle.
    m.DisableMision();
    m.MissionEntered();
    Hit();
    EXPECT_EQ(m.TotalDamage(), 0);
    EXPECT_TRUE(announced.empty());
    f.Enable();
    m.MissionEntered();
    EXPECT_EQ(announced, std::vector<engine::GameObject*>{f.zone});
}

TEST_F(Discrete, ProgressShowsTheDamageDoneSoFar) {
    m.MissionEntered();
    f.StartWork();
    // Drops the earlier reports, so the last one left must come from after the two hits: mission
    // 1, 2 x 25 = 50 of 100.
    f.rates.clear();
    Hit(2);
    world.StepFrame();
    ASSERT_FALSE(f.rates.empty());
    EXPECT_EQ(f.rates.back(), (Fixture::Rate{1, 50, 100}));
}

TEST_F(Discrete, AReplayCountsTheHitsAgainFromNothing) {
    m.replayTime = 5;
    m.MissionEntered();
    Hit(4);
    f.StartWork();
    ASSERT_EQ(f.completedIds.size(), 1u);
    // Just past the replay time of 5 s, by when the mission has opened again with its total back
    // at 0.
    world.StepSeconds(5.1);
    ASSERT_TRUE(m.MissionEnabled());
    EXPECT_EQ(m.TotalDamage(), 0);
    m.MissionEntered();
    f.StartWork();
    // Entered and at work again but without new hits, the mission must not complete on the four
    // hits of the first round.
    world.StepFrames(3);
    EXPECT_EQ(f.completedIds.size(), 1u);
    Hit(4);
    world.StepFrame();
    EXPECT_EQ(f.completedIds.size(), 2u);
}

/// A discrete mission guarded by a soldier and a vehicle, each with a firing effect and a bar.
struct GuardedDiscrete : ::testing::Test {
    TestWorld world;
    outpost::testing::GameScene game{world};
    DiscreteMissionController* mission = nullptr;
    outpost::EnemyAIController* soldier = nullptr;
    outpost::VehicleAIController* vehicle = nullptr;

    // With guardPost the mission has an enemyTarget of its own, which its guards take in place of
    // the player. The guards are listed in killableEnemies, and the mission, number 1, is opened
    // by the final raise of 1 once a frame has run.
    void Make(bool guardPost) {
        world.Build([&] {
            auto& object = engine::GameObject::Create("Mission");
            mission = &object.AddComponent<DiscreteMissionController>();
            outpost::testing::WireChannels(*mission);
            mission->missionID = 1;
            if (guardPost) mission->enemyTarget = &engine::GameObject::Create("Post");
            soldier = &Guard<outpost::EnemyAIController>(object);
            vehicle = &Guard<outpost::VehicleAIController>(object);
            mission->killableEnemies = {soldier, vehicle};
        });
        world.StepFrame();
        game.Channel<outpost::IntEvent>("EnableMissionEvent").Raise(1);
    }
    // Builds one guard under the mission's object. The child's name "Flash" has to match the one
    // that Firing looks up, while the bar is found by its component.
    template <class E>
    E& Guard(engine::GameObject& parent) {
        auto& root = engine::GameObject::Create("Guard", &parent);
        auto& enemy = root.AddComponent<E>();
        enemy.objectToEnable = &engine::GameObject::Create("Flash", &root);
        engine::GameObject::Create("Bar", &root).AddComponent<outpost::MissionProgressSlider>();
        return enemy;
    }
    static bool Firing(const outpost::IKillable& enemy) {
        return enemy.gameObject().transform().Find("Flash")->gameObject().activeSelf();
    }
    static outpost::MissionController* BarMission(const outpost::IKillable& enemy) {
        return enemy.gameObject().GetComponentInChildren<outpost::MissionProgressSlider>()->mission.get();
    }
};

TEST_F(GuardedDiscrete, EntrySetsTheSoldiersOnThePlayerAndTheBarsOnTheMission) {
    Make(false);
    EXPECT_FALSE(Firing(*soldier));
    EXPECT_EQ(BarMission(*soldier), mission);  // from creation on
    mission->MissionEntered();
    EXPECT_EQ(soldier->Target.get(), game.player);
    EXPECT_EQ(vehicle->Target.get(), game.player);
    // Both effects are read with no frame stepped since entry. The soldier starts firing within
    // the MissionEntered call; the vehicle has received its target but has not yet had a frame to
    // act on it.
    EXPECT_TRUE(Firing(*soldier));
    EXPECT_FALSE(Firing(*vehicle));  // only soldiers are told to attack here
    EXPECT_EQ(BarMission(*vehicle), mission);
}

TEST_F(GuardedDiscrete, EnemiesWithAPostOfTheirOwnKeepIt) {
    Make(true);
    const engine::GameObject* post = mission->enemyTarget.get();
    // The post is already the target before anyone enters, and entering must not replace it with
    // the player.
    EXPECT_EQ(soldier->Target.get(), post);
    EXPECT_TRUE(Firing(*soldier));  // a soldier with a target attacks from its first frame
    mission->MissionEntered();
    EXPECT_EQ(soldier->Target.get(), post);
    EXPECT_EQ(vehicle->Target.get(), post);
}

}  // namespace
