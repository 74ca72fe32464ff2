/*
 * Plays application launches against small registered scenes: the loader scene picks the level to
 * open, remembers it in Preferences, reports the launch and starts the SDK object. LoaderTest
 * makes a launch by loading that scene and stepping a few frames, and a relaunch by restarting the
 * world while the stored preferences remain. The last test stands apart and follows a
 * DistanceDispatcher through its starting event, its timed updates, being disabled and losing its
 * target.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "game/state/DistanceDispatcher.h"
#include "game/state/LevelLoader.h"
#include "platform/analytics/DesignEventSdk.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Preferences;
using outpost::testing::TestWorld;

struct LoaderTest : ::testing::Test {
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();

    // The reported events are kept in static state outside the world, so they are cleared here to
    // keep one test's launches out of the next.
    LoaderTest() {
        platform::DesignEventSdk::Reset();
        Register();
    }
    void Register() {
        auto& scenes = world->engine().scenes();
        scenes.RegisterScene("Loader", [](engine::Scene&) {
            engine::GameObject::Create("LevelLoader").AddComponent<outpost::LevelLoader>();
        });
        // The lambda keeps only the pointer, which stays valid after the loop because it points at
        // a string literal.
        for (const char* name : {"Level 1", "Level 2"}) {
            scenes.RegisterScene(name, [name](engine::Scene&) { engine::GameObject::Create(std::string("in ") + name); });
        }
    }
    // Several frames, because the loader has to start in its own scene before the level it asks
    // for can be loaded.
    void Launch() {
        world->engine().scenes().LoadScene("Loader");
        world->StepFrames(3);
    }
    // The scenes are registered again after the restart and before Launch loads one. Clearing the
    // events in between leaves only what the new launch reports.
    void Relaunch() {
        world->Restart();
        platform::DesignEventSdk::Reset();
        Register();
        Launch();
    }
};

TEST_F(LoaderTest, FirstLaunchLoadsLevel1AndRecordsTheInstallation) {
    Launch();
    EXPECT_EQ(world->engine().scenes().GetActiveScene().name(), "Level 1");
    EXPECT_TRUE(platform::DesignEventSdk::IsInitialized());
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), std::vector<std::string>{"FirstAppLaunch"});
    EXPECT_EQ(Preferences::GetString("CurrentLevel"), "Level 1");
    EXPECT_TRUE(Preferences::HasKey("LevelNumber"));
    EXPECT_TRUE(world->Logged("loaded: Level 1"));
    EXPECT_NE(engine::GameObject::Find("LevelLoader"), nullptr);
}

// Level 2 is written into the preferences by hand between the launches, in place of playing on to
// it.
TEST_F(LoaderTest, LaterLaunchesReportAppLaunchAndReturnToTheLastLevel) {
    Launch();
    Preferences::SetString("CurrentLevel", "Level 2");
    Relaunch();
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), std::vector<std::string>{"AppLaunch"});
    EXPECT_EQ(world->engine().scenes().GetActiveScene().name(), "Level 2");
    EXPECT_EQ(Preferences::GetString("CurrentLevel"), "Level 2");
}

// The fallback is also written back, so the following launch finds a real level name, and the
// warning has to quote the name that was stored.
TEST_F(LoaderTest, AStoredNameThatIsNoLevelFallsBackToLevel1WithAWarning) {
    // The loader itself is a registered scene: loading it again would leave the player in it.
    for (const char* stored : {"Level 99", "Loader", ""}) {
        SCOPED_TRACE(stored);
        Preferences::SetInt("LevelNumber", 1);
        Preferences::SetString("CurrentLevel", stored);
        Relaunch();
        EXPECT_EQ(world->engine().scenes().GetActiveScene().name(), "Level 1");
        EXPECT_EQ(Preferences::GetString("CurrentLevel"), "Level 1");
        EXPECT_TRUE(world->Logged(std::string("LevelLoader: the saved level \"") + stored +
                                  "\" is not a level, loading \"Level 1\""));
    }
}

TEST_F(LoaderTest, TheSdkStartsOnceOnTheFirstLevelAndSurvivesLoads) {
    Launch();
    // Kept to tell the surviving object from a new one of the same name after the next load.
    auto* sdk = engine::GameObject::Find("NymSDK");
    ASSERT_NE(sdk, nullptr);
    ASSERT_NE(Nym::NymSDK::Instance(), nullptr);
    world->engine().scenes().LoadScene("Level 2");
    world->StepFrame();
    EXPECT_EQ(engine::GameObject::Find("NymSDK"), sdk);
    int sdkObjects = 0;
    // Find gives a single object even when several share the name, so a duplicate shows up only by
    // counting; each comparison adds 1 or 0.
    for (auto& root : world->engine().scenes().persistentScene().rootObjects()) sdkObjects += root->name() == "NymSDK";
    EXPECT_EQ(sdkObjects, 1);
}

// On its second visit the loader scene stays active: no level is loaded, no further launch is
// reported and no second SDK object appears. The start-up work belongs to the run of the
// application and not to each loader object.
TEST_F(LoaderTest, ReloadingTheLoaderStartsNothingAgain) {
    Launch();
    world->engine().scenes().LoadScene("Loader");
    world->StepFrames(3);
    EXPECT_EQ(world->engine().scenes().GetActiveScene().name(), "Loader");
    EXPECT_EQ(Preferences::GetString("CurrentLevel"), "Level 1");
    EXPECT_EQ(platform::DesignEventSdk::EventNames(), std::vector<std::string>{"FirstAppLaunch"});
    int sdkObjects = 0;
    for (auto& root : world->engine().scenes().persistentScene().rootObjects()) sdkObjects += root->name() == "NymSDK";
    EXPECT_EQ(sdkObjects, 1);
}

// Tries two ways back after the object is gone, an explicit StartNymSDK and a scene load. The
// frame after Destroy lets the destruction take effect, and the ASSERT confirms it, since the
// attempts would prove nothing while the object still lived.
TEST_F(LoaderTest, AnSdkThatWasDestroyedIsNeverStartedAgain) {
    Launch();
    engine::Destroy(*engine::GameObject::Find("NymSDK"));
    world->StepFrame();
    ASSERT_TRUE(Nym::NymSDK::WasDestroyed());
    Nym::NymSDK::StartNymSDK();
    world->engine().scenes().LoadScene("Level 2");
    world->StepFrame();
    EXPECT_EQ(engine::GameObject::Find("NymSDK"), nullptr);
    EXPECT_EQ(Nym::NymSDK::Instance(), nullptr);
}

TEST(DistanceDispatcher, RaisesTheStartingDistanceOnceThenEveryUpdateWhileEnabled) {
    TestWorld world;
    outpost::FloatEvent starting("s"), current("c");
    std::vector<float> starts, updates;
    auto a = starting.Subscribe([&](float d) { starts.push_back(d); });
    auto b = current.Subscribe([&](float d) { updates.push_back(d); });
    auto& base = engine::GameObject::Create("base");
    auto& target = engine::GameObject::Create("target");
    // The base stays at the origin, so the starting distance is the square root of 9 + 16, which
    // is 5.
    target.transform().SetPosition({3, 4, 0});
    world.Build([&] {
        auto& d = engine::GameObject::Create("d").AddComponent<outpost::DistanceDispatcher>();
        d.baseObject = &base;
        d.targetObject = &target;
        d.StartingDistanceEvent = &starting;
        d.CurrentDistanceEvent = &current;
    });
    world.StepFrame();
    EXPECT_EQ(starts, std::vector<float>{5});
    target.transform().SetPosition({0, 0, 2});
    // At the default interval of 0.1 s this span holds three updates, each with the new distance
    // of 2.
    world.StepSeconds(0.3);
    EXPECT_EQ(updates, (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(starts.size(), 1u);

    auto& dispatcher = *engine::GameObject::Find("d")->GetComponent<outpost::DistanceDispatcher>();
    dispatcher.SetEnabled(false);
    world.StepSeconds(0.3);
    EXPECT_EQ(updates.size(), 3u);
    dispatcher.SetEnabled(true);
    // A destroyed target is reported as distance 0 and does not end the updates. Enabling the
    // dispatcher again must not raise the starting distance a second time either.
    engine::Destroy(target);
    world.StepSeconds(0.1);
    EXPECT_EQ(updates, (std::vector<float>{2, 2, 2, 0}));
    EXPECT_EQ(starts.size(), 1u);
}

}  // namespace
