/*
 * Checks a single troop's life: health and death, scaling by rank, following its slot, mission
 * behaviour, and joining or leaving the squad. Most of it is driven by raising the shared events
 * or calling the troop directly, then reading the troop, the squad list and the saved counts.
 * Troops made on their own start at 100 health and aren't members until they join, while those
 * added by growing the squad have a slot to follow and are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/animation/Animator.h"
#include "game/combat/HealthSliderController.h"
#include "game/missions/MissionController.h"
#include "game/squad/FollowerSwapController.h"
#include "tests/game/squad/SquadFixture.h"

namespace {

using engine::Vector3;
using outpost::PlayerAIController;
using outpost::PlayerAIType;
using outpost::testing::SquadFixture;

using Troops = SquadFixture;

// The changes are applied in order to a troop at 100 health; a positive number is damage and a
// negative one heals.
struct HealthCase {
    const char* name;
    std::vector<int> changes;
    int health;
    bool dead;
};

TEST_F(Troops, HealthChangesStopAtZeroAndTheMaximumAndOnePointPastZeroKills) {
    // Reaching 0 isn't death: 100 then 1 kills only with the second change, while 250 does so at
    // once and still leaves the health at 0. Healing is capped: 100 - 30 + 40 would be 110 but
    // stays at 100.
    const HealthCase cases[] = {
        {"damage equal to the health leaves it alive at 0", {100}, 0, false},
        {"one more point kills", {100, 1}, 0, true},
        {"damage beyond the health", {250}, 0, true},
        {"heal at full health stays at the maximum", {-50}, 100, false},
        {"heal after damage", {30, -10}, 80, false},
        {"heal past the maximum", {30, -40}, 100, false},
    };
    world.StepFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& troop = Troop();
        troop.JoinParty();
        std::vector<engine::GameObject*> deaths;
        // The listener refers to the vector above, so it is declared after it and goes out of
        // scope first.
        auto listening = killed.Subscribe([&](engine::Handle<engine::GameObject> who) { deaths.push_back(who.get()); });
        for (int change : c.changes) health.Raise(&troop.gameObject(), change);
        EXPECT_EQ(troop.CurrentHealth, c.health);
        EXPECT_EQ(troop.IsDead, c.dead);
        // Even when two changes are needed to kill, the death must be announced exactly once.
        EXPECT_EQ(deaths.size(), c.dead ? 1u : 0u);
    }
}

TEST_F(Troops, TheHealthBarShowsTheTroopFromCreationAndEachRankUpdate) {
    game.data->playerDamageModifierPerRank.data = {{0.25f, 0.25f, 10, "A"}, {0.25f, 0.25f, 30, "B"}};
    game.data->playerRank = 1;
    auto& troop = Troop();
    auto* bar = troop.healthUI->GetComponent<outpost::HealthSliderController>();
    EXPECT_EQ(bar->Owner(), &troop.gameObject());
    EXPECT_EQ(bar->MaxValue(), 100);
    health.Raise(&troop.gameObject(), 40);
    // 40 damage leaves 60 of 100.
    EXPECT_FLOAT_EQ(bar->slider->fillAmount, 0.6f);
    troop.UpdatePlayerRank();
    // The new maximum is 100 * (1 + 0.25 + 0.25) = 150. The update also refills the health, so the
    // bar goes back to full, and 30 damage then leaves 120 of 150, or 0.8.
    EXPECT_EQ(bar->MaxValue(), 150);
    EXPECT_FLOAT_EQ(bar->slider->fillAmount, 1.0f);
    health.Raise(&troop.gameObject(), 30);
    EXPECT_FLOAT_EQ(bar->slider->fillAmount, 0.8f);
}

TEST_F(Troops, HealthEventsForOthersAreIgnored) {
    auto& troop = Troop();
    auto& other = Troop();
    health.Raise(&other.gameObject(), 500);
    EXPECT_EQ(troop.CurrentHealth, 100);
    EXPECT_FALSE(troop.IsDead);
    EXPECT_TRUE(other.IsDead);
}

TEST_F(Troops, DeathShowsTheRagdollAndTakesTheTroopOutOfTheSquadAndTheSavedCounts) {
    world.StepFrame();
    GrowTo(3);
    auto& dying = Member(1);
    // One point more than the full 100, as exactly 100 would leave the troop alive.
    health.Raise(&dying.gameObject(), 101);
    EXPECT_EQ(mover->followingPlayers.size(), 2u);
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 1);
    // The troop's own object stays active; what changes is which of its parts show, with the
    // ragdoll replacing the living model.
    EXPECT_TRUE(dying.gameObject().activeSelf());
    EXPECT_FALSE(dying.troopAI->activeSelf());
    EXPECT_TRUE(dying.troopRagdoll->activeSelf());
    EXPECT_FALSE(dying.healthUI->activeSelf());
    EXPECT_FALSE(dying.shooterObject->activeSelf());
}

// In the table rows the first number is the health rate and the second the damage rate. The
// expected health and damage come from the template's 100 and 10.
struct RankCase {
    const char* name;
    std::vector<outpost::PlayerRankData> table;
    int rank;
    int health;
    int damage;
};

TEST_F(Troops, RankScalesTheTemplateValuesInSinglePrecision) {
    // Rates are summed from row 0 up to the rank, and the results are rounded up. Two rates of 0.1
    // give a factor just above 1.2, so health lands just above 120 and becomes 121, while ten
    // times that factor rounds to exactly 12 in single precision. At rank 0 only the first row
    // counts: 10 * 1.05 = 10.5 gives 11.
    const RankCase cases[] = {
        {"rates 0.25 at ranks 0 and 1, rank 1", {{0.25f, 0.25f, 10, "A"}, {0.25f, 0.25f, 30, "B"}}, 1, 150, 15},
        {"rates 0.1 sum just above 1.2", {{0.1f, 0.1f, 10, "A"}, {0.1f, 0.1f, 30, "B"}}, 1, 121, 12},
        {"rank 0 uses its own row", {{0.25f, 0.05f, 10, "A"}, {1, 1, 30, "B"}}, 0, 125, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.data->playerDamageModifierPerRank.data = c.table;
        game.data->playerRank = c.rank;
        auto& troop = Troop();
        troop.UpdatePlayerRank();
        EXPECT_EQ(troop.MaxHealth(), c.health);
        EXPECT_EQ(troop.DamagePerSecond(), c.damage);
        EXPECT_EQ(troop.CurrentHealth, c.health);
        // Applied again, it scales the template's values, not its own results.
        troop.UpdatePlayerRank();
        // Scaling the earlier result again would give 225 in the first case instead of 150.
        EXPECT_EQ(troop.MaxHealth(), c.health);
        EXPECT_EQ(troop.DamagePerSecond(), c.damage);
    }
}

TEST_F(Troops, HeroIsRescaledOnEachRankUpdateAsAFreshHeroAtThatRankWouldBe) {
    game.data->playerDamageModifierPerRank.data = {{0.25f, 0.25f, 10, "A"}, {0.25f, 0.25f, 30, "B"}};
    world.StepFrame();
    auto& heroTroop = Member(0);
    // The hero is already scaled at its start, without a rank event: 100 * 1.25 at rank 0.
    EXPECT_EQ(heroTroop.MaxHealth(), 125);
    // The rank is stored before the event is raised, because the hero scales by the stored rank.
    game.data->playerRank = 1;
    rankUpdated.Raise("B");
    // Scaled from the base of 100, not from 125, which would have given 188.
    EXPECT_EQ(heroTroop.MaxHealth(), 150);
    rankUpdated.Raise("B");
    EXPECT_EQ(heroTroop.MaxHealth(), 150);
    // Troops keep their figures: only the hero hears rank changes.
    auto& troop = Troop();
    rankUpdated.Raise("B");
    EXPECT_EQ(troop.MaxHealth(), 100);
}

TEST_F(Troops, AShortRankTableScalesByTheRowsItHoldsAndSaysSo) {
    game.data->playerDamageModifierPerRank.data = {{0.5f, 0.5f, 10, "A"}};
    game.data->playerRank = 3;
    auto& troop = Troop();
    troop.UpdatePlayerRank();
    // Rank 3 would sum four rows, but only the first exists, so the result is 100 * 1.5.
    EXPECT_EQ(troop.MaxHealth(), 150);
    EXPECT_TRUE(world.Logged("rank 3 has no row in the rank table"));
}

TEST_F(Troops, AgentSpeedsUpInProportionToTheGapBeyondTheMinimumDistance) {
    const struct {
        float gap;
        float speed;
    } cases[] = {{6, 8}, {2, 4}, {3, 4}, {12, 16}};
    auto& troop = Troop({0, 0, 0});
    auto& slot = engine::GameObject::Create("Slot");
    troop.Target = &slot;
    for (auto c : cases) {
        slot.transform().SetPosition({c.gap, 0, 0});
        troop.transform().SetPosition({0, 0, 0});
        // Update is called directly, with no frame stepped, so the agent doesn't move and the gap
        // is exactly the one set.
        troop.Update();
        EXPECT_FLOAT_EQ(troop.ai->maxSpeed, c.speed) << "gap " << c.gap;
    }
}

TEST_F(Troops, WhileFollowingEachPathSearchFirstRefreshesTheAgentsSpeed) {
    world.StepFrame();
    GrowTo(2);
    auto& troop = Member(1);
    troop.transform().SetPosition(troop.Target->transform().position() + Vector3(12, 0, 0));
    // No frame runs between moving the troop and this call, so the new speed can only come from
    // the search itself.
    troop.ai->SearchPath();
    EXPECT_FLOAT_EQ(troop.ai->maxSpeed, 16.0f);  // 12 units behind at 4 per 3
    troop.StopFollowing();
    troop.transform().SetPosition(troop.Target->transform().position() + Vector3(6, 0, 0));
    troop.ai->SearchPath();
    // The gap is now 6, which would give 8; the speed staying at 16 shows that searches no longer
    // refresh it once following has stopped.
    EXPECT_FLOAT_EQ(troop.ai->maxSpeed, 16.0f);
}

TEST_F(Troops, FollowingSteersTheAgentToTheSlotFromTheNextFrame) {
    world.StepFrame();
    GrowTo(2);
    auto& troop = Member(1);
    // Joining sets the target only; the agent gets its destination in the next frame.
    EXPECT_FALSE(troop.ai->hasDestination());
    world.StepFrame();
    EXPECT_EQ(troop.ai->destination(), troop.Target->transform().position());
    mover->transform().SetPosition({4, 2, 0});
    world.StepFrame();
    // The slot moved with the commander, so the destination must be renewed while following, not
    // just set once.
    EXPECT_EQ(troop.ai->destination(), troop.Target->transform().position());
}

TEST_F(Troops, AMissionTroopBlinksItsFiringEffectOffFirstWithPeriodTwiceTheFrequency) {
    PlayerAIController* troop = nullptr;
    world.Build([&] {
        auto& object = engine::Instantiate(rifleman);
        troop = object.GetComponent<PlayerAIController>();
        // The mission settings are made in the same build step that creates the troop, before time
        // is stepped.
        troop->inMission = true;
        troop->missionActionAnimation = "Shooting";
        troop->missionRepeatFrequency = 1;
    });
    // The effect starts on and flips each second: off at 1, on at 2, off at 3, on at 4. One full
    // cycle thus takes 2 seconds for a frequency of 1. The samples sit 0.05 s to either side of
    // the flips, so that frame timing can't decide the outcome.
    const struct {
        double at;
        bool on;
    } samples[] = {{0.95, true}, {1.05, false}, {1.95, false}, {2.05, true}, {2.95, true}, {3.05, false}, {4.05, true}};
    double now = 0;
    for (auto s : samples) {
        // The sample times count from the start, so only the difference from the last one is
        // stepped.
        world.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(troop->shooterObject->activeSelf(), s.on) << "at " << s.at << " s";
    }
    EXPECT_TRUE(troop->animator->GetBool("Shooting"));
    troop->JoinParty();
    EXPECT_FALSE(troop->shooterObject->activeSelf());
    world.StepSeconds(2);
    EXPECT_FALSE(troop->shooterObject->activeSelf());  // the blinking ended with the join
    EXPECT_FALSE(troop->animator->GetBool("Shooting"));
}

TEST_F(Troops, HeroShowsRunningFromTheCommandersMotionNotItsOwn) {
    world.StepFrame();
    auto& heroTroop = Member(0);
    world.StepFrame();
    EXPECT_FALSE(heroTroop.animator->GetBool("IsRunning"));
    engine::Input::SetAxis("Vertical", 1);
    // Two frames leave time for the commander's movement to reach the hero's animator.
    world.StepFrames(2);
    EXPECT_TRUE(heroTroop.animator->GetBool("IsRunning"));
    engine::Input::SetAxis("Vertical", 0);
    world.StepFrames(2);
    EXPECT_FALSE(heroTroop.animator->GetBool("IsRunning"));
}

TEST_F(Troops, ATroopOfAMissionCompletedEarlierIsRefusedWhenItAsksToJoin) {
    world.StepFrame();
    outpost::MissionController* mission = nullptr;
    PlayerAIController* standing = nullptr;
    PlayerAIController* hidden = nullptr;
    world.Build([&] {
        auto& zone = engine::GameObject::Create("Mission");
        mission = &zone.AddComponent<outpost::MissionController>();
        standing = engine::Instantiate(rifleman, &zone).GetComponent<PlayerAIController>();
        hidden = engine::Instantiate(rifleman, &zone).GetComponent<PlayerAIController>();
        // This one must be inactive before the mission is marked complete, since that step flags
        // only active children.
        hidden->gameObject().SetActive(false);
    });
    mission->LoadMissionComplete();
    EXPECT_TRUE(standing->ShouldNotBeAddedToParty);
    EXPECT_FALSE(hidden->ShouldNotBeAddedToParty);  // only the active children
    standing->JoinParty();
    // A refused troop is switched off when it asks to join, and neither the squad nor the saved
    // count grows.
    EXPECT_FALSE(standing->gameObject().activeSelf());
    EXPECT_EQ(mover->followingPlayers.size(), 1u);
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 0);
}

TEST_F(Troops, LeavingTakesItOutOfTheSquadAndCanMakeItDisappear) {
    world.StepFrame();
    GrowTo(3);
    // Both references are taken before anyone leaves, as the first departure moves the later
    // member down to index 1.
    auto& staying = Member(1);
    auto& going = Member(2);
    staying.LeaveParty(false);
    going.LeaveParty(true);
    EXPECT_EQ(mover->followingPlayers.size(), 1u);
    EXPECT_TRUE(staying.gameObject().activeSelf());
    EXPECT_FALSE(going.gameObject().activeSelf());
    // Both kinds of leaving lower the count, so the two riflemen bring it from 2 to 0.
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 0);
    EXPECT_TRUE(world.Logged("Leave! Rifleman"));
}

TEST_F(Troops, SwapLeavesOldTroopsStandingWhereTheyWereLastSentAndCountsOnlyTheNewOnes) {
    world.StepFrame();
    GrowTo(3);
    auto oldTroop = mover->followingPlayers[2];
    outpost::FollowerSwapController* swap = nullptr;
    PlayerAIController* fresh = nullptr;
    world.Build([&] {
        fresh = &Troop();
        auto& object = engine::GameObject::Create("Swap");
        swap = &object.AddComponent<outpost::FollowerSwapController>();
        swap->followersToAdd = {fresh};
    });
    // This frame sends the old troop to its slot, so there is a last destination to compare with.
    world.StepFrame();
    const Vector3 lastDestination = oldTroop->ai->destination();
    swap->SwapFollowers();
    ASSERT_EQ(mover->followingPlayers.size(), 1u);
    EXPECT_EQ(&Member(0), fresh);
    EXPECT_TRUE(oldTroop->gameObject().activeSelf());
    EXPECT_EQ(oldTroop->transform().parent(), nullptr);
    // The two old riflemen stay counted and the new one adds one more; the hero was never in the
    // count.
    EXPECT_EQ(SavedCount(PlayerAIType::Rifleman), 3);
    // Moving the commander would shift the destination of a troop that still followed, so an
    // unchanged one shows that the old troop was let go.
    mover->transform().SetPosition({10, 2, 10});
    world.StepFrames(3);
    EXPECT_EQ(oldTroop->ai->destination(), lastDestination);
}

TEST_F(Troops, RespawnOfATroopOnlySaysSo) {
    auto& troop = Troop();
    troop.RespawnEnemy();
    EXPECT_TRUE(world.Logged("IOU: Respawn XD"));
    EXPECT_FALSE(troop.IsDead);
}

}  // namespace
