/*
 * Exercises the fight mission on a small hand-built group: who is aimed at, who is hit and how
 * often, and how the fight ends by victory, wipe-out, leaving or replay. The tests enter the
 * mission, start and stop work through its channels, step simulated time and then read the hits,
 * exits and completions that the fixture recorded. Fighting runs in ticks of 0.1 s, so the
 * expected counts are ranges and a state change may show only on the next tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/state/SaveSystem.h"
#include "tests/game/missions/FightFixture.h"

namespace {

using outpost::testing::FightFixture;

using Fight = FightFixture;

// The soldier's 50 and the vehicle's 30 make 80. The fixture has already raised the enabling
// event, so the completion of 0 is read after that event.
TEST_F(Fight, FinalValueIsTheGroupsHealthAtCreation) {
    EXPECT_EQ(mission->MissionFinalValue(), 80);
    EXPECT_EQ(mission->MissionCompletion(), 0);  // enabling keeps it
}

TEST_F(Fight, EnteringSetsTheEnemiesOnThePlayerOnceAndAnnouncesTheTarget) {
    std::vector<engine::GameObject*> announced;
    // The subscription is held in a local so that it lasts through both entries; the second one
    // must add nothing to the list.
    auto seen = game.Channel<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent")
                    .Subscribe([&](outpost::MissionType, int, engine::Handle<engine::GameObject> at) { announced.push_back(at.get()); });
    EXPECT_FALSE(soldierFlash->activeSelf());
    Enter();
    EXPECT_EQ(soldier->Target.get(), game.player);
    EXPECT_EQ(vehicle->Target.get(), game.player);
    EXPECT_TRUE(soldierFlash->activeSelf());
    EXPECT_TRUE(vehicleFlash->activeSelf());
    Enter();
    EXPECT_EQ(announced, std::vector<engine::GameObject*>{missionTarget});
    EXPECT_EQ(mission->playerAIs().size(), 1u);
    EXPECT_EQ(&Member(0), mission->playerAIs()[0].get());
}

// The fixture creates the bar without giving it a mission, so the link checked here is made while
// the game code starts up.
TEST_F(Fight, EnemyBarsFollowTheMission) { EXPECT_EQ(soldierBar->mission.get(), mission); }

// `TEST_F` default-constructs its fixture, so the constructor argument needs a type of its own.
struct GuardedFight : FightFixture {
    GuardedFight() : FightFixture(true) {}
};

TEST_F(GuardedFight, EnemiesWithAPostOfTheirOwnKeepItWhenThePlayerEnters) {
    // The post is the target before anybody has entered, and entering must not replace it with the
    // player.
    EXPECT_EQ(soldier->Target.get(), post);
    EXPECT_EQ(vehicle->Target.get(), post);
    Enter();
    EXPECT_EQ(soldier->Target.get(), post);
    EXPECT_EQ(vehicle->Target.get(), post);
    // The fight itself is the same: the enemies hit the squad.
    StartWork();
    // Starting work sets the fight going and stopping it only silences the squad, so the enemies
    // survive to land their hits.
    StopWork();
    world.StepSeconds(0.5);
    EXPECT_GT(HitsOn(Member(0).gameObject()), 0);
}

TEST_F(Fight, AClosedMissionCannotBeEntered) {
    mission->DisableMision();
    Enter();
    EXPECT_FALSE(mission->alreadyEntered);
    EXPECT_FALSE(soldier->Target.valid());
    EXPECT_TRUE(mission->playerAIs().empty());
}

// One squad size with its expected victim; `squad` counts the hero too, so 1 means the hero alone.
struct DrawCase {
    const char* name;
    std::size_t squad;
    bool heroHit;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class TroopDraw : public Fight, public ::testing::WithParamInterface<DrawCase> {};

// Each 0.1 s the enemies hit one troop with their summed damage (20 + 10 each tick).
TEST_P(TroopDraw, TheHeroIsHitOnlyWhenNobodyElseStands) {
    GrowTo(GetParam().squad);
    // Must follow `GrowTo`, because it changes only the troops that are in the squad at that
    // moment.
    Toughen();
    Enter();
    StartWork();
    StopWork();  // nobody hits back: the enemies stay
    world.StepSeconds(10);
    const int heroHits = HitsOn(Member(0).gameObject());
    int troopHits = 0;
    for (std::size_t i = 1; i < GetParam().squad; ++i) {
        const int own = HitsOn(Member(i).gameObject());
        // With five troops and 80 to 100 ticks, an even draw gives each about 16 to 20 hits, so
        // more than 10 leaves room for chance.
        EXPECT_GT(own, 10) << "troop " << i << " is drawn as often as the others";
        troopHits += own;
    }
    const int ticks = heroHits + troopHits;
    // Ten seconds hold at most 100 ticks of 0.1 s. The lower bound allows for waits that end on a
    // whole frame and so run a little long.
    EXPECT_GE(ticks, 80);
    EXPECT_LE(ticks, 100);
    EXPECT_EQ(heroHits > 0, GetParam().heroHit);
    if (GetParam().heroHit) {
        EXPECT_EQ(heroHits, ticks);
    }
    // The soldier's 20 and the vehicle's 10 arrive as one hit of 30, not as two hits.
    for (auto& hit : hits) EXPECT_EQ(hit.second, 30);
}

INSTANTIATE_TEST_SUITE_P(Table, TroopDraw,
                         ::testing::Values(DrawCase{"HeroAlone", 1, true}, DrawCase{"HeroAndTwoTroops", 3, false},
                                           DrawCase{"HeroAndFiveTroops", 6, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Fight, EnemiesKeepFiringAfterWorkStopsUntilTheCommanderLeaves) {
    GrowTo(3);
    Toughen();
    // Three seconds of squad fire would otherwise kill the enemies and end the mission before the
    // later phases are measured.
    soldier->CurrentHealth = vehicle->CurrentHealth = 1000000;
    Enter();
    StartWork();
    world.StepSeconds(1);
    const int firstSecond = static_cast<int>(hits.size());
    EXPECT_GE(HitsOnEnemies(), 8);
    EXPECT_EQ(HitsOnEnemies() * 2, firstSecond);  // one hit back per hit taken
    for (auto& [who, amount] : hits) {
        if (who == &soldier->gameObject() || who == &vehicle->gameObject()) {
            EXPECT_EQ(amount, SquadDamage());
        }
    }

    StopWork();
    // Cleared after the stop, so the counts that follow cover only the second in which nobody
    // works.
    hits.clear();
    world.StepSeconds(1);
    EXPECT_EQ(HitsOnEnemies(), 0);
    EXPECT_GE(hits.size(), 8u);
    EXPECT_LE(hits.size(), 10u);

    // Working again only brings the return fire back: it does not start a second fight.
    StartWork();
    hits.clear();
    world.StepSeconds(1);
    EXPECT_GE(HitsOnEnemies(), 8);
    EXPECT_EQ(HitsOnEnemies() * 2, static_cast<int>(hits.size()));
    // Ten ticks with one hit each way make 20. A second fight loop running beside the first would
    // go past that.
    EXPECT_LE(hits.size(), 20u);

    mission->MissionExited();
    hits.clear();
    world.StepSeconds(1);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(exits, std::vector<int>{1});
}

TEST_F(Fight, TheSquadWinsByHittingBack) {
    GrowTo(3);
    Toughen();
    Enter();
    StartWork();
    world.StepSeconds(2);
    EXPECT_TRUE(soldier->IsDead);
    EXPECT_TRUE(vehicle->IsDead);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(mission->MissionCompletion(), 80);
    EXPECT_FALSE(mission->MissionEnabled());
    EXPECT_FALSE(mission->IsRoutineRunning("MissionInProgress"));
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_TRUE(game.save->GetMissions().missionData.at(0).missionCompleted);
}

TEST_F(Fight, KillingEveryEnemyCompletesEvenWhileNobodyWorks) {
    GrowTo(2);
    Toughen();
    Enter();
    StartWork();
    StopWork();
    world.StepSeconds(0.5);
    // Each amount is one point above the enemy's full health, 51 against 50 and 31 against 30, so
    // a single hit kills although the squad is not firing.
    health.Raise(&soldier->gameObject(), 51);
    health.Raise(&vehicle->gameObject(), 31);
    EXPECT_EQ(completed, 0);
    // Just over one tick of 0.1 s: the mission is still open right after the kills and completes
    // when the running loop next looks at the group.
    world.StepSeconds(0.11);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(mission->MissionCompletion(), 80);
}

TEST_F(Fight, AWipedOutSquadCancelsTheFightAndAsksForANewHeroOnce) {
    Enter();
    StartWork();
    StopWork();
    world.StepSeconds(1.5);  // 30 a tick: the hero (200 at its rank) falls on the seventh
    EXPECT_TRUE(mission->playerAIs().empty());
    EXPECT_EQ(respawns, std::vector<bool>{true});
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(completed, 0);
    // The mission stays open and its progress flags are back at false, which is the state a fresh
    // entry needs.
    EXPECT_TRUE(mission->MissionEnabled());
    EXPECT_FALSE(mission->alreadyEntered);
    EXPECT_FALSE(mission->missionAlreadyInProgress);
    EXPECT_FALSE(mission->shootingBack);
    EXPECT_FALSE(mission->IsRoutineRunning("MissionInProgress"));
    // More time passes to show that the respawn request is not repeated while the squad is empty.
    world.StepSeconds(2);
    EXPECT_EQ(respawns.size(), 1u);
    EXPECT_EQ(HitsOn(soldier->gameObject()), 0);
}

TEST_F(Fight, ANewEntryAfterLeavingMidWorkFightsAgain) {
    GrowTo(2);
    Toughen();
    soldier->CurrentHealth = vehicle->CurrentHealth = 1000000;
    Enter();
    StartWork();
    world.StepSeconds(0.5);
    // No `StopWork` comes before this, so leaving has to clear the working state by itself; if it
    // did not, the second start could be taken for a fight already under way.
    mission->MissionExited();  // left without letting go first
    Enter();
    StartWork();
    hits.clear();
    world.StepSeconds(0.5);
    EXPECT_GT(HitsOnEnemies(), 0);
}

TEST_F(Fight, AReplayRewindsAtOnceThenRespawnsTheGroupAndReopensAfterTheReplayTime) {
    mission->replayTime = 5;
    GrowTo(3);
    Toughen();
    Enter();
    StartWork();
    while (completed == 0) world.StepFrame();
    // Read on the very frame of completion, so the deadline is that frame's time plus the replay
    // time of 5 s.
    const double reopensAt = engine::Time::timeAsDouble() + 5;
    EXPECT_EQ(rewinds, 1);  // the rewind runs when the replay begins
    // Winning has already raised an exit; clearing it lets the loop below show that the next one
    // comes only with the reopening.
    exits.clear();
    while (!mission->MissionEnabled()) {
        ASSERT_TRUE(soldier->IsDead);
        ASSERT_TRUE(exits.empty());
        // Also bounds the loop if the mission never reopens. The 1e-9 absorbs rounding in the
        // summed frame times.
        ASSERT_LT(engine::Time::timeAsDouble(), reopensAt + 1e-9);
        world.StepFrame();
    }
    // Reopened on the first frame at which the replay time has passed.
    EXPECT_GT(engine::Time::timeAsDouble(), reopensAt - 1e-9);
    // Taking off the frame's duration gives the time of the previous frame, which must still lie
    // before the deadline.
    EXPECT_LT(engine::Time::timeAsDouble() - engine::Time::deltaTime(), reopensAt - 1e-9);
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_FALSE(soldier->IsDead);
    EXPECT_EQ(soldier->CurrentHealth, 50);
    EXPECT_TRUE(vehicle->IsDead);  // vehicles stay destroyed
    EXPECT_EQ(mission->MissionCompletion(), 0);

    // The reopened mission can be entered and fought again.
    Enter();
    StartWork();
    // The vehicle is still dead, so this round is won by killing the soldier alone.
    world.StepSeconds(2);
    EXPECT_EQ(completed, 2);
}

}  // namespace
