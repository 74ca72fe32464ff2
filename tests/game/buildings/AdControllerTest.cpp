/*
 * Drives the ad controller through fake interstitial and rewarded mechanisms and checks what it
 * shows, grants, saves and logs. AdLevel subscribes to the four grant channels before the
 * controller exists and turns what they carry into strings in grants. Interstitial cases step
 * simulated time and report exits; a ready ad appears once six visits are used up and 40 seconds
 * have passed. Rewarded cases request a placement, then raise the success event by hand, and the
 * reward arrives through a channel. The remaining cases cover unsubscribing on destruction, review
 * mode and placement names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/buildings/AdController.h"
#include "sdk/host/FirebaseRemoteConfig.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/FakeAdMechanisms.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::AdController;
using outpost::RewardedAdPlacement;
using outpost::testing::FakeInterstitialMechanism;
using outpost::testing::FakeRewardedMechanism;
using outpost::testing::TestWorld;

/// A level with the SDK's fake mechanisms, the controller and its four grant channels, and what
/// the channels said.
struct AdLevel {
    TestWorld world;
    // StartLevel overwrites both pointers, so a copy taken before a restart does not refer to the
    // new level's fakes.
    FakeInterstitialMechanism* interstitial = nullptr;
    FakeRewardedMechanism* rewarded = nullptr;
    outpost::SceneObjectEvent upgradeChannel{"BuildingFreeUpgradeEvent"};
    outpost::SceneObjectEvent freeChannel{"BuildingFreeEvent"};
    outpost::IntEvent troopChannel{"FreeTroopEvent"};
    outpost::VoidEvent evacChannel{"EmergencyEvacEvent"};
    std::vector<std::string> grants;
    // Declared after the channels and grants, so these subscriptions are destroyed first, while
    // what they refer to still exists. The callbacks capture this, so an AdLevel has to stay where
    // it was constructed.
    std::vector<engine::Subscription> listening;

    // The default stage 3 is one at which visits count. An empty optional leaves the preference
    // unwritten, which stands for a player with no saved tutorial progress. The preference is set
    // before StartLevel so that the controller finds it in place.
    explicit AdLevel(std::optional<int> tutorialStage = 3) {
        if (tutorialStage) engine::Preferences::SetInt("tutorialstage", *tutorialStage);
        listening.push_back(upgradeChannel.Subscribe(
            [this](engine::Handle<engine::GameObject> o) { grants.push_back("upgrade " + Name(o)); }));
        listening.push_back(
            freeChannel.Subscribe([this](engine::Handle<engine::GameObject> o) { grants.push_back("free " + Name(o)); }));
        listening.push_back(troopChannel.Subscribe([this](int type) { grants.push_back("troop " + std::to_string(type)); }));
        listening.push_back(evacChannel.Subscribe([this] { grants.push_back("evac"); }));
        StartLevel();
    }

    /// Builds the level's SDK and controller; used again after a restart.
    void StartLevel() {
        // The channels are assigned in the same callback that adds the component, before the first
        // frame is stepped. They belong to AdLevel, so a second call connects the new controller
        // to the listeners already subscribed.
        world.Build([&] {
            const auto installed = outpost::testing::FakeAdMechanisms::Install();
            interstitial = installed.interstitial;
            rewarded = installed.rewarded;
            auto& ads = engine::GameObject::Create("AdController").AddComponent<AdController>();
            ads.BuildingFreeUpgradeEvent = &upgradeChannel;
            ads.BuildingFreeEvent = &freeChannel;
            ads.FreeTroopEvent = &troopChannel;
            ads.EmergencyEvacEvent = &evacChannel;
        });
        world.StepFrame();
    }

    // Looks the instance up on every call, so it follows the controller across a restart. A
    // controller must exist, because the result is dereferenced directly.
    AdController& ads() { return *AdController::Instance(); }
    // One entry followed by one exit. The order matters: PrepareGraceCounter arms the count and
    // WatchInterstitial uses it up. No time passes in between.
    void Visit() {
        ads().PrepareGraceCounter(true);
        ads().WatchInterstitial();
    }
    // An empty handle becomes "(none)", so a grant sent without a selected building would be
    // recorded as "upgrade (none)" and fail the comparison.
    static std::string Name(engine::Handle<engine::GameObject> object) {
        return object ? object->name() : std::string("(none)");
    }
};

TEST(AdControllerInterstitials, NoVisitCountsAndNoAdShowsBeforeTheTutorialIsOver) {
    // The missing key is tried as well as stages 0 and 2, the latter being one below the stage the
    // other cases use.
    for (std::optional<int> stage : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{2}}) {
        AdLevel level(stage);
        level.interstitial->ready = true;
        // 60 seconds is beyond the 40 second interval, ten visits exceed the grace of six and an
        // ad is ready, so the tutorial stage is the one condition left to hold the ad back.
        level.world.StepSeconds(60);
        for (int i = 0; i < 10; ++i) level.Visit();
        EXPECT_EQ(level.ads().InterstitialGraceCounter(), 0) << "stage " << stage.value_or(-1);
        // Not even a zero is saved: the key stays absent.
        EXPECT_FALSE(engine::Preferences::HasKey("InterstitialGraceCounter"));
        EXPECT_TRUE(level.interstitial->shown.empty());
    }
}

TEST(AdControllerInterstitials, SixVisitsAreFreeAndTheSeventhExitShowsOnceTheIntervalHasPassed) {
    AdLevel level;
    level.interstitial->ready = true;
    // One second short of the interval. Visits take no simulated time, so the seventh exit still
    // happens at 39 seconds.
    level.world.StepSeconds(39);
    for (int i = 1; i <= 6; ++i) {
        level.Visit();
        EXPECT_EQ(level.ads().InterstitialGraceCounter(), i);
        EXPECT_EQ(engine::Preferences::GetInt("InterstitialGraceCounter"), i);
    }
    level.Visit();  // 39 s into the level: the interval has not passed
    EXPECT_TRUE(level.interstitial->shown.empty());
    EXPECT_EQ(level.ads().InterstitialGraceCounter(), 6);  // past the grace, exits no longer count

    // Brings the level to exactly 40 seconds, which shows that the limit itself counts as passed.
    level.world.StepSeconds(1);
    level.Visit();
    EXPECT_EQ(level.interstitial->shown, std::vector<std::string>{"Interstitial"});
    EXPECT_TRUE(level.world.Logged("Interstitial is ready?..."));
}

// The interval restarts at a show. With the first ad at 40 seconds, exits at 50 and 79 are refused
// and the one at 80 succeeds.
TEST(AdControllerInterstitials, AnOpportunityInsideTheIntervalIsDroppedAndTheNextOneAfterItShows) {
    AdLevel level;
    level.interstitial->ready = true;
    // Uses up the grace at the start of the level, so that time alone decides the later exits.
    for (int i = 0; i < 6; ++i) level.Visit();
    level.world.StepSeconds(40);
    level.ads().WatchInterstitial();
    // An assertion rather than an expectation, since the later counts mean nothing unless the
    // first ad was shown.
    ASSERT_EQ(level.interstitial->shown.size(), 1u);

    level.world.StepSeconds(10);
    level.ads().WatchInterstitial();
    EXPECT_EQ(level.interstitial->shown.size(), 1u);  // dropped, not queued
    // Time passing shows nothing by itself; an ad needs a new call to WatchInterstitial.
    level.world.StepSeconds(29);
    EXPECT_EQ(level.interstitial->shown.size(), 1u);
    level.ads().WatchInterstitial();  // 39 s after the show
    EXPECT_EQ(level.interstitial->shown.size(), 1u);
    level.world.StepSeconds(1);
    level.ads().WatchInterstitial();
    EXPECT_EQ(level.interstitial->shown.size(), 2u);
}

// Showing an ad is what uses up the timer, not asking for one. A failed attempt leaves
// AdTimerReady true, so the next exit needs no further wait.
TEST(AdControllerInterstitials, WithNothingReadyTheTimerStaysReadyForTheNextExit) {
    AdLevel level;
    for (int i = 0; i < 6; ++i) level.Visit();
    level.world.StepSeconds(40);
    level.ads().WatchInterstitial();
    EXPECT_TRUE(level.interstitial->shown.empty());
    EXPECT_TRUE(level.ads().AdTimerReady());
    level.interstitial->ready = true;
    level.ads().WatchInterstitial();
    EXPECT_EQ(level.interstitial->shown.size(), 1u);
    EXPECT_FALSE(level.ads().AdTimerReady());
}

// PrepareGraceCounter arms a single count and the first exit consumes it, so the counter goes from
// 0 to 1 and stays there until another entry.
TEST(AdControllerInterstitials, LeavingTwiceWithoutEnteringCountsOneVisit) {
    AdLevel level;
    level.ads().PrepareGraceCounter(false);  // the argument is not read
    level.ads().WatchInterstitial();
    level.ads().WatchInterstitial();
    EXPECT_EQ(level.ads().InterstitialGraceCounter(), 1);
    level.ads().WatchInterstitial();  // an exit with no visit started at all
    EXPECT_EQ(level.ads().InterstitialGraceCounter(), 1);
}

TEST(AdControllerInterstitials, TheCountedVisitsSurviveARestart) {
    AdLevel level;
    for (int i = 0; i < 6; ++i) level.Visit();
    // Restart is followed by StartLevel because the controller and fakes have to be built again,
    // while AdLevel's channels and subscriptions carry on.
    level.world.Restart();
    level.StartLevel();
    EXPECT_EQ(level.ads().InterstitialGraceCounter(), 6);
    // Readiness is set after StartLevel, because the fake used before the restart has been
    // replaced.
    level.interstitial->ready = true;
    level.world.StepSeconds(40);
    level.ads().WatchInterstitial();  // no visit started in this run: the grace is over already
    EXPECT_EQ(level.interstitial->shown.size(), 1u);
}

TEST(AdControllerRewarded, ReadinessIsTheFacadesAnswerForThePlacementsName) {
    AdLevel level;
    level.rewarded->readyFor = {"FreeTroop"};
    EXPECT_TRUE(level.ads().IsRewardedReady(RewardedAdPlacement::FreeTroop));
    EXPECT_FALSE(level.ads().IsRewardedReady(RewardedAdPlacement::BuildingFree));
    // With the rewarded mechanism removed, the answer is false even for the placement that was
    // ready a moment ago.
    Nym::NymSDK::Instance()->SetMechanisms(level.interstitial, nullptr);
    EXPECT_FALSE(level.ads().IsRewardedReady(RewardedAdPlacement::FreeTroop));
}

TEST(AdControllerRewarded, EachPlacementGrantsItsOwnRewardOnSuccess) {
    // Pairs a placement with the exact text its channel should leave in grants.
    struct Row {
        RewardedAdPlacement placement;
        const char* grant;
    };
    // The text is the listener's prefix plus the payload: "free " and the object name "Depot
    // purchase" give "free Depot purchase", and Marksman arrives as the integer 3.
    const Row rows[] = {
        {RewardedAdPlacement::BuildingFreeUpgrade, "upgrade Barracks"},
        {RewardedAdPlacement::BuildingFree, "free Depot purchase"},
        {RewardedAdPlacement::FreeTroop, "troop 3"},
        {RewardedAdPlacement::EmergencyEvac, "evac"},
    };
    for (const Row& row : rows) {
        // A fresh level per row, so shown and grants start empty and hold nothing from the
        // previous placement.
        AdLevel level;
        // Both selections and the troop type are filled in for every row, so a reward sent for the
        // wrong placement would appear as a different string instead of going unnoticed.
        level.world.Build([&] {
            level.ads().UpgradeBuildingSelected = &engine::GameObject::Create("Barracks");
            level.ads().PurchaseBuildingSelected = &engine::GameObject::Create("Depot purchase");
        });
        level.ads().TroopPurchasedType = outpost::PlayerAIType::Marksman;
        const std::string name(outpost::ToString(row.placement));
        level.rewarded->readyFor = {name};
        level.ads().WatchRewardedVideo(row.placement);
        EXPECT_EQ(level.rewarded->shown, std::vector<std::string>{name});
        EXPECT_TRUE(level.grants.empty()) << "granted before the video ended: " << name;
        // The fake does not finish a video on its own; raising this event stands for the player
        // watching to the end.
        level.rewarded->OnVideoSuccessEvent();
        EXPECT_EQ(level.grants, std::vector<std::string>{row.grant}) << name;
        EXPECT_TRUE(level.world.Logged("VIDEO SUCCESS"));
    }
}

TEST(AdControllerRewarded, ARequestWithNothingReadySelectsThePlacementButShowsAndGrantsNothing) {
    AdLevel level;
    level.ads().WatchRewardedVideo(RewardedAdPlacement::FreeTroop);
    EXPECT_EQ(level.ads().PlacementSelected(), RewardedAdPlacement::FreeTroop);
    EXPECT_TRUE(level.rewarded->shown.empty());
    // Gives a late show or grant a second in which to appear.
    level.world.StepSeconds(1);
    EXPECT_TRUE(level.grants.empty());
}

// The success event carries no placement, so the controller grants whichever was selected last.
// The second request replaces BuildingFree with FreeTroop, and RPG arrives as 5.
TEST(AdControllerRewarded, ASuccessAfterTwoRequestsGrantsTheLaterOne) {
    AdLevel level;
    level.rewarded->readyFor = {"BuildingFree", "FreeTroop"};
    level.ads().TroopPurchasedType = outpost::PlayerAIType::RPG;
    level.ads().WatchRewardedVideo(RewardedAdPlacement::BuildingFree);
    level.ads().WatchRewardedVideo(RewardedAdPlacement::FreeTroop);
    level.rewarded->OnVideoSuccessEvent();
    EXPECT_EQ(level.grants, std::vector<std::string>{"troop 5"});
}

TEST(AdControllerRewarded, FailuresCancelsAndInterstitialOutcomesOnlyLog) {
    AdLevel level;
    level.rewarded->readyFor = {"FreeTroop"};
    // A placement is selected first, so a failure or cancel mistaken for success would have a
    // reward to grant.
    level.ads().WatchRewardedVideo(RewardedAdPlacement::FreeTroop);
    level.rewarded->OnVideoFailEvent("FreeTroop");
    level.rewarded->OnVideoCanceledEvent();
    level.interstitial->InterstitialCloseEvent.Raise();
    level.interstitial->InterstitialFailEvent.Raise();
    EXPECT_TRUE(level.grants.empty());
    for (const char* line : {"VIDEO FAIL", "VIDEO CANCEL", "INTERSTITIAL CLOSE", "INTERSTITIAL Fail"})
        EXPECT_TRUE(level.world.Logged(line)) << line;
}

// A level reload must not leave a dead controller hearing the SDK.
TEST(AdControllerLifetime, ADestroyedControllerNoLongerHearsTheFacadeOrTheRemoteConfiguration) {
    // These events are static and shared by the whole process, so the counts are compared with a
    // baseline instead of with zero.
    const std::size_t successBefore = Nym::NymSDK::VideoSuccessEvent.Count();
    const std::size_t closeBefore = Nym::NymSDK::InterstitialCloseEvent.Count();
    const std::size_t fetchedBefore = Nym::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Count();
    AdLevel level;
    EXPECT_EQ(Nym::NymSDK::VideoSuccessEvent.Count(), successBefore + 1);
    EXPECT_EQ(Nym::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Count(), fetchedBefore + 1);
    level.rewarded->readyFor = {"EmergencyEvac"};
    // Requested before the destruction, so that a subscription left behind would have a reward to
    // send when success is raised below.
    level.ads().WatchRewardedVideo(RewardedAdPlacement::EmergencyEvac);
    engine::Destroy(level.ads().gameObject());
    // The counts are read after a frame has run, once the destruction has taken effect.
    level.world.StepFrame();
    EXPECT_EQ(Nym::NymSDK::VideoSuccessEvent.Count(), successBefore);
    EXPECT_EQ(Nym::NymSDK::InterstitialCloseEvent.Count(), closeBefore);
    EXPECT_EQ(Nym::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Count(), fetchedBefore);
    level.rewarded->OnVideoSuccessEvent();
    EXPECT_TRUE(level.grants.empty());
}

TEST(AdControllerReviewMode, FollowsTheRemoteValueAgainstTheApplicationVersion) {
    AdLevel level;
    Nym::FirebaseRemoteConfig* config = nullptr;
    level.world.Build([&] {
        config = &engine::GameObject::Create("FirebaseRemoteConfig").AddComponent<Nym::FirebaseRemoteConfig>();
    });
    EXPECT_FALSE(level.ads().ReviewMode());
    config->FetchSucceeded({{"review_mode", engine::Application::version()}});
    EXPECT_TRUE(level.ads().ReviewMode());
    // The values must match in full: a remote value that merely begins with the application
    // version turns review mode off again.
    config->FetchSucceeded({{"review_mode", engine::Application::version() + ".1"}});
    EXPECT_FALSE(level.ads().ReviewMode());
}

TEST(AdControllerReviewMode, AConfigurationFetchedBeforeTheControllerStartsIsReadAtItsStart) {
    // Uses a bare TestWorld because AdLevel builds its controller in the constructor, too early
    // for this case. The fetch event has already been raised when the controller appears, so it
    // has to read the stored configuration itself.
    TestWorld world;
    world.Build([&] {
        engine::GameObject::Create("FirebaseRemoteConfig")
            .AddComponent<Nym::FirebaseRemoteConfig>()
            .FetchSucceeded({{"review_mode", engine::Application::version()}});
    });
    world.StepFrame();
    world.Build([&] { engine::GameObject::Create("AdController").AddComponent<AdController>(); });
    world.StepFrame();
    EXPECT_TRUE(AdController::Instance()->ReviewMode());
}

// These strings are the keys by which the mechanisms are asked for an ad, so renaming one would
// stop its placement from being found.
TEST(RewardedAdPlacement, TheSdkIsGivenEachMembersName) {
    EXPECT_EQ(outpost::ToString(RewardedAdPlacement::BuildingFreeUpgrade), "BuildingFreeUpgrade");
    EXPECT_EQ(outpost::ToString(RewardedAdPlacement::BuildingFree), "BuildingFree");
    EXPECT_EQ(outpost::ToString(RewardedAdPlacement::FreeTroop), "FreeTroop");
    EXPECT_EQ(outpost::ToString(RewardedAdPlacement::EmergencyEvac), "EmergencyEvac");
    EXPECT_EQ(static_cast<int>(RewardedAdPlacement::EmergencyEvac), 3);
}

}  // namespace
