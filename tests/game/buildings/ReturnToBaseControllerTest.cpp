/*
 * Raises the evacuation event on a return-to-base point and looks at two results: where the
 * commander and the squad land, and how the wait before the next use runs down. MakePoint has to
 * come first in a test, because it saves the level, builds and wires the point, and then grows the
 * squad. The event's bool decides whether the followers travel with the commander.
 */
#include <gtest/gtest.h>

#include "game/buildings/ReturnToBaseController.h"
#include "tests/game/buildings/BuildingFixture.h"

namespace {

using engine::Vector3;
using outpost::BuildingType;
using outpost::PlayerAIType;
using outpost::ReturnToBaseController;

/// A return-to-base point whose spawn point stands at (20, 7, -10), and a squad of three.
struct Evacuating : outpost::testing::BuildingFixture {
    ReturnToBaseController* point = nullptr;
    int steps = 0;
    // Counts physics steps rather than frames, so StepPhysics does not depend on how many steps a
    // frame runs.
    engine::Subscription counting = world.engine().AddFixedStepHook([this](double) { ++steps; });

    void MakePoint(int savedLevel) {
        // The level is saved under id 4 before the building with that id exists, so it is there to
        // be read when the building starts.
        SaveLevel(4, savedLevel);
        point = &Building<ReturnToBaseController>(4, {3, 0, -4}, BuildingType::RTBPoint);
        world.Build([&] {
            auto& spawn = engine::GameObject::Create("Spawn");
            spawn.transform().SetPosition({20, 7, -10});
            point->spawnPoint = &spawn;
            point->RTBEvent = &rtb;
        });
        world.StepFrame();
        GrowTo(3);
    }
    Vector3 Commander() const { return game.player->transform().position(); }
    // Runs whole frames until at least n more physics steps have passed; a frame holding several
    // steps can overshoot n.
    void StepPhysics(int n = 1) {
        const int until = steps + n;
        while (steps < until) world.StepFrame();
    }
};

TEST_F(Evacuating, WithFollowersEveryTroopLandsOnTheCommanderAndTheHeroBelowIt) {
    MakePoint(0);
    rtb.Raise(true);
    EXPECT_FALSE(mover->enabled());
    StepPhysics(2);
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(Commander(), Vector3(20, 2, -10));  // the spawn point's ground place, the commander's height
    for (auto& member : mover->followingPlayers) {
        const float drop = member->unitType == PlayerAIType::Hero ? 1.5f : 0;
        EXPECT_EQ(member->transform().position(), Vector3(20, 2 - drop, -10)) << member->gameObject().name();
    }
}

TEST_F(Evacuating, WithoutFollowersOnlyTheCommanderMoves) {
    MakePoint(0);
    std::vector<Vector3> before;
    for (std::size_t i = 1; i < mover->followingPlayers.size(); ++i) before.push_back(Member(i).transform().position());
    rtb.Raise(false);
    StepPhysics(2);
    EXPECT_EQ(Commander(), Vector3(20, 2, -10));
    for (std::size_t i = 1; i < mover->followingPlayers.size(); ++i) {
        const Vector3 at = Member(i).transform().position();
        EXPECT_GT((at - Vector3(20, 2, -10)).magnitude(), 5) << i;  // still where the squad stood
    }
}

TEST_F(Evacuating, ANinetySecondRowCountsDownEverySecondToZero) {
    MakePoint(2);
    EXPECT_EQ(point->respawnTime, 90);
    EXPECT_EQ(point->CurrentRespawnTime, 0);
    rtb.Raise(false);
    // Read straight after the event, before time moves, so the list starts at 90 and ends with 91
    // entries, 90 down to 0.
    std::vector<int> seen{point->CurrentRespawnTime};
    for (int s = 0; s < 90; ++s) {
        world.StepSeconds(1);
        seen.push_back(point->CurrentRespawnTime);
    }
    std::vector<int> expected;
    for (int left = 90; left >= 0; --left) expected.push_back(left);
    EXPECT_EQ(seen, expected);
    // Five seconds past the end the count must still be 0, not -5.
    world.StepSeconds(5);
    EXPECT_EQ(point->CurrentRespawnTime, 0);
}

// At the maximum level there is no row of its own: the last row's wait time holds.
TEST_F(Evacuating, AtTheMaximumLevelTheLastRowHolds) {
    MakePoint(3);
    EXPECT_EQ(point->respawnTime, 90);
    rtb.Raise(false);
    EXPECT_EQ(point->CurrentRespawnTime, 90);
}

}  // namespace
