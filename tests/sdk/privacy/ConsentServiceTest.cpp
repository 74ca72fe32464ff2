/*
 * Runs the consent service against scripted views and a store that counts its saves. A test
 * defines its views by name, starts the service with a node that refers to them, asks for consent
 * and steps frames until the request completes. It then compares which views appeared, which
 * changes were announced, how often the store saved and what was logged. Views must be defined
 * before Start, because the service looks their names up while starting. Scripts stay registered
 * from one test to the next, so a test defines each view it relies on, while the fixture clears
 * the recorded shows and the save count.
 */
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Preferences.h"
#include "tests/sdk/privacy/ConsentFixture.h"

namespace outpost::testing::privacy {
namespace {

using Talvik::Privacy::ConsentService;

constexpr int kPrivacyPolicy = 1, kAnalytics = 2, kAdvertisingIdentifier = 8;
// The sum 1 + 2 + 4 + 16 = 23 leaves out only bit 8.
constexpr int kPolicyTypes = 23;  // every type but the advertising identifier

class ConsentServiceTest : public ConsentTest {};

TEST_F(ConsentServiceTest, StatusOfABitmaskIsUnknownWithAWarningAndASingleTypeReadsItsStore) {
    ScriptedView::Define("Test.Dialog", {});
    auto& service = Start(ConsentNode({{kAnalytics, "Test.Dialog"}}));
    // Written after the service has started, so the answer below has to come from the store and
    // not from a copy taken at startup.
    engine::Preferences::SetInt("consent_status_Analytics", 1);

    EXPECT_EQ(service.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Granted);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy | ConsentType::Analytics), ConsentStatus::Unknown);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::None), ConsentStatus::Unknown);
    const std::string warning =
        "ConsentService GetConsentStatus invalid 'consentType'. GetConsentStatus method does not "
        "support 'consentType' parameter in form of bitmask.";
    // The mask and None each log the warning once; the query for the single type adds none.
    EXPECT_EQ(std::ranges::count(world.log(), warning), 2);
}

TEST_F(ConsentServiceTest, AskingForATypeNoViewHandlesFailsAndShowsNothing) {
    ScriptedView::Define("Test.Dialog", {});
    // The view covers bits 1 and 2, and the request is for 8. The view's script would accept that
    // type, so it is the configured mask that decides what is supported.
    auto& service = Start(ConsentNode({{kPrivacyPolicy | kAnalytics, "Test.Dialog"}}));

    const auto& result = Await(service.AskForConsentAsync(ConsentType::AdvertisingIdentifier));
    EXPECT_EQ(result.Error, "Unable to ask for consent. Unsupported consent type.");
    EXPECT_TRUE(ShownViews().empty());
    EXPECT_TRUE(world.Logged(
        "ConsentService AskForConsentAsync unable to ask for consent of type 'AdvertisingIdentifier'. Supported "
        "consent "
        "types are 'PrivacyPolicy, Analytics'. Configure consent views for missing types in 'ConsentConfigNode'."));
}

TEST_F(ConsentServiceTest, TwoConfigurationsNamingOneViewShareOneEntryShownWithBothTypes) {
    ScriptedView::Define("Test.Dialog", {});
    auto& service = Start(ConsentNode({{kPrivacyPolicy, "Test.Dialog"}, {kAnalytics, "Test.Dialog"}}));

    // Only Analytics is requested, yet the view is given both of its configured types in a single
    // showing, since the two configurations were merged under its name.
    const auto& result = Await(service.AskForConsentAsync(ConsentType::Analytics));
    ASSERT_TRUE(result.Succeeded());
    ASSERT_EQ(ScriptedView::Shows().size(), 1u);
    EXPECT_EQ(ScriptedView::Shows()[0].states,
              (std::vector<ConsentState>{{ConsentType::PrivacyPolicy, ConsentStatus::Unknown},
                                         {ConsentType::Analytics, ConsentStatus::Unknown}}));
    EXPECT_TRUE(
        world.Logged("ConsentService AskForConsentAsync for type PrivacyPolicy, Analytics using view Test.Dialog."));
    // The view's default answer grants each state it was given, so a type that was not asked for
    // is decided along with the requested one.
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Granted);
}

