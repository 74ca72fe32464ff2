/*
 * Tests the SDK facade as the game sees it: static calls that find the facade object, pass ad
 * requests on to the installed mechanisms and raise static events when those report back. Fake
 * mechanisms record what they were asked and shown, so a test can tell a refused call from a
 * forwarded one. The facade belongs to the running engine, while its events are static, so
 * subscriptions have to end with the test that made them. The last test raises one event from
 * several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/FakeAdMechanisms.h"
#include "tests/support/TestWorld.h"

namespace {

using Nym::NymSDK;
using outpost::testing::FakeInterstitialMechanism;
using outpost::testing::FakeRewardedMechanism;
using outpost::testing::TestWorld;

/// A started facade with both mechanisms installed on children of its object.
struct InstalledFacade {
    TestWorld world;
    FakeInterstitialMechanism* interstitial = nullptr;
    FakeRewardedMechanism* rewarded = nullptr;

    InstalledFacade() {
        world.Build([&] {
            const auto installed = outpost::testing::FakeAdMechanisms::Install();
            interstitial = installed.interstitial;
            rewarded = installed.rewarded;
        });
        // One frame is stepped after the build so that the facade has started before a test uses
        // it.
        world.StepFrame();
    }
};

TEST(NymSDKHost, ADestroyedFacadeStaysGoneInItsEngineAndANewEngineStartsAFreshOne) {
    auto world = std::make_unique<TestWorld>();
    Nym::NymSDK* first = Nym::NymSDK::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Nym::NymSDK::Instance(), first);
    engine::Destroy(first->gameObject());
    world->StepFrame();
    // Destruction is remembered for this engine, so Instance() returns null from here on and does
    // not create a replacement.
    EXPECT_TRUE(Nym::NymSDK::WasDestroyed());
    EXPECT_EQ(Nym::NymSDK::Instance(), nullptr);

    // The old world has to be gone before the next one is built. Assigning the new one directly
    // would construct it while the old one still existed.
    world.reset();
    world = std::make_unique<TestWorld>();
    EXPECT_FALSE(Nym::NymSDK::WasDestroyed());
    Nym::NymSDK* second = Nym::NymSDK::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine::GameObject::Find("NymSDK"), &second->gameObject());
}

TEST(NymSDKAds, NothingIsReadyOrShownWhileNoMechanismIsInstalled) {
    TestWorld world;
    ASSERT_NE(NymSDK::Instance(), nullptr);
    EXPECT_FALSE(NymSDK::IsInterstitialReady("Interstitial"));
    EXPECT_FALSE(NymSDK::IsRewardedReady("FreeTroop"));
    EXPECT_FALSE(NymSDK::IsRewardedShowed());
    NymSDK::ShowInterstitial("Interstitial");  // must not reach anything
    NymSDK::ShowRewarded("FreeTroop");
}

TEST(NymSDKAds, ReadinessAndShowsGoToTheMechanismsWithTheCallersPlacement) {
    InstalledFacade f;
    EXPECT_FALSE(NymSDK::IsInterstitialReady("Interstitial"));
    // A show goes to the mechanism even when it said not ready: it may have another ad at hand.
    NymSDK::ShowInterstitial("Interstitial");
    EXPECT_EQ(f.interstitial->shown, std::vector<std::string>{"Interstitial"});
    // Cleared so that the next comparison sees only the show made while the mechanism is ready.
    f.interstitial->shown.clear();
    f.interstitial->ready = true;
    EXPECT_TRUE(NymSDK::IsInterstitialReady("Interstitial"));
    EXPECT_EQ(f.interstitial->asked.back(), "Interstitial");
    NymSDK::ShowInterstitial("Interstitial");
    EXPECT_EQ(f.interstitial->shown, std::vector<std::string>{"Interstitial"});

    f.rewarded->readyFor = {"FreeTroop"};
    EXPECT_TRUE(NymSDK::IsRewardedReady("FreeTroop"));
    EXPECT_FALSE(NymSDK::IsRewardedReady("BuildingFree"));
    // Asking about readiness does not count as showing; the flag turns true only after the
    // ShowRewarded calls below.
    EXPECT_FALSE(NymSDK::IsRewardedShowed());
    NymSDK::ShowRewarded("BuildingFree");
    NymSDK::ShowRewarded("FreeTroop");
    EXPECT_EQ(f.rewarded->shown, (std::vector<std::string>{"BuildingFree", "FreeTroop"}));
    EXPECT_TRUE(NymSDK::IsRewardedShowed());
}

TEST(NymSDKAds, NoAdsStopsInterstitialsButNotRewardedVideos) {
    InstalledFacade f;
    f.interstitial->ready = true;
    f.rewarded->readyFor = {"FreeTroop"};
    NymSDK::DisableAds(true);
    // The mechanism is ready and would record the show, so an empty list can only come from the
    // facade holding it back.
    NymSDK::ShowInterstitial("Interstitial");
    NymSDK::ShowRewarded("FreeTroop");
    EXPECT_TRUE(f.interstitial->shown.empty());
    EXPECT_EQ(f.rewarded->shown, std::vector<std::string>{"FreeTroop"});
    EXPECT_EQ(engine::Preferences::GetInt("NymSDK_NO_ADS"), 1);
}

TEST(NymSDKAds, APermanentNoAdsHoldsForTheNextRun) {
    TestWorld world;
    NymSDK::DisableAds(true);
    // The restart keeps the stored preferences, so the new facade must pick the setting up from
    // there without another DisableAds call.
    world.Restart();
    ASSERT_NE(NymSDK::Instance(), nullptr);
    EXPECT_TRUE(NymSDK::Instance()->noAds);
}

TEST(NymSDKAds, ADestroyedFacadeAnswersNotReadyAndShowsNothing) {
    TestWorld world;
    FakeInterstitialMechanism* interstitial = nullptr;
    FakeRewardedMechanism* rewarded = nullptr;
    world.Build([&] {
        // Apart from the facade's object, so only the facade's own state can refuse.
        interstitial = &engine::GameObject::Create("Interstitials").AddComponent<FakeInterstitialMechanism>();
        rewarded = &engine::GameObject::Create("Rewarded").AddComponent<FakeRewardedMechanism>();
        NymSDK::Instance()->SetMechanisms(interstitial, rewarded);
    });
    interstitial->ready = true;
    rewarded->readyFor = {"FreeTroop"};
    // Proves that the facade reaches the mechanisms while it is alive. Without this, the refusals
    // below could come from a wiring mistake and the test would still pass.
    ASSERT_TRUE(NymSDK::IsInterstitialReady("Interstitial"));
    engine::Destroy(NymSDK::Instance()->gameObject());
    world.StepFrame();
    EXPECT_FALSE(NymSDK::IsInterstitialReady("Interstitial"));
    EXPECT_FALSE(NymSDK::IsRewardedReady("FreeTroop"));
    NymSDK::ShowInterstitial("Interstitial");
    NymSDK::ShowRewarded("FreeTroop");
    EXPECT_TRUE(interstitial->shown.empty());
    EXPECT_TRUE(rewarded->shown.empty());
}

TEST(NymSDKEvents, MechanismOutcomesRaiseTheFacadesEvents) {
    InstalledFacade f;
    // Pairs a facade event with an action that makes the mechanism report the matching outcome.
    // The event is held by reference because subscribers must attach to the static one itself.
    struct Row {
        const char* what;
        NymSDK::Event& event;
        std::function<void()> report;
    };
    std::vector<Row> rows = {
        {"interstitial close", NymSDK::InterstitialCloseEvent, [&] { f.interstitial->InterstitialCloseEvent.Raise(); }},
        {"interstitial display", NymSDK::InterstitialDisplayEvent,
         [&] { f.interstitial->InterstitialDisplayEvent.Raise("Interstitial"); }},
        {"interstitial click", NymSDK::InterstitialClickEvent, [&] { f.interstitial->InterstitialClickEvent.Raise(); }},
        {"interstitial fail", NymSDK::InterstitialFailEvent, [&] { f.interstitial->InterstitialFailEvent.Raise(); }},
        {"video success", NymSDK::VideoSuccessEvent, [&] { f.rewarded->OnVideoSuccessEvent(); }},
        {"video fail", NymSDK::VideoFailEvent, [&] { f.rewarded->OnVideoFailEvent("FreeTroop"); }},
        {"video cancel", NymSDK::VideoCancelEvent, [&] { f.rewarded->OnVideoCanceledEvent(); }},
        {"video display", NymSDK::VideoDisplayEvent, [&] { f.rewarded->OnVideoDisplayEvent("FreeTroop"); }},
        {"video click", NymSDK::VideoClickEvent, [&] { f.rewarded->OnVideoClickEvent(); }},
    };
    // Sized once before subscribing, since the handlers keep a reference to this vector and their
    // own index by value.
    std::vector<int> heard(rows.size(), 0);
    std::vector<engine::Subscription> subscriptions;
    for (std::size_t i = 0; i < rows.size(); ++i)
        subscriptions.push_back(rows[i].event.Subscribe([&heard, i] { heard[i] += 1; }));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].report();
        // All counters are checked after each report, so an outcome wired to the wrong event is
        // caught as well as a missing one. After row 1 reports, the counts must be 1, 1 and then
        // zeros.
        for (std::size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ(heard[j], j <= i ? 1 : 0) << rows[i].what << " reported, " << rows[j].what << " heard";
    }
    // A cached video is no outcome the game hears of.
    f.rewarded->OnVideoCachedSuccessfulEvent();
    for (int count : heard) EXPECT_EQ(count, 1);
}

TEST(NymSDKEvents, RaisingWithoutSubscribersDoesNothing) {
    NymSDK::Event event;
    event.Raise();
    EXPECT_EQ(event.Count(), 0u);
}

// Worker threads raise and subscribe while the main thread subscribes and unsubscribes: every
// raise reaches the subscriber that stayed, and a handler whose subscription has ended is never
// called again, even by a raise already under way on another thread.
TEST(NymSDKEvents, RaisesAndSubscriptionsFromWorkerThreadsReachSubscribersSafely) {
    constexpr int kThreads = 4;
    constexpr int kRaises = 500;
    std::atomic<int> stayed{0};
    engine::Subscription kept = NymSDK::VideoSuccessEvent.Subscribe([&] { stayed.fetch_add(1); });
    std::atomic<int> callsAfterEnd{0};
    std::atomic<int> passing{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kRaises; ++i) {
                // This subscription lives for one pass of the loop, so the subscriber list keeps
                // changing while other threads are raising.
                engine::Subscription own = NymSDK::VideoSuccessEvent.Subscribe([&] { passing.fetch_add(1); });
                NymSDK::VideoSuccessEvent.Raise();
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> mine{false};
        engine::Subscription temporary = NymSDK::VideoSuccessEvent.Subscribe([&] {
            if (mine.load()) callsAfterEnd.fetch_add(1);
        });
        // The order matters: the flag is set only once Reset() has returned, so a handler that
        // sees it true was called after its subscription ended. The handler also refers to the
        // flag by reference, and the flag dies with this round, so a late call would touch a dead
        // local.
        temporary.Reset();
        mine.store(true);
    }
    for (auto& worker : workers) worker.join();
    // The kept subscription spans all raises, so it must hear 4 * 500 = 2000 of them, none lost
    // and none doubled.
    EXPECT_EQ(stayed.load(), kThreads * kRaises);
    EXPECT_EQ(callsAfterEnd.load(), 0);
    EXPECT_GE(passing.load(), kThreads * kRaises);  // each raise hears at least its own thread's handler
    kept.Reset();
    // The workers' own subscriptions ended with their loops and the temporary ones were reset, so
    // the kept one was the last. Anything left here would leak into later tests through the static
    // event.
    EXPECT_EQ(NymSDK::VideoSuccessEvent.Count(), 0u);
}

}  // namespace
