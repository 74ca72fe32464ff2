/*
 * Runs the shipped first level on a real engine and checks it from two sides. Some tests load and
 * play it through events and stepped time, with relaunches in between, and compare open missions,
 * labels and saved amounts. The others only stage its document, which builds the objects without
 * entering the scene, and compare the text written back or the error given for a damaged copy.
 * Ids, names and prices of the shipped level are written into the tests, so an intended change to
 * the level has to be made here as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FindObjects.h"
#include "game/combat/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/documents/DocumentWriter.h"
#include "engine/ui/Canvas.h"
#include "game/missions/MissionController.h"
#include "game/missions/CurrencyExchangeMissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/presentation/MissionProgressSlider.h"
#include "game/presentation/PurchaseZoneLabel.h"
#include "game/state/GameEvents.h"
#include "game/state/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::DocumentJson;
using outpost::MissionController;
using outpost::testing::TestWorld;

// Parsed anew at each call, so a test can damage its copy without touching another's. A file that
// cannot be opened makes the parse throw.
DocumentJson ShippedLevel() {
    std::ifstream in(OUTPOST_SOURCE_DIR "/assets/scenes/Level 1.json");
    return DocumentJson::parse(in);
}

/// The canonical text of what `scene` builds, templates expanded.
std::string CanonicalText(engine::DocumentLibrary& documents, const std::string& scene) {
    // staged owns the objects and roots holds plain pointers into it, so it has to live until the
    // writer is done. Each root's active flag is handed over beside the object.
    engine::StagedScene staged = documents.Stage(scene);
    std::vector<std::pair<const engine::GameObject*, bool>> roots;
    for (auto& [root, active] : staged.roots) roots.emplace_back(root.get(), active);
    return engine::DocumentWriter::Text(engine::DocumentWriter(documents).WriteScene(roots));
}

// GoogleTest makes a new fixture for each test, so no test sees the world of another. Within a
// test, world.Restart() plays the relaunch.
struct LevelOne : ::testing::Test {
    TestWorld world;

    // Two frames are needed: the scene is loaded at the end of the first, and saved records are
    // applied in the second. Preferences a test wants restored must be set before this call.
    void Load() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    // Pairs of id and name in the order the search finds the missions. Tests compare whole lists,
    // so that order counts as well as the content.
    std::vector<std::pair<int, std::string>> OpenMissions() const {
        std::vector<std::pair<int, std::string>> out;
        for (auto* m : engine::FindObjectsOfType<MissionController>()) {
            if (m->MissionEnabled()) out.emplace_back(m->MissionID(), m->gameObject().name());
        }
        return out;
    }
    // Looked up at each call, so it also works on the objects of a fresh load. It must not be
    // called once a relaunch has closed the bought depot, because Find then returns nothing and
    // the result is dereferenced here.
    outpost::PurchaseMissionController& Depot() {
        return *engine::GameObject::Find("Supply depot")->GetComponent<outpost::PurchaseMissionController>();
    }
    /// Pays for the depot from a full purse and waits for its completion action.
    void BuyDepot() {
        // Exactly the depot's price, so the purchase can be completed in full. Raising the started
        // event with the depot's id then begins the payment without a player having to walk into
        // the zone.
        outpost::SaveSystem::Instance()->SetCurrencyAmount(outpost::CurrencyTypes::MONEY, 50);
        world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(Depot().MissionID());
        world.StepSeconds(4);
    }
};

// The ids show the chunks at twenty per chunk: 1 to 5 are chunk 0, 21 to 23 chunk 1 and 61 chunk
// 3. Chunk 2 is absent because its Watchtower stays hidden until the depot is bought.
TEST_F(LevelOne, OpensTheMissionsOfItsChunksUnderTheirSavedIds) {
    Load();
    using Open = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(OpenMissions(), (Open{{1, "Target range"}, {2, "Vegetable patch"}, {3, "Lookout"}, {4, "Coin pile"}, {5, "Bank"},
                                    {21, "Grenade pit"}, {22, "Trench"}, {23, "Supply depot"}, {61, "Enemy outpost"}}));
    ASSERT_NE(Depot().RewardTarget(), nullptr);
    EXPECT_EQ(Depot().RewardTarget()->gameObject().name(), "Watchtower");
    // Rewards and the pool name one template: the pool hands out its copies for them.
    const engine::Prefab* pickup = Depot().missionRewardsData.rewardGO;
    ASSERT_NE(pickup, nullptr);
    EXPECT_NE(outpost::ObjectPool::SharedInstance()->GetPooledObject(pickup), nullptr);
    EXPECT_FALSE(Depot().RewardTarget()->gameObject().activeInHierarchy());
}

TEST_F(LevelOne, EveryPurchaseZoneShowsWhatItBuysItsPriceAndItsCurrency) {
    Load();
    int signs = 0;
    for (auto* label : engine::FindObjectsOfType<outpost::PurchaseZoneLabel>()) {
        ASSERT_NE(label->purchase.get(), nullptr);
        ASSERT_NE(label->label.get(), nullptr);
        // Adds one for a label that belongs to the depot, so the total of 1 below rules out both a
        // missing sign and a second one.
        signs += label->purchase.get() == &Depot();
    }
    EXPECT_EQ(signs, 1);
    auto* sign = Depot().gameObject().GetComponentInChildren<outpost::PurchaseZoneLabel>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->label->text, "Supply depot\n50 money");
    EXPECT_EQ(sign->gameObject().GetComponent<engine::Canvas>()->renderMode, engine::Canvas::RenderMode::WorldSpace);
}

// The level file ties these together by reference, so a renamed or removed object would leave a
// reference that is not valid, and a reward template left out of the pool would give a null
// object.
TEST_F(LevelOne, TheBankFindsItsAnchorsAndThePoolHoldsWhatFliesInAndOut) {
    Load();
    auto* bank = engine::GameObject::Find("Bank")->GetComponent<outpost::CurrencyExchangeMissionController>();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->starsPosition.valid());
    EXPECT_TRUE(bank->moneyPosition.valid());
    EXPECT_TRUE(bank->targetCurrencyFrom.valid());
    auto* pool = outpost::ObjectPool::SharedInstance();
    EXPECT_NE(pool->GetPooledObject(bank->currencyExchangeData.rewardGO), nullptr);
    EXPECT_NE(pool->GetPooledObject(bank->missionRewardsData.rewardGO), nullptr);
}

TEST_F(LevelOne, ASaveOfTheLevelFileBuildStillLoads) {
    // Stored as the build before scene documents wrote it: the mission ids are the same.
    engine::Preferences::SetString(
        "MissionsData", R"({"missionData":[{"missionID":1,"missionProgress":0,"timeStamp":94608000,"missionCompleted":true,)"
                        R"("purchaseCompleted":false},{"missionID":21,"missionProgress":0,"timeStamp":94608000,)"
                        R"("missionCompleted":true,"purchaseCompleted":false}]})");
    // Stored as a plain int beside the JSON record: currencies are kept under keys of their own,
    // and both kinds must survive the load.
    engine::Preferences::SetInt("WORKER_UNITS", 15);
    Load();
    using Open = std::vector<std::pair<int, std::string>>;
    // The nine missions of a new game less the two whose records are completed, 1 and 21. An id
    // that had shifted would close the wrong mission.
    EXPECT_EQ(OpenMissions(),
              (Open{{2, "Vegetable patch"}, {3, "Lookout"}, {4, "Coin pile"}, {5, "Bank"}, {22, "Trench"},
                     {23, "Supply depot"}, {61, "Enemy outpost"}}));
    EXPECT_EQ(outpost::SaveSystem::Instance()->GetCurrencyAmount(outpost::CurrencyTypes::WORKER_UNITS), 15);
}

// The Watchtower must get 41, the first regular id of chunk 2, and not one from the range for
// missions hidden at start. Otherwise its progress would be saved under an id that depends on when
// it was opened.
TEST_F(LevelOne, BuyingTheDepotOpensTheWatchtowerAndARelaunchKeepsItBought) {
    Load();
    BuyDepot();
    // Valid only up to the restart, which builds new objects; after it the test goes by id and
    // name.
    MissionController* watchtower = Depot().RewardTarget();
    ASSERT_TRUE(watchtower->gameObject().activeInHierarchy());
    EXPECT_EQ(watchtower->MissionID(), 41);
    EXPECT_TRUE(watchtower->MissionEnabled());

    world.Restart();
    Load();
    EXPECT_FALSE(engine::GameObject::Find("Supply depot"));  // closed as bought
    EXPECT_THAT(OpenMissions(), ::testing::Contains(std::pair<int, std::string>{41, "Watchtower"}));
}

// The vegetable patch replays 20 s after it is done; its bar's label counts that down, also
// after a relaunch, and shows the name again once it is open.
TEST_F(LevelOne, AReplayingMissionsLabelCountsDownToItsReopeningAcrossARelaunch) {
    // Finds the patch afresh at each use, since the relaunch in the middle of the test replaces
    // the object and a kept pointer would dangle.
    auto patch = [] { return engine::GameObject::Find("Vegetable patch")->GetComponent<MissionController>(); };
    auto label = [&] {
        auto* bar = patch()->gameObject().GetComponentInChildren<outpost::MissionProgressSlider>(true);
        return bar->label->text;
    };
    Load();
    EXPECT_EQ(label(), "Vegetable patch");
    world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(patch()->MissionID());
    world.StepSeconds(3.1);  // 180 frames of work
    ASSERT_FALSE(patch()->MissionEnabled());
    // The label rounds up to whole seconds. The work takes 3 s of the 3.1 stepped, so about 19.9
    // of the 20 s remain and it shows 0:20; five seconds later 14.9 remain and it shows 0:15.
    EXPECT_EQ(label(), "Back in 0:20");
    world.StepSeconds(5);
    EXPECT_EQ(label(), "Back in 0:15");

    world.Restart();
    Load();
    ASSERT_FALSE(patch()->MissionEnabled());
    // The saved stamp is in whole seconds: the relaunch may round the wait up by one.
    EXPECT_TRUE(label() == "Back in 0:15" || label() == "Back in 0:16") << label();
    world.StepSeconds(1);
    EXPECT_TRUE(label() == "Back in 0:14" || label() == "Back in 0:15") << label();
    // With the second stepped before, 17 s have passed since the relaunch. That is more than the
    // longest wait allowed above, 16 s, so the patch is open whichever way the stamp was rounded.
    world.StepSeconds(16);
    EXPECT_TRUE(patch()->MissionEnabled());
    EXPECT_EQ(label(), "Vegetable patch");
}

// Writing must reach a fixed text at once: the first output, loaded as a scene of its own and
// written again, has to match letter for letter. The first round expands the templates, so the
// later ones also show that the expanded form loads to the same objects.
TEST_F(LevelOne, TheShippedDocumentsWriteBackToTheSameTextTwice) {
    auto& documents = world.engine().scenes().documents();
    for (const std::string name : {"Level 1", "Loader"}) {
        auto write = [&](const std::string& scene) { return CanonicalText(documents, scene); };
        const std::string first = write(name);
        documents.AddScene(name + " written", first);
        const std::string second = write(name + " written");
        documents.AddScene(name + " rewritten", second);
        EXPECT_EQ(first, second) << name;
        EXPECT_EQ(second, write(name + " rewritten")) << name;
    }
}

// Every object the level builds, with every value that differs from a fresh one, as the canonical
// writer gave it when it was last checked: an edit of the level, of a template it places or of a
// field's default that changes what the level builds shows here. After an intended change, run
// this test with OUTPOST_WRITE_FIXTURES=1 to rewrite the fixture, and review its diff.
TEST_F(LevelOne, BuildsWhatItsCanonicalTextFixtureHolds) {
    const std::filesystem::path fixture = OUTPOST_SOURCE_DIR "/tests/fixtures/documents/Level 1.json";
    const std::string written = CanonicalText(world.engine().scenes().documents(), "Level 1");
    // Being set is enough, whatever the value. The run then ends as skipped and not as passed,
    // because nothing was compared.
    if (std::getenv("OUTPOST_WRITE_FIXTURES")) {
        std::filesystem::create_directories(fixture.parent_path());
        std::ofstream(fixture, std::ios::binary) << written;
        GTEST_SKIP() << "rewrote " << fixture;
    }
    // Opened in binary like the writing above, so line ends are not translated and the comparison
    // is byte for byte on all platforms.
    std::ifstream in(fixture, std::ios::binary);
    ASSERT_TRUE(in) << "no fixture at " << fixture;
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(written, kept.str());
}

// What the level relies on, and values that would crash or stall the game, refuse the level.
TEST_F(LevelOne, ABadLevelIsRefusedWithThePointerOfTheBadValue) {
    const std::string chunk0 = "/objects/4/children/0";
    // The doubled slash is part of the path: in a JSON pointer it steps through a member whose key
    // is empty.
    const std::string reward = chunk0 + "/children/0/overrides//components/outpost::MissionController/missionRewardsData";
    // The value is put at pointer, and the error must match in full after the file name. The place
    // named in the error can differ from the one changed: too many children are reported at the
    // chunk's id, and too large a pool at the whole list.
    struct Case {
        std::string pointer;
        DocumentJson value;
        std::string error;
    };
    DocumentJson manyMissions = ShippedLevel().at(DocumentJson::json_pointer(chunk0 + "/children"));
    while (manyMissions.size() < 21) manyMissions.push_back(manyMissions[1]);
    // Missions switched off at start have 20 ids of their own per chunk.
    DocumentJson manyHidden = ShippedLevel().at(DocumentJson::json_pointer(chunk0 + "/children"));
    // A copy of a shipped mission, switched off. 21 of them are added to the shipped ones, so the
    // hidden missions pass their limit of 20 while the active ones stay well below theirs.
    DocumentJson hidden = manyHidden[1];
    hidden["active"] = false;
    for (int i = 0; i < 21; ++i) manyHidden.push_back(hidden);
    for (const Case& c : std::vector<Case>{
             {"/objects/4/children/1/components/0/chunkID", 0,
              "/objects/4/children/1/components/0/chunkID: expected a chunk id no other chunk has, got 0"},
             {chunk0 + "/components/0/chunkID", -1, chunk0 + "/components/0/chunkID: expected a number from 0 to 53687090, got -1"},
             {chunk0 + "/components/0/chunkID", 200000000,
              chunk0 + "/components/0/chunkID: expected a number from 0 to 53687090, got 200000000"},
             {chunk0 + "/children", manyMissions, chunk0 + "/components/0/chunkID: expected a chunk of at most 20 missions, got 21"},
             {chunk0 + "/children", manyHidden,
              chunk0 + "/components/0/chunkID: expected a chunk of at most 20 missions switched off at start, got 21"},
             {"/objects/3/components/0/itemsToPool/0/amountToPool", 100000000,
              "/objects/3/components/0/itemsToPool/0/amountToPool: expected a number from 0 to 1000, got 100000000"},
             // Passed the check, and then built every copy at the first frame.
             {"/objects/3/components/0/itemsToPool/0/amountToPool", 100000,
              "/objects/3/components/0/itemsToPool/0/amountToPool: expected a number from 0 to 1000, got 100000"},
             {"/objects/3/components/0/itemsToPool/0/amountToPool", 1001,
              "/objects/3/components/0/itemsToPool/0/amountToPool: expected a number from 0 to 1000, got 1001"},
             {"/objects/3/components/0/itemsToPool/0/amountToPool", 937,
              "/objects/3/components/0/itemsToPool: expected a pool of at most 1000 copies in all, got 1001"},
             {reward + "/rewardAmount", 2147483647, reward + "/rewardAmount: expected a number from 0 to 10000, got 2147483647"},
             {"/objects/1/components/0/playerDamageModifierPerRank/data", DocumentJson::array(),
              "/objects/1/components/0/playerDamageModifierPerRank: expected a rank table of at least one row"},
             {chunk0 + "/children/1/overrides//components/outpost::MissionController/missionType", "DIGGING",
              chunk0 + "/children/1/overrides//components/outpost::MissionController/missionType: expected one of SHOOTING, "
                       "PLANT, GRENADE_THROW, KNEELING, COLLECT_MONEY, WORKING_EARTH, HAPPY_WIN or NO_MISSION, got \"DIGGING\""},
         }) {
        // A fresh level for each case, so an error can only come from the one value changed. The
        // scene name is used again each time, which relies on AddScene replacing the text it held.
        DocumentJson level = ShippedLevel();
        level[DocumentJson::json_pointer(c.pointer)] = c.value;
        auto& documents = world.engine().scenes().documents();
        documents.AddScene("Bad level", level.dump());
        try {
            documents.Stage("Bad level");
            // Records the failure without leaving the test, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const engine::DocumentError& e) {
            EXPECT_EQ(std::string(e.what()), "scenes/Bad level.json: " + c.error);
        }
    }
    // The last count accepted: with the other entries' 64, the pool's 1000 copies in all.
    DocumentJson level = ShippedLevel();
    // The counterpart of the 937 case: 936 and the other entries' 64 make exactly 1000 and must
    // pass, while one more makes 1001. Together they fix the limit from both sides.
    level[DocumentJson::json_pointer("/objects/3/components/0/itemsToPool/0/amountToPool")] = 936;
    world.engine().scenes().documents().AddScene("Full pool", level.dump());
    EXPECT_NO_THROW((void)world.engine().scenes().documents().Stage("Full pool"));
}

}  // namespace
