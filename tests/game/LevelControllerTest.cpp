/*
 * Starts small levels on stored mission records and checks what the missions look like once the
 * records have been applied. Level does the set-up: it stores the records, builds a missions
 * parent with a chunk and a level controller, and steps one frame, so a test's first check already
 * sees the restored state. Missions are told apart by ids that the chunk gives out, so the ids in
 * a test's records must fit the order in which it adds its missions. The last two tests turn to
 * that numbering, one of them across a restart. Time moves only when a test steps the world, which
 * lets replay times be checked to a tenth of a second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Preferences.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionObjectController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/Epoch.h"
#include "game/state/LevelChunkController.h"
#include "game/state/LevelController.h"
#include "game/state/MissionsData.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "tests/support/WireChannels.h"
#include "tests/support/GameScene.h"

namespace {

using outpost::MissionController;
using outpost::MissionData;
using outpost::PurchaseMissionController;
using outpost::testing::GameScene;
using outpost::testing::TestWorld;

/// A level with one chunk (id 0) of missions under a missions parent, built after the saved
/// records were stored, with the level controller made before or after the chunk.
struct Level {
    TestWorld& world;
    std::unique_ptr<GameScene> game;
    std::vector<MissionController*> missions;
    // One count per mission, at the same index as in missions: how often the action of that
    // mission's zone object has run.
    std::vector<int> zoneActions;
    outpost::LevelController* controller = nullptr;
    // Each announcement as its three numbers in the order they were raised: mission id, amount
    // paid in, price.
    std::vector<std::vector<int>> purchaseAnnouncements;
    // Declared after game and so destroyed before it: the subscription ends while the scene it
    // listens to still exists. Its handler holds this, so a Level has to stay where it was
    // constructed.
    engine::Subscription announce;

    // addMissions runs inside the build, with the chunk already in place, and gets the half-built
    // Level so that it can call Add on it. At that point controller is still null when
    // controllerFirst is false.
    Level(TestWorld& w, const std::vector<MissionData>& records, bool controllerFirst,
          const std::function<void(Level&, engine::GameObject& chunk)>& addMissions)
        : world(w) {
        engine::Preferences::SetString("MissionsData", outpost::SerializeRecord(outpost::MissionsData{records}));
        game = std::make_unique<GameScene>(world);
        // Subscribed before anything is built, because a restored purchase announces its amount
        // during the build or the first frame, and a later subscriber would miss it.
        announce = game->Channel<outpost::IntIntIntEvent>("UpdatePurchaseCurrencyEvent").Subscribe([this](int a, int b, int c) {
            purchaseAnnouncements.push_back({a, b, c});
        });
        world.Build([&] {
            auto& parent = engine::GameObject::Create("Missions");
            // Both start orders share this code. The controller needs the parent's address, so the
            // parent is made first in either order, while the chunk under it may come before or
            // after the controller.
            auto makeController = [&] {
                controller = &engine::GameObject::Create("LevelController").AddComponent<outpost::LevelController>();
                controller->missionsParent = &parent;
            };
            if (controllerFirst) makeController();
            auto& chunk = engine::GameObject::Create("Chunk 0", &parent);
            auto& chunkController = chunk.AddComponent<outpost::LevelChunkController>();
            outpost::testing::WireChannels(chunkController);
            addMissions(*this, chunk);
            if (!controllerFirst) makeController();
        });
        // One frame is enough for the records to be applied: tests check Restored() and the
        // missions' state straight after construction.
        world.StepFrame();
    }

    // Makes a mission of type T with a zone object that counts its actions, and appends it to
    // missions. The order of the calls matters: it fixes both the index a test uses and the id the
    // chunk hands out, so the first active mission of chunk 0 has index 0 and id 1.
    template <class T = MissionController>
    T& Add(engine::GameObject& under, float replayTime) {
        auto& object = engine::GameObject::Create("Mission " + std::to_string(missions.size() + 1), &under);
        auto& m = object.AddComponent<T>();
        // The channels are wired by static type: a purchase is passed as its own class, anything
        // else as the MissionController base.
        if constexpr (std::is_same_v<T, PurchaseMissionController>) {
            outpost::testing::WireChannels(m);
        } else {
            outpost::testing::WireChannels(static_cast<MissionController&>(m));
        }
        m.replayTime = replayTime;
        m.missionFinalValue = 10;
        auto& zone = engine::GameObject::Create("Zone", &object);
        // Taken before the push_back below, so it is this mission's own index. The action captures
        // the index and not a reference to the count, since zoneActions may move its elements when
        // a later Add makes it grow.
        const std::size_t index = missions.size();
        zoneActions.push_back(0);
        zone.AddComponent<outpost::MissionObjectController>().actionToExecute.Add([this, index] { zoneActions[index] += 1; });
        m.missionZoneObject = &zone;
        missions.push_back(&m);
        return m;
    }
};

// Gives the stamp as an age in seconds: with stampAgo 10 the mission was stamped ten seconds
// before now. The present is read at the call, so the world whose time is meant has to exist
// already.
MissionData Record(int id, bool completed, std::int32_t stampAgo, int progress = 0) {
    return MissionData{id, progress, outpost::Epoch::Current() - stampAgo, completed, false};
}

// One row of the restore table: a mission's replay time and saved record, then what has to be true
// after the first frame. A replayTime of 0 means the mission does not come back once completed.
struct PlainCase {
    const char* name;
    float replayTime;
    bool completed;
    std::int32_t stampedSecondsAgo;
    bool enabledAtStart;
    bool recordCompletedAfter;
    int zoneActions;
    double enabledAfterSeconds;  // < 0: stays as it is
};

// Lets a failing case print its name in place of the raw bytes GoogleTest would show for a struct
// it cannot print.
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class PlainRestore : public ::testing::TestWithParam<std::tuple<PlainCase, bool>> {};

// The controller may start before or after the chunk that numbers the missions, and the outcome
// has to be the same. For that reason each row of the table runs with both orders.
TEST_P(PlainRestore, ReappliesTheRecordWhateverTheStartOrder) {
    const auto& [c, controllerFirst] = GetParam();
    TestWorld world;
    Level level(world, {Record(1, c.completed, c.stampedSecondsAgo)}, controllerFirst,
                [&](Level& l, engine::GameObject& chunk) { l.Add(chunk, c.replayTime); });
    ASSERT_TRUE(level.controller->Restored());
    MissionController& m = *level.missions[0];
    EXPECT_EQ(m.MissionID(), 1);
    EXPECT_EQ(m.MissionEnabled(), c.enabledAtStart);
    // The saved record is checked besides the mission: once a replay time has run out, the record
    // must be back to not completed.
    EXPECT_EQ(level.game->save->GetMissions().missionData[0].missionCompleted, c.recordCompletedAfter);
    EXPECT_EQ(level.zoneActions[0], c.zoneActions);
    // Checks both sides of the moment of reopening. ReplayStillRunning has 60 s of replay and a
    // stamp 10 s old, so 50 s remain: closed after 49.9 s, open after another 0.1 s.
    if (c.enabledAfterSeconds > 0) {
        world.StepSeconds(c.enabledAfterSeconds - 0.1);
        EXPECT_FALSE(m.MissionEnabled());
        world.StepSeconds(0.1);
        EXPECT_TRUE(m.MissionEnabled());
    }
}

// Five rows times two start orders give ten tests. The rows pair a replay time or none with a
// completed or an open record, and the completed replayable one appears twice, with its 60 s over
// and still running.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainRestore,
    ::testing::Combine(
        ::testing::Values(PlainCase{"ReplayRanOut", 60, true, 100, true, false, 0, -1},
                          PlainCase{"ReplayStillRunning", 60, true, 10, false, true, 0, 50},
                          PlainCase{"ReplayableNotCompleted", 60, false, 0, true, false, 0, -1},
                          PlainCase{"CompletedForGood", 0, true, 0, false, true, 1, -1},
                          PlainCase{"NotCompleted", 0, false, 0, true, false, 0, -1}),
        ::testing::Bool()),
    [](const auto& p) {
        // Joins the row's name and the order, as in CompletedForGoodChunkFirst. Test names within
        // a suite must be unique, so the order has to be part of them.
        return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "ControllerFirst" : "ChunkFirst");
    });

// Stamps no clock of this game could have made (an edited save, a clock set wrong) replay as if
// the mission had been completed just now: the whole replay time, never at once or never.
TEST(StampRestore, AStampBefore2021OrFromTheFutureCountsAsNow) {
    constexpr std::int32_t kHourAhead = 3600;
    for (const auto& [name, stamp] : std::vector<std::pair<const char*, std::int64_t>>{
             {"lowest int", std::numeric_limits<std::int32_t>::min()},
             {"one second before 2021", -1},
             {"an hour ahead", kHourAhead},
             {"highest int", std::numeric_limits<std::int32_t>::max()}}) {
        SCOPED_TRACE(name);
        TestWorld world;
        // The hour-ahead entry is only a marker, because the present is not known when the list is
        // written: 3600 is replaced by the current epoch plus 3600. The other three stamps are
        // stored as listed.
        const auto stored = static_cast<std::int32_t>(stamp == kHourAhead ? outpost::Epoch::Current() + kHourAhead : stamp);
        Level level(world, {MissionData{1, 0, stored, true, false}}, true,
                    [](Level& l, engine::GameObject& chunk) { l.Add(chunk, 60); });
        MissionController& m = *level.missions[0];
        EXPECT_FALSE(m.MissionEnabled());
        world.StepSeconds(59.9);
        EXPECT_FALSE(m.MissionEnabled());
        world.StepSeconds(0.1);
        EXPECT_TRUE(m.MissionEnabled());
    }
}

// The record holds 70 of a price of 100 and is not completed, so the purchase stays open with 70
// in its container. Only the last announcement is compared, which leaves room for earlier ones
// raised before the record was applied.
TEST(PurchaseRestore, HalfPaidPurchaseShowsWhatWasPaidIn) {
    TestWorld world;
    Level level(world, {Record(1, false, 0, 70)}, true, [](Level& l, engine::GameObject& chunk) {
        l.Add<PurchaseMissionController>(chunk, 0).purchaseCost = 100;
    });
    auto& purchase = static_cast<PurchaseMissionController&>(*level.missions[0]);
    EXPECT_TRUE(purchase.MissionEnabled());
    EXPECT_EQ(purchase.CurrencyContainer, 70);
    ASSERT_FALSE(level.purchaseAnnouncements.empty());
    EXPECT_EQ(level.purchaseAnnouncements.back(), (std::vector<int>{1, 70, 100}));
}

// Two hidden missions sit beside the purchase and only one of them is its reward target, which
// shows that the restore follows the pointer and does not open whatever is hidden. The target has
// no replay time, and its own zone action runs once too.
TEST(PurchaseRestore, CompletedPurchaseClosesItselfAndOpensWhatItBought) {
    TestWorld world;
    Level level(world, {MissionData{1, 100, 0, true, false}}, false, [](Level& l, engine::GameObject& chunk) {
        auto& purchase = l.Add<PurchaseMissionController>(chunk, 0);
        purchase.purchaseCost = 100;
        auto& bought = l.Add(chunk, 0);
        auto& replayable = l.Add(chunk, 30);
        bought.gameObject().SetActive(false);
        replayable.gameObject().SetActive(false);
        purchase.rewardTarget = &bought;
    });
    auto& purchase = *level.missions[0];
    EXPECT_FALSE(purchase.gameObject().activeSelf());
    EXPECT_FALSE(purchase.MissionEnabled());
    EXPECT_EQ(level.zoneActions[0], 1);
    EXPECT_TRUE(level.missions[1]->gameObject().activeSelf());
    EXPECT_EQ(level.zoneActions[1], 1);
    EXPECT_FALSE(level.missions[2]->gameObject().activeSelf());  // only what it bought opens
}

// Differs from the plain target above in what happens after opening: a target that is itself a
// purchase becomes active, but its zone action does not run, since it has yet to be paid for.
TEST(PurchaseRestore, APurchaseBoughtByAPurchaseIsOpenedButLeftToItsOwnRecord) {
    TestWorld world;
    Level level(world, {MissionData{1, 100, 0, true, false}}, true, [](Level& l, engine::GameObject& chunk) {
        auto& purchase = l.Add<PurchaseMissionController>(chunk, 0);
        purchase.purchaseCost = 100;
        auto& next = l.Add<PurchaseMissionController>(chunk, 0);
        next.gameObject().SetActive(false);
        purchase.rewardTarget = &next;
    });
    EXPECT_TRUE(level.missions[1]->gameObject().activeSelf());
    EXPECT_EQ(level.zoneActions[1], 0);
}

TEST(PurchaseRestore, ReplayableRewardTargetOfAPurchaseIsEnabledAtOnce) {
    TestWorld world;
    // Purchase records are never stamped, so the target's remaining time is far below zero.
    Level level(world, {MissionData{1, 100, 0, true, false}}, true, [](Level& l, engine::GameObject& chunk) {
        auto& purchase = l.Add<PurchaseMissionController>(chunk, 0);
        purchase.purchaseCost = 100;
        auto& target = l.Add(chunk, 30);
        target.gameObject().SetActive(false);
        purchase.rewardTarget = &target;
    });
    auto& target = *level.missions[1];
    EXPECT_TRUE(target.gameObject().activeSelf());
    EXPECT_TRUE(target.MissionEnabled());
    EXPECT_EQ(level.zoneActions[1], 0);
}

// Chunk 1 numbers its missions from 21, so the two records belong to the late chunk and the
// mission of chunk 0 has none. The controller has finished restoring before the chunk is switched
// on, so the records must still reach missions that appear afterwards.
TEST(LateChunk, SwitchedOnAfterTheLevelStartedKeepsItsCompletedMissionsClosed) {
    TestWorld world;
    engine::GameObject* lateChunk = nullptr;
    Level level(world, {Record(21, true, 0), Record(22, false, 0)}, true, [&](Level& l, engine::GameObject& chunk) {
        l.Add(chunk, 0);
        lateChunk = &engine::GameObject::Create("Chunk 1", &chunk.transform().parent()->gameObject());
        auto& c = lateChunk->AddComponent<outpost::LevelChunkController>();
        c.chunkID = 1;
        outpost::testing::WireChannels(c);
        l.Add(*lateChunk, 0);
        l.Add(*lateChunk, 0);
        lateChunk->SetActive(false);
    });
    ASSERT_TRUE(level.controller->Restored());
    lateChunk->SetActive(true);
    world.StepFrame();
    EXPECT_EQ(level.missions[1]->MissionID(), 21);
    EXPECT_FALSE(level.missions[1]->MissionEnabled());
    EXPECT_EQ(level.zoneActions[1], 1);
    EXPECT_TRUE(level.missions[2]->MissionEnabled());
    EXPECT_EQ(level.zoneActions[2], 0);
}

// Ids start at twenty times the chunk id plus one, so chunk 2 begins at 41. The hidden second
// mission takes no number from that row: the third gets 42, not 43, and no enable event is raised
// for the hidden one.
TEST(LevelChunk, NumbersItsActiveMissionsFromItsIdAndEnablesThemInOrder) {
    TestWorld world;
    GameScene game(world);
    std::vector<int> enabled;
    auto sub = game.Channel<outpost::IntEvent>("EnableMissionEvent").Subscribe([&](int id) { enabled.push_back(id); });
    std::vector<MissionController*> missions;
    world.Build([&] {
        auto& chunk = engine::GameObject::Create("Chunk 2");
        auto& c = chunk.AddComponent<outpost::LevelChunkController>();
        c.chunkID = 2;
        outpost::testing::WireChannels(c);
        for (int i = 0; i < 4; ++i) {
            auto& m = engine::GameObject::Create("m" + std::to_string(i), &chunk).AddComponent<MissionController>();
            outpost::testing::WireChannels(m);
            missions.push_back(&m);
        }
        missions[1]->gameObject().SetActive(false);
    });
    world.StepFrame();
    EXPECT_EQ(missions[0]->MissionID(), 41);
    // Switched off at start: an id from the range above every numbered one.
    EXPECT_EQ(missions[1]->MissionID(), outpost::LevelChunkController::kInactiveIdBase + 41);
    EXPECT_EQ(missions[2]->MissionID(), 42);
    EXPECT_EQ(missions[3]->MissionID(), 43);
    EXPECT_EQ(enabled, (std::vector<int>{41, 42, 43}));
    EXPECT_TRUE(missions[3]->MissionEnabled());
}

// Two purchases that a level opens later (switched off at start) used to share id 0 and with
// it one saved record, so one's paid-in money showed up in the other after a restart.
TEST(LevelChunk, MissionsSwitchedOffAtStartKeepTheirOwnProgressAcrossARestart) {
    TestWorld world;
    // Both launches build from this one function. Ids follow from the order of the missions and
    // from which are hidden, so the saved records find their owners again only if the second level
    // is laid out like the first.
    auto addMissions = [](Level& l, engine::GameObject& chunk) {
        l.Add(chunk, 0);
        for (int i = 0; i < 2; ++i) {
            auto& later = l.Add<PurchaseMissionController>(chunk, 0);
            later.purchaseCost = 100;
            later.gameObject().SetActive(false);
        }
    };
    std::vector<MissionData> saved;
    {
        Level level(world, {}, true, addMissions);
        auto& first = static_cast<PurchaseMissionController&>(*level.missions[1]);
        auto& second = static_cast<PurchaseMissionController&>(*level.missions[2]);
        EXPECT_NE(first.MissionID(), second.MissionID());
        for (auto* id : {&first, &second}) {
            EXPECT_GT(id->MissionID(), outpost::LevelChunkController::kInactiveIdBase);
            EXPECT_NE(id->MissionID(), level.missions[0]->MissionID());
        }
        // Both are opened and given a frame before any money is paid in, so the amounts are saved
        // under the ids the purchases have while in use.
        first.gameObject().SetActive(true);
        second.gameObject().SetActive(true);
        world.StepFrame();
        first.CurrencyContainer = 30;
        level.game->save->UpdateMissionStatus(first);
        second.CurrencyContainer = 60;
        level.game->save->UpdateMissionStatus(second);
        // Copied out because the first Level ends with this scope, before the restart. The second
        // Level stores the copy again as its own starting records.
        saved = level.game->save->GetMissions().missionData;
    }
    world.Restart();
    Level again(world, saved, true, addMissions);
    // The purchases are still hidden in this second run, so the paid-in amounts have to be
    // restored without waiting for a mission to be opened.
    EXPECT_EQ(static_cast<PurchaseMissionController&>(*again.missions[1]).CurrencyContainer, 30);
    EXPECT_EQ(static_cast<PurchaseMissionController&>(*again.missions[2]).CurrencyContainer, 60);
}

}  // namespace
