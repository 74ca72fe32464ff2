/*
 * Tests one mission in a small built world, from opening and working to completion, reward, replay
 * and missing references. MissionTest holds the world, a fixture that records the channel events,
 * and a shortcut to the mission; a test opens the mission, raises the start event and steps frames
 * or seconds. The first step of work happens inside the start event itself and one more follows
 * per frame, which is where the frame counts come from. Tests that care only about what completion
 * does set the final value to 0, so that starting the work completes it at once. The last tests
 * destroy objects the mission refers to and check that it carries on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "platform/analytics/DesignEventSdk.h"
#include "tests/support/MissionFixture.h"

namespace {

using outpost::CurrencyTypes;
using outpost::MissionController;
using outpost::MissionType;
using outpost::testing::TestWorld;
using outpost::testing::TweenState;
using Fixture = outpost::testing::MissionFixture<MissionController>;

// The members build on each other in this order: the fixture needs the world and `m` needs the
// fixture. The constructor's body runs after all of them, so design events sent during the
// building are dropped too and each test counts from zero.
struct MissionTest : ::testing::Test {
    MissionTest() { platform::DesignEventSdk::Reset(); }
    TestWorld world;
    Fixture f{world};
    MissionController& m = *f.mission;
};

TEST_F(MissionTest, FinalValue120Completes120FramesAfterWorkStarts) {
    f.Enable();
    f.StartWork();
    const int startFrame = static_cast<int>(engine::Time::frameCount());
    // The first step is taken within the start event, before any frame has passed, so 119 more
    // frames bring the counter to 120.
    EXPECT_EQ(m.missionCompletion, 1);
    world.StepFrames(119);
    EXPECT_EQ(m.missionCompletion, 120);
    EXPECT_TRUE(f.completedIds.empty());
    // Reaching the final value does not complete the mission in the same frame; the completion
    // comes one frame later, 120 frames after the start.
    world.StepFrame();
    EXPECT_EQ(f.completedAtFrame, startFrame + 120);
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
    EXPECT_FALSE(m.MissionEnabled());
}

// One way in which a start event must be ignored. Each row breaks a single condition: the first
// uses another id on an open mission, the second the right id on a closed one.
struct StartCase {
    const char* name;
    bool enable;
    int startedId;
};

// Makes a failing case print its name; without it the test library would print the struct's raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartFilter : public MissionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartFilter, OnlyItsOwnIdWhileEnabledStartsWork) {
    if (GetParam().enable) f.Enable();
    f.StartWork(GetParam().startedId);
    world.StepFrames(3);
    EXPECT_EQ(m.missionCompletion, 0);
    EXPECT_FALSE(m.IsRoutineRunning("MissionInProgress"));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, StartFilter,
                         ::testing::Values(StartCase{"OtherId", true, 2}, StartCase{"Disabled", false, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MissionTest, StoppingKeepsTheCounterAndWorkingAgainContinues) {
    f.Enable();
    f.StartWork();
    world.StepFrames(9);
    f.StopWork();
    // One step at the start and nine frames make 10. Stopping keeps that number, and the next
    // start takes its own immediate step to 11.
    EXPECT_EQ(m.missionCompletion, 10);
    world.StepFrames(5);
    EXPECT_EQ(m.missionCompletion, 10);
    f.StartWork();
    EXPECT_EQ(m.missionCompletion, 11);
}

TEST_F(MissionTest, ZeroFinalValueCompletesOnTheFirstStep) {
    m.missionFinalValue = 0;
    f.Enable();
    f.StartWork();
    // No frame is stepped here: the whole completion runs inside the start event. Many tests below
    // rely on this to finish a mission in one call.
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
}

TEST_F(MissionTest, CompletionSavesRaisesInOrderAndSendsTheDesignEventOnce) {
    m.missionFinalValue = 2;
    f.Enable();
    // Drops whatever opening the mission has reported, so only the rates of the work itself are
    // compared.
    f.rates.clear();
    f.StartWork();
    world.StepFrames(2);
    // Each entry is the id, the counter and the final value. The start reports 1 of 2, the first
    // frame 2 of 2, and the second frame completes the mission and reports 2 of 2 once more.
    EXPECT_EQ(f.rates, (std::vector<Fixture::Rate>{{1, 1, 2}, {1, 2, 2}, {1, 2, 2}}));
    EXPECT_EQ(f.exits, std::vector<int>{1});
    EXPECT_EQ(f.completions, 1);
    auto& records = f.game.save->GetMissions().missionData;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].missionCompleted);
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), (std::vector<std::string>{"MissionCompleted:1"}));
    // A completed mission ignores stop and start events.
    f.StopWork();
    f.StartWork();
    EXPECT_FALSE(m.IsRoutineRunning("MissionInProgress"));
}

TEST_F(MissionTest, CompletionEffectsComeInTheirOrder) {
    m.missionFinalValue = 0;
    m.missionRewardsData = {&f.pickup, 1, MissionType::NO_MISSION};
    // A replay time makes completion start the RestartMission routine, so the test can see whether
    // that happens before or after the exit event.
    m.replayTime = 10;
    f.Enable();
    // Each callback below writes down its own event together with the state it finds at that
    // moment, so one list shows both the order of the events and what was already done when they
    // came. The callbacks are added after Enable, which keeps the opening out of the list.
    std::vector<std::string> order;
    auto saved = [&] {
        auto& records = f.game.save->GetMissions().missionData;
        return !records.empty() && records[0].missionCompleted ? "saved" : "unsaved";
    };
    auto designEvents = [] { return std::to_string(platform::DesignEventSdk::EventNames().size()); };
    std::vector<engine::Subscription> subs;
    subs.push_back(f.game.Channel<outpost::IntIntIntEvent>("MissionCompletionRateEvent").Subscribe([&](int, int, int) {
        order.push_back(std::string("rate ") + saved() + " events " + designEvents() + (m.MissionEnabled() ? " open" : " closed"));
    }));
    subs.push_back(f.game.Channel<outpost::IntEvent>("MissionIDCompletedEvent").Subscribe([&](int) {
        order.push_back("completed tween " + TweenState(*f.tween));
    }));
    f.zone->GetComponent<outpost::MissionObjectController>()->actionToExecute.Add([&] {
        order.push_back("zone tween " + TweenState(*f.tween));
    });
    subs.push_back(f.game.Channel<outpost::IntPairEvent>("UpdateWorkerUnitsEvent").Subscribe([&](int, int) {
        order.push_back("units paid " + std::to_string(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS)));
    }));
    subs.push_back(f.game.Channel<outpost::IntEvent>("MissionExitedEvent").Subscribe([&](int) {
        order.push_back("exited replay " + std::string(m.IsRoutineRunning("RestartMission") ? "on" : "off") + " events " +
                        designEvents());
    }));
    f.StartWork();
    // Listeners may rely on this order: the record is saved, the design event sent and the mission
    // closed before the rate is raised; the indicator turns between the completed event and the
    // zone's action; the reward is paid before the exit. The replay is still off at the exit and
    // running once the call returns.
    EXPECT_EQ(order, (std::vector<std::string>{"rate saved events 1 closed", "completed tween backward", "zone tween forward",
                                               "units paid 1", "exited replay off events 1"}));
    EXPECT_TRUE(m.IsRoutineRunning("RestartMission"));
    EXPECT_EQ(designEvents(), "1") << "one design event per completion";
}

TEST_F(MissionTest, SwitchingOffMidWorkKeepsTheCounterAndWorkResumesOnTheNextStart) {
    f.Enable();
    f.StartWork();
    world.StepFrames(10);
    m.gameObject().SetActive(false);
    // Switching the object off ends the work routine, and switching it on again does not bring it
    // back: the counter stays at 1 + 10 = 11 until a new start event takes it to 12.
    EXPECT_FALSE(m.IsRoutineRunning("MissionInProgress"));
    world.StepFrames(5);
    m.gameObject().SetActive(true);
    world.StepFrames(5);
    EXPECT_EQ(m.missionCompletion, 11);
    f.StartWork();
    EXPECT_EQ(m.missionCompletion, 12);
}

TEST_F(MissionTest, EveryOpeningInvokesTheOnEnableCallbacks) {
    int opened = 0;
    m.InvokeOnEnable.Add([&] { ++opened; });
    f.Enable();
    // Closes the mission so that the next Enable is a real second opening.
    m.DisableMision();
    EXPECT_FALSE(m.MissionEnabled());
    f.Enable();
    EXPECT_EQ(opened, 2);
}

TEST_F(MissionTest, RestartMissionBaseReopensTheSavedRecordAfterTheReplayTime) {
    m.replayTime = 5;
    m.missionFinalValue = 0;
    f.Enable();
    f.StartWork();
    // Completion has already started the ordinary replay. It is stopped here so that only
    // RestartMissionBase can reopen the mission.
    m.StopRoutine("RestartMission");
    m.StartRoutine("RestartMissionBase", m.RestartMissionBase());
    world.StepSeconds(4.9);
    EXPECT_FALSE(m.MissionEnabled());
    EXPECT_TRUE(f.game.save->GetMissions().missionData.at(0).missionCompleted);
    world.StepSeconds(0.1);
    EXPECT_TRUE(m.MissionEnabled());
    // This is where it differs from the ordinary replay, which reopens the mission but leaves the
    // saved record completed.
    EXPECT_FALSE(f.game.save->GetMissions().missionData.at(0).missionCompleted);
    EXPECT_EQ(platform::DesignEventSdk::EventNames().size(), 2u);  // one for the completion, one for the reset
}

TEST_F(MissionTest, IndicatorTweenIsRewoundOnEnableAndPlayedOnCompletion) {
    m.missionFinalValue = 0;
    f.Enable();
    EXPECT_EQ(TweenState(*f.tween), "backward");
    // On opening, the indicator is placed just short of its end, by the turn-around time, and runs
    // backward from there.
    EXPECT_FLOAT_EQ(f.tween->tweenTimer, f.tween->duration - outpost::XTweener::kTurnAround);
    // Switches the tween off by hand, so the checks below pass only if completion itself enables
    // it and sets it playing from 0.
    f.tween->SetEnabled(false);
    f.tween->playing = false;
    f.StartWork();
    EXPECT_EQ(TweenState(*f.tween), "forward");
    EXPECT_FLOAT_EQ(f.tween->tweenTimer, 0);
}

TEST_F(MissionTest, MissionWithoutIndicatorStillEnablesAndCompletes) {
    // The indicator is optional; opening and completing both touch it and must cope with null.
    m.missionProgressIndicator = nullptr;
    m.missionFinalValue = 0;
    f.Enable();
    f.StartWork();
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
}

TEST_F(MissionTest, RewardOfThreeSpawnsPickupsAtTenthsOfASecondAndPays) {
    m.missionFinalValue = 0;
    m.missionRewardsData = {&f.pickup, 3, MissionType::NO_MISSION};
    f.Enable();
    f.StartWork();
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 3);
    // The whole reward is paid in one event at completion, before the first pickup has appeared.
    // The pickups are only for show and do not pay again.
    EXPECT_EQ(f.workerUnitEvents, (std::vector<std::pair<int, int>>{{3, 1}}));
    std::vector<int> activeByFrame;
    // Entry i holds the count after i + 1 frames. At 60 frames a second 0.1 s is 6 frames, so the
    // three pickups show up at entries 5, 11 and 17.
    for (int frame = 1; frame <= 18; ++frame) {
        world.StepFrame();
        activeByFrame.push_back(f.ActivePickups());
    }
    EXPECT_EQ(activeByFrame[4], 0);   // 5 frames: < 0.1 s
    EXPECT_EQ(activeByFrame[5], 1);   // 0.1 s
    EXPECT_EQ(activeByFrame[11], 2);  // 0.2 s
    EXPECT_EQ(activeByFrame[17], 3);  // 0.3 s
    for (auto& pickup : f.pool->gameObject().children()) {
        if (!pickup->activeSelf()) continue;
        // Pickups are scattered up to 0.5 around the expected point, with a little room for
        // rounding.
        EXPECT_LE(engine::Vector3::Distance(pickup->transform().position(), {10, 0, 10}), 0.5f + 1e-4f);
    }
    // The last pickup appeared at 0.3 s, the moment the loop ended, so two more seconds are just
    // enough for all three to go back.
    world.StepSeconds(2.0);
    EXPECT_EQ(f.ActivePickups(), 0);  // each returned 2 s after it appeared
}

TEST_F(MissionTest, WithoutARewardTemplateNothingIsPaid) {
    m.missionFinalValue = 0;
    // The amount and the new type are set on purpose: without a template neither is used, and the
    // mission keeps its type.
    m.missionRewardsData = {nullptr, 3, MissionType::PLANT};
    f.Enable();
    f.StartWork();
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 0);
    EXPECT_TRUE(f.workerUnitEvents.empty());
    EXPECT_EQ(m.GetMissionType(), MissionType::SHOOTING);
}

TEST_F(MissionTest, ChangeToMissionReplacesTheTypeAfterThePayout) {
    m.missionFinalValue = 0;
    m.missionRewardsData = {&f.pickup, 1, MissionType::PLANT};
    f.Enable();
    f.StartWork();
    // The same new type as in the test above, but with a template, so this time it replaces the
    // old one.
    EXPECT_EQ(m.GetMissionType(), MissionType::PLANT);
}

TEST_F(MissionTest, ReplayRewindsOnceAndReenablesWithTheCounterAtZero) {
    m.replayTime = 30;
    m.missionFinalValue = 3;
    f.Enable();
    f.StartWork();
    // Final value 3 takes step 1 at the start, steps 2 and 3 in two frames, and completes in the
    // third. The 30 s begin there, so 29.9 s must still find the mission closed.
    world.StepFrames(3);
    ASSERT_FALSE(m.MissionEnabled());
    world.StepSeconds(29.9);
    EXPECT_FALSE(m.MissionEnabled());
    EXPECT_EQ(f.rewinds, 0);
    world.StepSeconds(0.1);
    EXPECT_TRUE(m.MissionEnabled());
    EXPECT_EQ(m.missionCompletion, 0);
    // The zone's rewind runs when the mission reopens, not when it completes, and only once.
    EXPECT_EQ(f.rewinds, 1);
    EXPECT_EQ(f.completions, 1);
    // The saved record keeps its completed state until the next launch.
    EXPECT_TRUE(f.game.save->GetMissions().missionData.at(0).missionCompleted);
}

TEST_F(MissionTest, RespawnRestartsTheMissionAfterTheReplayTimeWhenAsked) {
    m.replayTime = 5;
    auto& respawn = f.game.Channel<outpost::BoolEvent>("RespawnEvent");
    // The first event carries true and changes nothing, the later one carries false and restarts
    // the mission: the mission's own setting decides, not the value sent. Six seconds are more
    // than the replay time, so a restart would have shown.
    respawn.Raise(true);
    world.StepSeconds(6);
    EXPECT_FALSE(m.MissionEnabled());

    m.shouldRestartOnRespawn = true;
    respawn.Raise(false);
    world.StepSeconds(4.9);
    EXPECT_FALSE(m.MissionEnabled());
    EXPECT_EQ(f.rewinds, 0);
    world.StepSeconds(0.1);
    EXPECT_TRUE(m.MissionEnabled());
    EXPECT_EQ(f.rewinds, 1);
}

TEST_F(MissionTest, RestartMissionTimedEnablesAtOnceOrAfterTheRemainingTime) {
    // Returns true when the mission opens at once. A time that has already run out, negative or 0,
    // counts as due.
    EXPECT_TRUE(m.RestartMissionTimed(-3));
    EXPECT_TRUE(m.MissionEnabled());
    EXPECT_TRUE(m.RestartMissionTimed(0));
    EXPECT_TRUE(m.MissionEnabled());
    // Time is still left, so the call returns false, and it also closes the mission that the lines
    // above had opened.
    EXPECT_FALSE(m.RestartMissionTimed(2));
    EXPECT_FALSE(m.MissionEnabled());
    EXPECT_FLOAT_EQ(m.remainingTime, 2);
    world.StepSeconds(1.9);
    EXPECT_FALSE(m.MissionEnabled());
    world.StepSeconds(0.1);
    EXPECT_TRUE(m.MissionEnabled());
}

TEST_F(MissionTest, APendingReplayTimeWaitsForTheMissionToBeSwitchedOn) {
    m.gameObject().SetActive(false);
    // Asked for while the object is off, the replay does not run out there: 3 s pass without
    // opening it, though it needs only 1. It opens within a second of being switched on.
    EXPECT_FALSE(m.RestartMissionTimed(1));
    world.StepSeconds(3);
    EXPECT_FALSE(m.MissionEnabled());
    m.gameObject().SetActive(true);
    world.StepSeconds(1);
    EXPECT_TRUE(m.MissionEnabled());
}

TEST_F(MissionTest, APendingReplayKeepsCountingWhileTheMissionIsSwitchedOff) {
    m.RestartMissionTimed(2);
    world.StepSeconds(1);
    // Here the replay was already counting before the switch-off, and the time spent off counts
    // too: 1 + 0.5 + 0.4 = 1.9 s is short of 2, and 0.2 s more passes it.
    m.gameObject().SetActive(false);
    world.StepSeconds(0.5);
    m.gameObject().SetActive(true);
    world.StepSeconds(0.4);
    EXPECT_FALSE(m.MissionEnabled());
    world.StepSeconds(0.2);
    EXPECT_TRUE(m.MissionEnabled());
}

TEST_F(MissionTest, ANewerReplayTimeReplacesThePendingOne) {
    m.RestartMissionTimed(2);
    m.RestartMissionTimed(5);
    // Well past the 2 s of the first request, so a replay that had not been replaced would have
    // opened the mission by now.
    world.StepSeconds(4.9);
    EXPECT_FALSE(m.MissionEnabled());
    world.StepSeconds(0.2);
    EXPECT_TRUE(m.MissionEnabled());
}

TEST_F(MissionTest, OpeningTheMissionCancelsAPendingReplaySoWorkIsNotReset) {
    // High enough that the mission cannot complete during the test.
    m.missionFinalValue = 1000;
    m.RestartMissionTimed(2);
    f.Enable();
    f.StartWork();
    // Nearly 3 s, so the moment of the 2 s replay lies in the middle of the work. Had it fired,
    // the counter would have gone back to 0; instead it reaches 1 + 179 = 180.
    world.StepFrames(179);
    EXPECT_EQ(m.missionCompletion, 180);
    EXPECT_TRUE(m.MissionEnabled());
}

TEST_F(MissionTest, ASecondStartWhileWorkingNeitherSpeedsUpNorPaysTwice) {
    m.missionFinalValue = 3;
    m.missionRewardsData = {&f.pickup, 2, MissionType::NO_MISSION};
    f.Enable();
    f.StartWork();
    f.StartWork();
    // A second start that took its own immediate step would show 2 here.
    EXPECT_EQ(m.missionCompletion, 1);
    // Three frames would complete the mission; the extra ones give a second routine time to
    // complete and pay again if there were one.
    world.StepFrames(5);
    EXPECT_EQ(f.completedIds, std::vector<int>{1});
    EXPECT_EQ(f.workerUnitEvents.size(), 1u);
    EXPECT_EQ(f.game.save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS), 2);
}

TEST_F(MissionTest, EnteringAnnouncesOnlyAnOpenMission) {
    std::vector<int> entered;
    auto sub = f.game.Channel<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent")
                   .Subscribe([&](MissionType, int id, engine::Handle<engine::GameObject> zone) {
                       entered.push_back(id);
                       EXPECT_EQ(zone.get(), f.zone);
                   });
    m.MissionEntered();
    f.Enable();
    m.MissionEntered();
    // Fills the counter without closing the mission, so the third call is refused for the full
    // counter alone. Of the three calls only the middle one is announced.
    m.missionCompletion = m.missionFinalValue;
    m.MissionEntered();
    EXPECT_EQ(entered, std::vector<int>{1});
}

TEST(MissionZoneActions, CompletionAndRewindAlternate) {
    TestWorld world;
    int done = 0, rewound = 0;
    outpost::MissionObjectController* made = nullptr;
    outpost::MissionRewindController* madeRewind = nullptr;
    // Both components must exist before either looks for the other, so they are added within one
    // build step.
    world.Build([&] {  // each finds the other when created, as in a built scene
        auto& zone = engine::GameObject::Create("zone");
        made = &zone.AddComponent<outpost::MissionObjectController>();
        madeRewind = &zone.AddComponent<outpost::MissionRewindController>();
    });
    auto& action = *made;
    auto& rewind = *madeRewind;
    EXPECT_EQ(action.missionRewindController.get(), &rewind);
    EXPECT_EQ(rewind.missionObjectController.get(), &action);
    action.actionToExecute.Add([&] { ++done; });
    rewind.actionToExecute.Add([&] { ++rewound; });
    // Running one action arms the other and disarms itself. The calls below count as rewind, done,
    // ignored, rewind, ignored, done: two of each.
    rewind.ExecuteAction();  // nothing completed yet, but a rewind with a fresh flag still runs once
    action.ExecuteAction();
    action.ExecuteAction();
    rewind.ExecuteAction();
    rewind.ExecuteAction();
    action.ExecuteAction();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(rewound, 2);
}

}  // namespace

namespace {

// The zone, the indicator and the player are scene objects the mission only refers to: any of
// them may be destroyed first, and the mission must carry on without it.
TEST(MissionReferences, DestroyingWhatTheMissionRefersToThenCompletingItIsSafe) {
    // The target is a function because the objects exist only once the case's own fixture has been
    // built.
    struct Case {
        const char* what;
        std::function<engine::GameObject*(outpost::testing::MissionFixture<MissionController>&)> target;
    };
    for (const Case& c : std::vector<Case>{
             {"zone", [](auto& fx) { return fx.zone; }},
             {"indicator", [](auto& fx) { return fx.mission->missionProgressIndicator.get(); }},
             {"player", [](auto& fx) { return fx.game.player; }},
         }) {
        TestWorld w;
        outpost::testing::MissionFixture<MissionController> fx(w);
        fx.mission->missionFinalValue = 3;
        fx.mission->replayTime = 1;
        engine::Destroy(*c.target(fx));
        // Lets the destruction take effect before the mission is opened, so the mission meets a
        // missing object and not one about to go.
        w.StepFrame();
        fx.Enable();
        fx.StartWork();
        w.StepFrames(3);
        EXPECT_EQ(fx.completedIds, std::vector<int>{1}) << c.what;
        w.StepSeconds(1.5);  // the replay's rewind runs on the zone too
        EXPECT_TRUE(fx.mission->MissionEnabled()) << c.what;
        // The completion action and the rewind both sit on the zone. Without it neither runs,
        // giving 0; otherwise one of each gives 2. Comparing with a std::string compares the text
        // and not the pointers.
        EXPECT_EQ(fx.completions + fx.rewinds, c.what == std::string("zone") ? 0 : 2) << c.what;
    }
}

TEST_F(MissionTest, TheZoneAnnouncedOnEntryIsAHandleThatKnowsWhenTheZoneIsGone) {
    engine::Handle<engine::GameObject> kept;
    // The handle is kept beyond the event, as a listener might do. Once the zone is destroyed it
    // must test as empty instead of pointing at a dead object.
    auto sub = f.game.Channel<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent")
                   .Subscribe([&](MissionType, int, engine::Handle<engine::GameObject> zone) { kept = zone; });
    f.Enable();
    m.MissionEntered();
    ASSERT_EQ(kept.get(), f.zone);
    engine::Destroy(*f.zone);
    world.StepFrame();
    EXPECT_FALSE(kept);
}

}  // namespace