TEST_F(ConsentServiceTest, DecisionsAreStoredAnnouncedOncePerTypeAndSavedOnce) {
    ScriptedView::Define("Test.Dialog", {});
    auto& service = Start(ConsentNode({{kPrivacyPolicy | kAnalytics, "Test.Dialog"}}));
    Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy));

    EXPECT_EQ(changes,
              (std::vector<std::pair<ConsentType, ConsentStatus>>{{ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                                                                  {ConsentType::Analytics, ConsentStatus::Granted}}));
    // Two types changed, but the save comes once per request and not once per type.
    EXPECT_EQ(CountingStore::Saves(), 1);
    EXPECT_EQ(engine::Preferences::GetInt("consent_status_Analytics"), 1);
    EXPECT_TRUE(
        world.Logged("ConsentService ApplyConsentStatusChange consent type 'Analytics' status changed from 'Unknown' "
                     "to 'Granted'."));
    EXPECT_TRUE(
        world.Logged("ConsentService AskForConsentAsync for type PrivacyPolicy, Analytics using view Test.Dialog. "
                     "Result is \nPrivacyPolicy : Granted\nAnalytics : Granted"));
}

TEST_F(ConsentServiceTest, AViewAnsweringUnchangedStatusesRaisesNothingAndSavesNothing) {
    // Returns the states exactly as received, so the request succeeds without changing a status.
    ScriptedView::Define("Test.Echo", {ConsentType::All, [](std::vector<ConsentState> states) {
                                           return ConsentViewResult(std::move(states));
                                       }});
    auto& service = Start(ConsentNode({{kPrivacyPolicy | kAnalytics, "Test.Echo"}}));
    // One type now has a stored value and the other has none. Both come back from the view as they
    // went in, so neither may be announced.
    engine::Preferences::SetInt("consent_status_Analytics", 2);

    const auto& result = Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics));
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(ScriptedView::Shows().size(), 1u);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(CountingStore::Saves(), 0);
}

// One arrangement of configurations and the order its views must appear in. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct PriorityCase {
    const char* name;
    std::vector<ViewConfig> configurations;
    std::vector<std::string> expectedOrder;
};

class ConsentPriority : public ConsentTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(ConsentPriority, ViewsAreShownInPriorityOrderWhateverTheConfigurationOrder) {
    ScriptedView::Define("Test.Policy", {});
    ScriptedView::Define("Test.Age", {});
    // Supports only the type it is configured for and echoes the state back. Just its place in the
    // order matters here.
    ScriptedView::Define("Test.Identifier", {ConsentType::AdvertisingIdentifier, [](std::vector<ConsentState> states) {
                                                 return ConsentViewResult(std::move(states));
                                             }});
    auto& service = Start(ConsentNode(GetParam().configurations));

    ASSERT_TRUE(Await(service.AskForConsentAsync(ConsentType::All)).Succeeded());
    EXPECT_EQ(ShownViews(), GetParam().expectedOrder);
}

// The first two cases hold the same configurations in swapped order and expect the same result.
// The third lists identifier (8), age (16) and policy (1 + 2 + 4 = 7) and expects policy, age,
// identifier, which neither the listed order nor the order of the bits would give.
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentPriority,
    ::testing::Values(PriorityCase{"PolicyListedFirst",
                                   {{kPolicyTypes, "Test.Policy"}, {kAdvertisingIdentifier, "Test.Identifier"}},
                                   {"Test.Policy", "Test.Identifier"}},
                      PriorityCase{"IdentifierListedFirst",
                                   {{kAdvertisingIdentifier, "Test.Identifier"}, {kPolicyTypes, "Test.Policy"}},
                                   {"Test.Policy", "Test.Identifier"}},
                      // Over16YearsOld comes before AdvertisingIdentifier although its bit is higher.
                      PriorityCase{"AgeBeforeIdentifierDespiteItsHigherBit",
                                   {{kAdvertisingIdentifier, "Test.Identifier"},
                                    {16, "Test.Age"},
                                    {kPrivacyPolicy | kAnalytics | 4, "Test.Policy"}},
                                   {"Test.Policy", "Test.Age", "Test.Identifier"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsentServiceTest, AViewErrorEndsTheRequestAndDiscardsTheDecisionsOfEarlierViews) {
    ScriptedView::Define("Test.Policy", {});
    // A result built from a string is an error, while one built from states is an answer.
    ScriptedView::Define("Test.Broken", {ConsentType::All, [](std::vector<ConsentState>) {
                                             return ConsentViewResult(std::string("user went away"));
                                         }});
    // The policy view comes first and grants its type, then the second view fails. That order is
    // what gives the request an earlier decision to discard.
    auto& service = Start(ConsentNode({{kPrivacyPolicy, "Test.Policy"}, {kAdvertisingIdentifier, "Test.Broken"}}));

    const auto& result =
        Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::AdvertisingIdentifier));
    EXPECT_EQ(result.Error, "user went away");
    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"Test.Policy", "Test.Broken"}));
    // The grant was given but never applied: decisions are stored only after the views of the
    // request have all answered, so an error leaves no partial result behind.
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(CountingStore::Saves(), 0);
    EXPECT_TRUE(world.Logged("ConsentService AskForConsentAsync for type AdvertisingIdentifier using view Test.Broken. "
                             "Result is an error: 'user went away'."));
}

