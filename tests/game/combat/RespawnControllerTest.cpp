#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/combat/RespawnController.h"
#include "tests/game/squad/SquadFixture.h"

namespace {

using engine::Vector3;
using outpost::PlayerAIType;
using outpost::RespawnController;

/// Where its object stood when it woke: where the template copy was placed.
struct PlacementProbe : engine::Component {
    Vector3 placed;
    void Awake() override { placed = transform().position(); }
};

/// The squad scene (commander at (0, 2, 0) with its hero) and a respawn point at (20, 7, -10)
/// that gives out the fixture's hero template, noting where each copy was placed.
struct Respawning : outpost::testing::SquadFixture {
    engine::Prefab probedHero{"Hero", [this](engine::GameObject& root) {
                                  hero.build(root);
                                  root.AddComponent<PlacementProbe>();
                              }};
    outpost::BoolEvent& respawn = game.Channel<outpost::BoolEvent>("RespawnEvent");
    RespawnController* point = nullptr;
    int steps = 0;
    engine::Subscription counting = world.engine().AddFixedStepHook([this](double) { ++steps; });

    Respawning() {
        world.Build([&] {
            auto& object = engine::GameObject::Create("RespawnPoint");
            object.transform().SetPosition({20, 7, -10});
            point = &object.AddComponent<RespawnController>();
            point->RespawnEvent = &respawn;
            point->heroFollower = &probedHero;
        });
        mover->positionYOffset = 3;  // the new hero's drop is a fixed 1.5, not this
        world.StepFrame();
    }
    Vector3 Commander() const { return game.player->transform().position(); }
    /// Steps frames until the next physics step has run.
    void StepPhysics() {
        const int until = steps + 1;
        while (steps < until) world.StepFrame();
    }
};

TEST_F(Respawning, FindsTheCommanderByItsTag) { EXPECT_EQ(point->playerGO.get(), game.player); }

TEST_F(Respawning, MovesTheCommanderBetweenTwoPhysicsStepsWithItsMoverSwitchedOff) {
    respawn.Raise(false);
    EXPECT_FALSE(mover->enabled());
    EXPECT_EQ(Commander(), Vector3(0, 2, 0));
    StepPhysics();
    EXPECT_EQ(Commander(), Vector3(20, 2, -10));  // the point's ground place, the commander's height
    EXPECT_FALSE(mover->enabled());
    StepPhysics();
    EXPECT_TRUE(mover->enabled());
    world.StepFrames(10);
    EXPECT_EQ(Commander(), Vector3(20, 2, -10));  // the mover does not pull it back
    EXPECT_EQ(mover->followingPlayers.size(), 1u);  // no new hero
    EXPECT_EQ(SavedCount(PlayerAIType::Hero), 0);
}

TEST_F(Respawning, WithANewHeroItJoinsTheSquadBelowTheCommanderAndIsCounted) {
    game.data->playerDamageModifierPerRank.data = {{0.25f, 0.25f, 10, "A"}, {0.25f, 0.25f, 30, "B"}};
    game.data->playerRank = 1;
    health.Raise(&Member(0).gameObject(), 1000);  // the first hero dies
    ASSERT_TRUE(mover->followingPlayers.empty());
    respawn.Raise(true);
    StepPhysics();
    EXPECT_TRUE(mover->followingPlayers.empty());  // not before the mover is back on
    StepPhysics();
    ASSERT_EQ(mover->followingPlayers.size(), 1u);
    auto& fresh = Member(0);
    EXPECT_EQ(fresh.unitType, PlayerAIType::Hero);
    EXPECT_TRUE(fresh.gameObject().activeSelf());
    EXPECT_FALSE(fresh.IsDead);
    EXPECT_EQ(fresh.GetComponent<PlacementProbe>()->placed, Vector3(20, 0.5f, -10));
    EXPECT_EQ(fresh.MaxHealth(), 150);  // the saved rank applied
    EXPECT_EQ(fresh.CurrentHealth, 150);
    EXPECT_EQ(SavedCount(PlayerAIType::Hero), 1);
    // Joined, it rides on the commander at the commander's own offset, as the first hero does.
    EXPECT_EQ(fresh.gameObject().parent(), game.player);
    EXPECT_EQ(fresh.transform().position(), Vector3(20, -1, -10));
}

TEST_F(Respawning, ACommanderGoneMidwayEndsTheRoutineQuietly) {
    respawn.Raise(true);
    engine::Destroy(*game.player);
    StepPhysics();
    StepPhysics();
    StepPhysics();
    EXPECT_FALSE(point->playerGO);
}

TEST_F(Respawning, StopsListeningWhenDestroyed) {
    const std::size_t before = respawn.subscriberCount();
    engine::Destroy(point->gameObject());
    world.StepFrame();
    EXPECT_EQ(respawn.subscriberCount(), before - 1);
    respawn.Raise(true);  // must not reach the freed point
    StepPhysics();
    StepPhysics();
    EXPECT_EQ(Commander(), Vector3(0, 2, 0));
    EXPECT_TRUE(mover->enabled());
}

}  // namespace
