/*
 * Checks what a mission shows to the player: the id and fill of its child bar, the text of its
 * reward label and the pickups it pays out. A labelled mission built by hand serves the first two
 * tests, and events raised on the game's channels drive it. The pickup test uses the shared
 * mission fixture and inspects the pool's children after the payout.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionController.h"
#include "game/presentation/LerpObjectToTarget.h"
#include "game/presentation/SliderController.h"
#include "tests/support/GameScene.h"
#include "tests/support/MissionFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WireChannels.h"

namespace {

using engine::GameObject;
using outpost::MissionController;
using outpost::MissionType;
using outpost::testing::TestWorld;

// Builds a mission with id 7, a bar and a reward label as its children. The bar's own id is left
// unset, so the 7 read from it later must have come from the mission.
struct LabelledMission {
    explicit LabelledMission(TestWorld& world) : game(world) {
        world.Build([&] {
            auto& object = GameObject::Create("Mission");
            mission = &object.AddComponent<MissionController>();
            outpost::testing::WireChannels(*mission);
            mission->missionID = 7;
            mission->missionRewardsData.rewardAmount = 25;
            mission->missionFinalValue = 10;
            auto& barObject = GameObject::Create("Bar", &object);
            barObject.AddComponent<engine::Image>();
            bar = &barObject.AddComponent<outpost::SliderController>();
            bar->slider = barObject.GetComponent<engine::Image>();
            outpost::testing::WireChannels(*bar);
            label = &GameObject::Create("Reward", &object).AddComponent<engine::Text>();
            mission->rewardsKey = label;
        });
    }
    outpost::testing::GameScene game;
    MissionController* mission = nullptr;
    outpost::SliderController* bar = nullptr;
    engine::Text* label = nullptr;
};

TEST(MissionPresentation, ChildBarTakesTheMissionIdWhenCreatedAndAgainWhenEnabled) {
    TestWorld world;
    LabelledMission f(world);
    EXPECT_EQ(f.bar->SliderID(), 7);
    // Changing the field alone does not reach the bar. The event has to carry the new id, 9, for
    // the mission to take it as its own and pass the id on.
    f.mission->missionID = 9;  // numbered again by its chunk
    f.game.Channel<outpost::IntEvent>("EnableMissionEvent").Raise(9);
    EXPECT_EQ(f.bar->SliderID(), 9);
    EXPECT_FLOAT_EQ(f.bar->slider->fillAmount, 1);  // enabling reported progress 0 to the bar
}

TEST(MissionPresentation, RewardLabelShowsTheAmountAtFirstRun) {
    TestWorld world;
    LabelledMission f(world);
    EXPECT_EQ(f.label->text, "");
    world.StepFrame();
    EXPECT_EQ(f.label->text, "25");
}

TEST(MissionPresentation, RewardPickupsAreSentToThePlayer) {
    TestWorld world;
    outpost::testing::MissionFixture<MissionController> f(world);
    // A final value of 0 leaves no work to do, so the mission completes and pays its 2 pickups as
    // soon as work starts.
    f.mission->missionFinalValue = 0;
    f.mission->missionRewardsData = {&f.pickup, 2, MissionType::NO_MISSION};
    f.Enable();
    f.StartWork();
    world.StepSeconds(0.2);
    int flying = 0;
    for (auto& pickup : f.pool->gameObject().children()) {
        // Inactive children are pooled copies not in use; the active ones must be exactly the 2 of
        // the reward.
        if (!pickup->activeSelf()) continue;
        auto* flight = pickup->GetComponent<outpost::LerpObjectToTarget>();
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->Target.get(), f.game.player);
        ++flying;
    }
    EXPECT_EQ(flying, 2);
}

}  // namespace