TEST_F(ConsentServiceTest, AViewLackingAConfiguredTypeIsAConfigurationError) {
    ScriptedView::Define("Test.Narrow", {ConsentType::PrivacyPolicy, {}});
    // The view supports bit 1 but is configured for 1 + 2 = 3. The whole configured mask is
    // checked before showing, so even a request for the supported PrivacyPolicy fails.
    auto& service = Start(ConsentNode({{kPrivacyPolicy | kAnalytics, "Test.Narrow"}}));

    const auto& result = Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy));
    EXPECT_EQ(result.Error, "Configuration error. Invalid consent type for view.");
    EXPECT_TRUE(ShownViews().empty());
    EXPECT_TRUE(
        world.Logged("ConsentService AskForConsentAsync 'Test.Narrow' does not support consent types 'Analytics'. "
                     "Asking for consent type 'PrivacyPolicy' failed. Fix configuration in 'ConsentConfigNode'."));
}

TEST_F(ConsentServiceTest, AThrowingViewFailsTheRequestWithItsException) {
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit the script's function type.
    ScriptedView::Define("Test.Throws", {ConsentType::All, [](std::vector<ConsentState>) -> ConsentViewResult {
                                             throw std::runtime_error("view crashed");
                                         }});
    auto& service = Start(ConsentNode({{kPrivacyPolicy, "Test.Throws"}}));
    auto task = service.AskForConsentAsync(ConsentType::PrivacyPolicy);
    // Stepped by hand and not through Await, which reads the result itself: the exception would
    // escape there, outside the EXPECT_THROW below.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) world.StepFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(ConsentServiceTest, UnknownViewNamesAreLoggedAndLeaveTheirTypesUnsupported) {
    ScriptedView::Define("Test.Dialog", {});
    // A name that cannot be found does not stop the service from starting. Its configuration is
    // left out, so requests for its type fail as if it had never been listed.
    auto& service = Start(ConsentNode({{kPrivacyPolicy, "Test.Dialog"}, {kAnalytics, "No.Such.View"}, {16, ""}}));
    EXPECT_TRUE(world.Logged("ConsentService consent view type 'No.Such.View' not found. Check 'ConsentConfigNode'."));
    EXPECT_EQ(Await(service.AskForConsentAsync(ConsentType::Analytics)).Error,
              "Unable to ask for consent. Unsupported consent type.");
    EXPECT_EQ(Await(service.AskForConsentAsync(ConsentType::Over16YearsOld)).Error,
              "Unable to ask for consent. Unsupported consent type.");
}

TEST_F(ConsentServiceTest, WithoutAConsentNodeItLogsAndEveryRequestIsUnsupported) {
    // An empty config folder gives the reload nothing to read. The data folder stays the same, so
    // only the configuration is missing.
    const auto empty = world.dataDir() / "no-config";
    std::filesystem::create_directories(empty / "config");
    engine::Application::Configure({empty, world.dataDir(), world.dataDir() / "cache"}, true);
    // The fixture has already loaded the configuration in SetUp, so it must be read again after
    // the paths change and before the service starts.
    Talvik::Core::ReloadConfig();
    auto& service = Start(nullptr);
    EXPECT_TRUE(world.Logged("'ConsentConfigNode' is not set up. This is required for ConsentService to work."));
    EXPECT_EQ(Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy)).Error,
              "Unable to ask for consent. Unsupported consent type.");
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);
}

TEST_F(ConsentServiceTest, SettingAMaskWritesEachTypeWithoutAnnouncingOrSaving) {
    auto& service = Start(ConsentNode({}));
    // Setting a status needs no configured view. The mask is split into its types, and Analytics,
    // which is outside it, stays Unknown.
    service.SetConsentStatus(ConsentType::PrivacyPolicy | ConsentType::Over16YearsOld, ConsentStatus::Denied);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Denied);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::Over16YearsOld), ConsentStatus::Denied);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(CountingStore::Saves(), 0);
}

TEST_F(ConsentServiceTest, TheAutomaticRequestAsksOnFirstLaunchOnlyAndNeverAfterAcceptance) {
    ScriptedView::Define("Test.Policy", {});
    ScriptedView::Define("Test.Manual", {});
    // Only the first configuration asks automatically, so the manual view must stay away although
    // its type is undecided too.
    const auto node = ConsentNode({{kPrivacyPolicy | kAnalytics, "Test.Policy", true}, {4, "Test.Manual", false}});
    Start(node);
    world.StepFrames(5);
    EXPECT_EQ(ShownViews(), std::vector<std::string>{"Test.Policy"});
    EXPECT_TRUE(world.Logged("ConsentService AskForConsentAutomatically"));

    // The relaunch keeps the data folder, so the granted statuses are still stored and leave the
    // automatic request nothing to ask. It also clears the recorded shows and changes, so the
    // checks below cover the second run alone.
    Relaunch(node);
    world.StepFrames(5);
    EXPECT_TRUE(ShownViews().empty());
    EXPECT_TRUE(changes.empty());
    // Looked up again because the relaunch uninstalled the first service and installed a new one.
    auto* service = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
    EXPECT_EQ(service->GetConsentStatus(ConsentType::Analytics), ConsentStatus::Granted);
}

