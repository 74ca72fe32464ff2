/*
 * Drives the remote config component by calling its fetch outcomes directly, then reads the values
 * back through its static accessors and, in places, through the SDK facade that forwards to them.
 * The fixture counts the success and failure notifications. The accessors are static, so they must
 * also answer while no component exists.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "sdk/host/FirebaseRemoteConfig.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/TestWorld.h"

namespace {

using Nym::FirebaseRemoteConfig;
using outpost::testing::TestWorld;

struct RemoteConfigFixture {
    TestWorld world;
    FirebaseRemoteConfig* config = nullptr;
    int successes = 0;
    int failures = 0;
    // The events are static and the handlers write to this fixture. Declared after the counters,
    // the subscriptions are destroyed before them, so no handler outlives what it counts into.
    engine::Subscription onSuccess =
        FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Subscribe([this] { successes += 1; });
    engine::Subscription onFailure =
        FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Subscribe([this] { failures += 1; });

    void Create() {
        world.Build([&] {
            config = &engine::GameObject::Create("FirebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
        });
    }
};

// Create() is deliberately not called: the accessors must answer with an empty string or false and
// must not need an instance.
TEST(FirebaseRemoteConfig, EveryKeyReadsEmptyWhileThereIsNoComponent) {
    RemoteConfigFixture f;
    EXPECT_EQ(FirebaseRemoteConfig::instance(), nullptr);
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("review_mode"), "");
    EXPECT_EQ(Nym::NymSDK::GetRemoteParameter("review_mode"), "");
    EXPECT_FALSE(FirebaseRemoteConfig::firebaseConfigFetched());
    EXPECT_FALSE(Nym::NymSDK::RemoteConfigFetched());
}

TEST(FirebaseRemoteConfig, ASuccessfulFetchReplacesTheValuesSetsBothFlagsAndNotifies) {
    RemoteConfigFixture f;
    f.Create();
    EXPECT_EQ(FirebaseRemoteConfig::instance(), f.config);
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("review_mode"), "");  // nothing fetched yet
    f.config->FetchSucceeded({{"review_mode", "1.4"}, {"BannerRefreshTime", "20"}});
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("review_mode"), "1.4");
    EXPECT_EQ(Nym::NymSDK::GetRemoteParameter("BannerRefreshTime"), "20");
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("absent"), "");
    EXPECT_TRUE(FirebaseRemoteConfig::firebaseConfigFetched());
    EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigReady());
    EXPECT_EQ(f.successes, 1);

    f.config->FetchSucceeded({{"BannerRefreshTime", "30"}});
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("review_mode"), "");  // the whole map is replaced
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("BannerRefreshTime"), "30");
    EXPECT_EQ(f.successes, 2);
    EXPECT_EQ(f.failures, 0);
}

TEST(FirebaseRemoteConfig, AFailedFetchKeepsEarlierValuesAndCountsAsFetched) {
    RemoteConfigFixture f;
    f.Create();
    // Failing before any success separates the two flags: a fetch has finished, so fetched is
    // true, but there are no values, so ready is false.
    f.config->FetchFailed();
    EXPECT_TRUE(FirebaseRemoteConfig::firebaseConfigFetched());
    EXPECT_FALSE(FirebaseRemoteConfig::FirebaseConfigReady());
    f.config->FetchSucceeded({{"review_mode", "1.4"}});
    f.config->FetchFailed();
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("review_mode"), "1.4");
    EXPECT_EQ(f.successes, 1);
    // One failure came before the success and one after it. Each is notified, even though the
    // second leaves the values in place.
    EXPECT_EQ(f.failures, 2);
}

TEST(FirebaseRemoteConfig, ADestroyedComponentAndANewEngineReadEmptyAgain) {
    RemoteConfigFixture f;
    f.Create();
    f.config->FetchSucceeded({{"review_mode", "1.4"}});
    engine::Destroy(f.config->gameObject());
    // The destruction is carried out by the frame step, so the instance is looked up only after
    // it.
    f.world.StepFrame();
    EXPECT_EQ(FirebaseRemoteConfig::instance(), nullptr);
    EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("review_mode"), "");

    f.world.Restart();
    EXPECT_FALSE(FirebaseRemoteConfig::firebaseConfigFetched());
}

}  // namespace
