/*
 * Plays the zones of "Level 1" the way a player would, with the stick and the physics, and checks
 * the events, the work and the money that follow. The LevelOneZones fixture subscribes to the
 * mission channels, loads the level and records what they say. Tests move the commander with Stick
 * or Teleport, then compare the recorded ids with the mission's counters and the saved balances.
 * Work begins when the stick is let go inside a zone, so tests that teleport in first touch the
 * stick briefly and then release it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Subscription.h"
#include "game/missions/CurrencyMissionController.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/squad/CharacterMissionController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::MissionController;
using outpost::MissionType;
using outpost::testing::TestWorld;

// One announcement of an entered zone. The defaulted comparison lets a test compare the whole list
// at once, which also catches extra or repeated announcements.
struct Entered {
    MissionType type;
    int id;
    // Holds a copy of the name instead of the zone, so the record can be read whatever happens to
    // the object.
    std::string zone;
    bool operator==(const Entered&) const = default;
};

/// Level 1 with the commander steered by the stick, and what the mission channels said.
struct LevelOneZones : ::testing::Test {
    TestWorld world;
    std::vector<Entered> entered;
    std::vector<int> exited, started, stopped, completed;
    // Declared last and therefore destroyed first, before the lists the callbacks write to and
    // before the world that owns the channels.
    std::vector<engine::Subscription> subscriptions;

    // Subscribes before the level is loaded, so events raised during loading are recorded as well
    // and would show up in the tests' exact comparisons.
    void SetUp() override {
        auto& assets = world.engine().assets();
        subscriptions.push_back(assets.Get<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent")
                                    .Subscribe([this](MissionType type, int id, engine::Handle<GameObject> zone) {
                                        entered.push_back({type, id, zone ? zone->name() : "none"});
                                    }));
        // The callback refers to the member list passed in, not to a local of this function, so it
        // stays valid for the life of the fixture.
        auto record = [&](const char* channel, std::vector<int>& into) {
            subscriptions.push_back(assets.Get<outpost::IntEvent>(channel).Subscribe([&into](int id) { into.push_back(id); }));
        };
        record("MissionExitedEvent", exited);
        record("MissionIDStartedEvent", started);
        record("MissionIDStoppedEvent", stopped);
        record("MissionIDCompletedEvent", completed);
        LoadLevel();
    }
    void LoadLevel() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }

    static outpost::CharacterTargetMover& Commander() { return *engine::FindObjectOfType<outpost::CharacterTargetMover>(); }
    static outpost::CharacterMissionController& Actions() {
        return *engine::FindObjectOfType<outpost::CharacterMissionController>();
    }
    static MissionController& Mission(const std::string& name) {
        return *GameObject::Find(name)->GetComponent<MissionController>();
    }

    /// Holds the stick for `seconds`; Space is held while it is deflected, as the touch stick does.
    void Stick(double seconds, float horizontal, float vertical) {
        auto& input = world.engine().input();
        input.SetAxis("Horizontal", horizontal);
        input.SetAxis("Vertical", vertical);
        input.SetKey(engine::KeyCode::Space, horizontal != 0 || vertical != 0);
        world.StepSeconds(seconds);
    }
    /// Puts the commander down at ground point `at` and lets the physics see it there.
    void Teleport(Vector3 at) {
        // Only x and z of `at` count; the height is always 1.5, so a mission's own position can be
        // passed whatever its height.
        Commander().SetPosition({at.x, 1.5f, at.z});
        world.StepFrames(3);
    }
};

TEST_F(LevelOneZones, EveryZoneAnnouncesItsMissionWhenTheCommanderWalksInAndOut) {
    struct Case {
        const char* mission;
        MissionType type;
        int id;
        const char* zone;
    };
    // The last three missions share the type COLLECT_MONEY, so there only the id tells which zone
    // was entered.
    const Case cases[] = {
        {"Target range", MissionType::SHOOTING, 1, "Zone"},     {"Vegetable patch", MissionType::PLANT, 2, "Zone"},
        {"Lookout", MissionType::KNEELING, 3, "Zone"},          {"Grenade pit", MissionType::GRENADE_THROW, 21, "Zone"},
        {"Trench", MissionType::WORKING_EARTH, 22, "Zone"},     {"Supply depot", MissionType::COLLECT_MONEY, 23, "Zone"},
        {"Coin pile", MissionType::COLLECT_MONEY, 4, "Zone"},   {"Bank", MissionType::COLLECT_MONEY, 5, "Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        // Both lists are emptied per mission so that each comparison sees one visit. `started` is
        // left alone: finding it empty also covers the visits before.
        entered.clear();
        exited.clear();
        Teleport(Mission(c.mission).transform().position());
        EXPECT_EQ(entered, (std::vector<Entered>{{c.type, c.id, c.zone}}));
        EXPECT_TRUE(Actions().InMission);
        EXPECT_EQ(Actions().CurrentMissionID, c.id);
        EXPECT_TRUE(started.empty()) << "entering only announces the mission";
        // A spot outside the zone just visited, so arriving there must raise exactly one exit.
        Teleport({0, 0, -6});
        EXPECT_EQ(exited, std::vector<int>{c.id});
        EXPECT_FALSE(Actions().InMission);
    }
}

TEST_F(LevelOneZones, LettingGoOfTheStickInTheRangeWorksItAndTouchingItStops) {
    MissionController& range = Mission("Target range");
    // Covering (6, 4) in 2 s means 3 units a second along x and 2 along z. Changing the
    // commander's speed or the range's place means changing these numbers.
    Stick(2, 0.6f, 0.4f);  // (0, 0) to the range's middle at (6, 4)
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].id, 1);
    EXPECT_TRUE(started.empty()) << "walking is not working";
    Stick(1, 0, 0);
    EXPECT_EQ(started, std::vector<int>{1});
    const int worked = range.MissionCompletion();
    // Work adds one step a frame, so about 60 in a second; 50 leaves room for the frames that pass
    // before the work begins.
    EXPECT_GT(worked, 50);
    Stick(0.05, 0.1f, 0);  // a touch that stays in the zone
    EXPECT_EQ(stopped, std::vector<int>{1});
    EXPECT_EQ(range.MissionCompletion(), worked) << "no work while the stick is touched";
    EXPECT_TRUE(exited.empty());
    Stick(1.5, 0, 0);
    EXPECT_EQ(started, (std::vector<int>{1, 1}));
    EXPECT_EQ(completed, std::vector<int>{1}) << "the work went on from where it stopped";
    EXPECT_FALSE(range.MissionEnabled());
    EXPECT_EQ(Commander().FollowingPlayers().size(), 4u) << "the hero and the range's three troops";
    EXPECT_FALSE(Actions().InMission);

    Stick(1, 0, -1);  // out of the range, and nothing more happens there
    EXPECT_EQ(entered.size(), 1u);
    // Going back to the middle of the closed range puts the commander in the same zone again, yet
    // the list must not grow.
    Teleport(range.transform().position());
    EXPECT_EQ(entered.size(), 1u) << "a completed mission is not announced again";
}

// Asks the save system anew on each call, so two calls around some steps show what changed between
// them.
int Balance(outpost::CurrencyTypes type) { return outpost::SaveSystem::Instance()->GetCurrencyAmount(type); }

TEST_F(LevelOneZones, LettingGoInThePileCollectsItsCoinsAndWalkingOutRefillsIt) {
    auto& pile = *GameObject::Find("Coin pile")->GetComponent<outpost::CurrencyMissionController>();
    const int full = pile.currencyContainer;
    Teleport(pile.transform().position());
    // Arriving by teleport does not start any work, as the zone test shows with its empty
    // `started`. The short touch gives the next call a stick to let go of.
    Stick(0.05, 0.1f, 0);
    Stick(1, 0, 0);
    ASSERT_EQ(started, std::vector<int>{4});
    const int money = Balance(outpost::CurrencyTypes::MONEY);
    EXPECT_GE(money, 4) << "a coin every 0.25 s";
    // The purse starts empty in this test, so the balance equals the number of coins taken from
    // the pile.
    EXPECT_EQ(pile.currencyContainer, full - money);
    Teleport({0, 0, -6});
    EXPECT_EQ(exited, std::vector<int>{4});
    // Read again after leaving, because coins may still have come in between the first reading and
    // the exit. Only from here on must the balance stand still.
    const int collected = Balance(outpost::CurrencyTypes::MONEY);
    const int left = pile.currencyContainer;
    world.StepSeconds(1);
    EXPECT_EQ(Balance(outpost::CurrencyTypes::MONEY), collected) << "nothing is collected from outside";
    // One second at a coin every 0.5 s gives 1 / 0.5 = 2 coins back.
    EXPECT_EQ(pile.currencyContainer, left + 2) << "a coin back every 0.5 s";
}

TEST_F(LevelOneZones, LettingGoInTheBankExchangesEveryWorkerUnitForTwentyMoney) {
    outpost::SaveSystem::Instance()->SetCurrencyAmount(outpost::CurrencyTypes::WORKER_UNITS, 3);
    Teleport(Mission("Bank").transform().position());
    Stick(0.05, 0.1f, 0);
    Stick(4, 0, 0);
    ASSERT_EQ(started, std::vector<int>{5});
    EXPECT_EQ(Balance(outpost::CurrencyTypes::WORKER_UNITS), 0);
    // 3 units at 20 money each make 60, and the units are used up.
    EXPECT_EQ(Balance(outpost::CurrencyTypes::MONEY), 60);
    // The commander never left the zone: the bank raises the exit itself once the exchange is
    // over.
    EXPECT_EQ(exited, std::vector<int>{5}) << "the pass reports its end";
}

// Moved out without touching the stick, the commander stops paying; what was charged is stored
// with the purchase, so the next launch has every coin either in the purse or in the depot.
TEST_F(LevelOneZones, APurchaseLeftByTeleportStopsChargingAndTheNextLaunchKeepsEveryCoin) {
    constexpr int kMoney = 35;  // less than the price: a purchase that went on would run dry
    outpost::SaveSystem::Instance()->SetCurrencyAmount(outpost::CurrencyTypes::MONEY, kMoney);
    // A lookup instead of a stored pointer, because the depot of the first launch does not outlive
    // the restart below.
    auto depot = [] { return GameObject::Find("Supply depot")->GetComponent<outpost::PurchaseMissionController>(); };
    Teleport(depot()->transform().position());
    Stick(0.05, 0.1f, 0);
    // About one frame: long enough for a first charge, too short to use up the 35 money, so the
    // exit interrupts a purchase that is still under way.
    Stick(0.02, 0, 0);  // letting go works the zone
    ASSERT_EQ(started, std::vector<int>{23});
    ASSERT_GT(depot()->CurrencyContainer, 0);
    Teleport({0, 0, -6});
    ASSERT_EQ(exited, std::vector<int>{23});
    // Taken after the exit, so anything charged while the commander was being moved is included.
    const int paid = depot()->CurrencyContainer;
    world.StepSeconds(2);
    EXPECT_EQ(depot()->CurrencyContainer, paid) << "nobody pays from outside the zone";
    // Purse and depot must always add up to 35: had 3 been paid, 32 would be left.
    EXPECT_EQ(outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::MONEY), kMoney - paid);

    world.Restart();
    LoadLevel();
    EXPECT_EQ(depot()->CurrencyContainer, paid);
    EXPECT_EQ(outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::MONEY), kMoney - paid);
}

}  // namespace