TEST_F(ConsentServiceTest, AnAutomaticRequestStillWaitingForItsStoreEndsQuietlyWhenTheServiceStops) {
    ScriptedView::Define("Test.Policy", {});
    // The fixture stores this key so that the store has no need to ask. Removing it keeps the
    // automatic request waiting at the moment the service stops.
    engine::Preferences::DeleteKey("consent_status_AdvertisingIdentifier");  // the store asks the device first
    Start(ConsentNode({{kPrivacyPolicy | kAnalytics, "Test.Policy", true}}));
    Talvik::Core::Deinitialize();  // a run that ends before its first frame
    world.StepFrames(5);
    EXPECT_TRUE(ShownViews().empty());
    // Once stopped, the service supports no types, so a request that simply carried on would log
    // this failure. The count must stay at zero.
    EXPECT_EQ(std::ranges::count_if(world.log(),
                                    [](const std::string& line) {
                                        return line.find("unable to ask for consent") != std::string::npos;
                                    }),
              0);
}

TEST_F(ConsentServiceTest, OnALaterLaunchOnlyViewsOfStillUndecidedTypesAppear) {
    ScriptedView::Define("Test.Policy", {});
    ScriptedView::Define("Test.Age", {});
    const auto node = ConsentNode({{kPrivacyPolicy, "Test.Policy", true}, {16, "Test.Age", true}});
    Start(node);
    // The first run steps no frames and its policy decision is written straight into the store.
    // Over16YearsOld is still undecided after the relaunch, so of the two automatic views only the
    // age one appears.
    engine::Preferences::SetInt("consent_status_PrivacyPolicy", 1);
    Relaunch(node);
    world.StepFrames(5);
    EXPECT_EQ(ShownViews(), std::vector<std::string>{"Test.Age"});
}

TEST_F(ConsentServiceTest, ConsentManagementShowsAllTypesAndAppliesWhatChanged) {
    // Denies Profiling and hands the other states back untouched, so exactly one status differs
    // from what was given.
    ScriptedView::Define("Test.Review", {ConsentType::All, [](std::vector<ConsentState> states) {
                                             for (auto& s : states)
                                                 if (s.consentType == ConsentType::Profiling)
                                                     s.consentStatus = ConsentStatus::Denied;
                                             return ConsentViewResult(std::move(states));
                                         }});
    auto& service = Start(ConsentNode({}, CountingStore::kName, "Test.Review"));
    world.StepFrames(2);
    // Drops anything recorded during startup, so the comparison below holds only what the
    // management view caused.
    changes.clear();

    const auto& result = Await(service.OpenConsentManagementAsync());
    ASSERT_TRUE(result.Succeeded());
    ASSERT_EQ(ScriptedView::Shows().size(), 1u);
    // The node configures no views by type, yet the management view gets a state for each of the
    // five types: it does not depend on those configurations.
    EXPECT_EQ(ScriptedView::Shows()[0].states.size(), 5u);
    EXPECT_EQ(changes,
              (std::vector<std::pair<ConsentType, ConsentStatus>>{{ConsentType::Profiling, ConsentStatus::Denied}}));
    EXPECT_EQ(CountingStore::Saves(), 1);
}

TEST_F(ConsentServiceTest, ConsentManagementWithoutAViewFails) {
    auto& service = Start(ConsentNode({}));
    EXPECT_EQ(Await(service.OpenConsentManagementAsync()).Error, "Configuration consent view is not configured.");
}

TEST_F(ConsentServiceTest, AfterDeinitialisationRequestsAreUnsupportedAndStatusesStayStored) {
    ScriptedView::Define("Test.Dialog", {});
    auto& service = Start(ConsentNode({{kPrivacyPolicy, "Test.Dialog"}}));
    Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy));
    Talvik::Core::Deinitialize();
    // The same request succeeded a moment ago. Stopping the service drops its views, so it now
    // answers with an error and the task still completes.
    EXPECT_EQ(Await(service.AskForConsentAsync(ConsentType::PrivacyPolicy)).Error,
              "Unable to ask for consent. Unsupported consent type.");
    // The decision made before the stop remains in the preferences, where the next run will find
    // it.
    EXPECT_EQ(engine::Preferences::GetInt("consent_status_PrivacyPolicy"), 1);
}

}  // namespace
}  // namespace outpost::testing::privacy
