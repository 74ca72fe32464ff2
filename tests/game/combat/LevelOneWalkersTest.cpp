/*
 * Plays the scene "Level 1" and checks that its walkers roam within bounds and that two walls
 * disappear only when the level is loaded again after the chunk was opened. Load() comes first in
 * both tests, and again after a restart. The second test depends on progress that outlives
 * world.Restart().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/combat/AIController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace {

struct LevelOneWalkers : ::testing::Test {
    outpost::testing::TestWorld world;

    void Load() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    static bool WallsStand() {
        return engine::GameObject::Find("Wall west") != nullptr && engine::GameObject::Find("Wall east") != nullptr;
    }
};

TEST_F(LevelOneWalkers, RoamTheBaseOnItsNavigationMesh) {
    Load();
    auto walkers = engine::FindObjectsOfType<outpost::AIController>();
    ASSERT_GE(walkers.size(), 3u);
    ASSERT_LE(walkers.size(), 5u);
    std::vector<engine::Vector3> starts;
    for (auto* w : walkers) {
        // Fatal on failure, because the next line goes through the agent.
        ASSERT_TRUE(w->agent);
        EXPECT_TRUE(w->agent->isOnNavMesh()) << w->gameObject().name();
        starts.push_back(w->transform().position());
    }
    int ran = 0;
    // 900 frames, which is 15 seconds at 60 frames a second. The count adds one per running walker
    // and frame, and any running at all is enough.
    for (int frame = 0; frame < 15 * 60; ++frame) {
        world.StepFrame();
        for (auto* w : walkers) ran += w->animator->GetBool("IsRunning") ? 1 : 0;
    }
    EXPECT_GT(ran, 0);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        const auto at = walkers[i]->transform().position();
        EXPECT_GT(engine::Vector3::Distance(at, starts[i]), 0.5f) << walkers[i]->gameObject().name();
        // On the ground of the first two chunks, short of the walls to the third.
        EXPECT_LE(std::abs(at.x), 15) << walkers[i]->gameObject().name();
        EXPECT_LT(at.z, 49) << walkers[i]->gameObject().name();
    }
}

TEST_F(LevelOneWalkers, TheWallsToTheClosedChunkStandUntilALaunchFindsItOpen) {
    Load();
    EXPECT_TRUE(WallsStand());
    outpost::SaveSystem::Instance()->SetCurrencyAmount(outpost::CurrencyTypes::MONEY, 50);
    auto* depot = engine::GameObject::Find("Supply depot")->GetComponent<outpost::PurchaseMissionController>();
    // Announces the depot's own mission after the money is set; the Watchtower found below shows
    // that the purchase went through.
    world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(depot->MissionID());
    world.StepSeconds(4);
    ASSERT_TRUE(engine::GameObject::Find("Watchtower"));
    EXPECT_TRUE(WallsStand()) << "opened during play: the walls stay";

    world.Restart();
    Load();
    // The mission is not started again after the restart, so the tower must come from saved
    // progress.
    ASSERT_TRUE(engine::GameObject::Find("Watchtower"));
    // Each wall is checked by itself, since WallsStand() would already be false with only one of
    // them gone.
    EXPECT_FALSE(engine::GameObject::Find("Wall west"));
    EXPECT_FALSE(engine::GameObject::Find("Wall east"));
}

}  // namespace
