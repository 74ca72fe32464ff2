/*
 * Tests how consent statuses are stored, read back and announced, from the single stores up
 * through ConsentStatusController to the running service. A test first puts preferences, the
 * platform's identifier settings and the installed modules into the state it needs, then builds a
 * store, a controller or the service, and steps frames so that delayed answers can arrive. The
 * order matters, because the identifier request already goes out when a store is built. The
 * container-backed tests add a data service, which has to be installed before the consent service
 * starts.
 */
#include <memory>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "framework/data/DataService.h"
#include "sdk/privacy/PlatformAdvertisingIdentifierStatusData.h"
#include "sdk/privacy/data/ConsentStatusController.h"
#include "sdk/privacy/data/DataServiceConsentStatusData.h"
#include "tests/sdk/privacy/ConsentFixture.h"

namespace outpost::testing::privacy {
namespace {

using Talvik::Privacy::PlatformAdvertisingIdentifierStatusData;
using Talvik::Privacy::PrivacyTypes;
using Talvik::Privacy::Data::ConsentStatusController;
using Changes = std::vector<std::pair<ConsentType, ConsentStatus>>;

// Describes the device that answers identifier requests. `answers` is how many times one request
// is answered, so 2 imitates a platform that calls back twice.
engine::AdvertisingIdentifier::Settings Device(bool limitAdTracking, int answers = 1, bool supported = true) {
    engine::AdvertisingIdentifier::Settings settings;
    settings.limitAdTracking = limitAdTracking;
    settings.answersPerRequest = answers;
    settings.supported = supported;
    return settings;
}

class ConsentStorageTest : public ConsentTest {};

TEST_F(ConsentStorageTest, AFreshInstallReadsUnknownForEveryGeneralTypeAndADamagedValueToo) {
    ConsentStatusController controller(PrivacyTypes::kPreferenceStoreConsentStatusData);
    for (ConsentType type :
         {ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling, ConsentType::Over16YearsOld})
        EXPECT_EQ(controller.GetConsentStatus(type), ConsentStatus::Unknown) << ToString(type);
    // 7 matches no ConsentStatus, so the read has to fall back to Unknown instead of passing on a
    // value outside the enum.
    engine::Preferences::SetInt("consent_status_Profiling", 7);
    EXPECT_EQ(controller.GetConsentStatus(ConsentType::Profiling), ConsentStatus::Unknown);

    controller.SetConsentStatus(ConsentType::Over16YearsOld, ConsentStatus::Denied);
    // Pins the stored form: the key is the prefix plus the type's name, and Denied is the integer
    // 2. Renaming a type or renumbering the enum would lose or change statuses that players have
    // already saved.
    EXPECT_EQ(engine::Preferences::GetInt("consent_status_Over16YearsOld"), 2);
    EXPECT_TRUE(Await(controller.SaveConsentStatuses()));
}

TEST_F(ConsentStorageTest, LimitAdTrackingMakesTheIdentifierDeniedOnceWithOneNotificationAndItStaysSo) {
    // With nothing stored, the platform's first answer counts as a change and is announced. A
    // Denied left over here would make the first launch as silent as the second one below.
    engine::Preferences::DeleteKey("consent_status_AdvertisingIdentifier");  // a fresh install
    engine::AdvertisingIdentifier::Configure(Device(true));
    auto& service = Start(ConsentNode({}));
    world.StepFrames(5);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Denied);
    EXPECT_EQ(changes, (Changes{{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}}));

    Relaunch(ConsentNode({}));
    world.StepFrames(5);
    // The service is looked up again, since the reference above was obtained before the relaunch.
    EXPECT_EQ(Talvik::Core::GetService<Talvik::Privacy::IConsentService>()->GetConsentStatus(
                  ConsentType::AdvertisingIdentifier),
              ConsentStatus::Denied);
    // The platform answers Denied again, but this equals the stored status, so nothing is
    // announced. Only a difference from the stored value counts as a change.
    EXPECT_TRUE(changes.empty());
}

TEST_F(ConsentStorageTest, TurningLimitAdTrackingOnBetweenLaunchesIsAnnounced) {
    engine::Preferences::DeleteKey("consent_status_AdvertisingIdentifier");  // a fresh install
    Start(ConsentNode({}));
    world.StepFrames(5);
    EXPECT_EQ(changes, (Changes{{ConsentType::AdvertisingIdentifier, ConsentStatus::Granted}}));
    // The setting changes between the launches, so the second launch finds Granted stored while
    // the platform now answers Denied.
    engine::AdvertisingIdentifier::Configure(Device(true));
    Relaunch(ConsentNode({}));
    world.StepFrames(5);
    // The list holds the second launch's changes alone; the Granted of the first launch is no
    // longer in it.
    EXPECT_EQ(changes, (Changes{{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}}));
}

TEST_F(ConsentStorageTest, OnlyThePlatformsFirstAnswerToARequestCounts) {
    engine::Preferences::DeleteKey("consent_status_AdvertisingIdentifier");
    engine::AdvertisingIdentifier::Configure(Device(false, 2));
    PlatformAdvertisingIdentifierStatusData store;
    std::vector<ConsentStatus> heard;
    auto listening = store.ConsentStatusChanged().Subscribe([&](ConsentStatus s) { heard.push_back(s); });
    auto ready = store.WaitForInitialization();
    // The answer never comes within the constructing frame, so a caller has to wait for
    // initialization before relying on the status.
    EXPECT_FALSE(ready.IsCompleted());

    world.StepFrame();  // first answer: tracking allowed
    // Reconfiguring between the two answers makes them disagree: the first says Granted, the
    // second would say Denied. A store that listened to both would end up Denied and `heard` would
    // have two entries.
    engine::AdvertisingIdentifier::Configure(Device(true, 2));
    world.StepFrames(5);  // second answer says otherwise
    EXPECT_TRUE(ready.IsCompleted());
    EXPECT_EQ(store.GetConsentStatus(), ConsentStatus::Granted);
    EXPECT_EQ(heard, std::vector<ConsentStatus>{ConsentStatus::Granted});
}

TEST_F(ConsentStorageTest, TheIdentifierIsAnsweredWhileGameTimeIsPaused) {
    engine::Preferences::DeleteKey("consent_status_AdvertisingIdentifier");
    engine::AdvertisingIdentifier::Configure(Device(false));  // tracking allowed
    // At scale 0 game time stands still while frames go on. A wait measured in scaled time would
    // never end here, and the popup that paused the game could block the answer.
    engine::Time::SetTimeScale(0);  // as while the privacy popup is shown
    PlatformAdvertisingIdentifierStatusData store;
    auto ready = store.WaitForInitialization();
    world.StepFrames(5);
    // The scale is static state, so it is set back to 1 for whatever runs next in this process.
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(ready.IsCompleted());
    EXPECT_EQ(store.GetConsentStatus(), ConsentStatus::Granted);
}

TEST_F(ConsentStorageTest, AnUnsupportedPlatformMakesTheIdentifierDeniedAtOnce) {
    // Tracking is not limited here, so the Denied below can only come from the missing support.
    engine::AdvertisingIdentifier::Configure(Device(false, 1, false));
    PlatformAdvertisingIdentifierStatusData store;
    // No frame is stepped before this check: with no platform to ask, the store is ready as soon
    // as it is built.
    EXPECT_TRUE(store.WaitForInitialization().IsCompleted());
    EXPECT_EQ(store.GetConsentStatus(), ConsentStatus::Denied);
}

TEST_F(ConsentStorageTest, TheIdentifierStatusCannotBeSetByHand) {
    engine::AdvertisingIdentifier::Configure(Device(true));
    ConsentStatusController controller(PrivacyTypes::kPreferenceStoreConsentStatusData);
    Await(controller.WaitForInitialization());
    // The attempt asks for the opposite of what the device says, so an accepted write would show
    // up as Granted in the next check.
    controller.SetConsentStatus(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
    EXPECT_EQ(controller.GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Denied);
    EXPECT_TRUE(world.Logged("You can't set advertising identifier consent status. This action will have no effect!"));
}

TEST_F(ConsentStorageTest, ReadingTheIdentifierWithNothingStoredAsksThePlatformAgain) {
    PlatformAdvertisingIdentifierStatusData store;
    world.StepFrames(3);
    // The key is removed while the store is alive, which shows that the status is read from
    // preferences and not from a copy kept since the first answer.
    engine::Preferences::DeleteKey("consent_status_AdvertisingIdentifier");
    // This read returns Unknown straight away and also sends a new request; its answer, Granted,
    // arrives during the frames that follow.
    EXPECT_EQ(store.GetConsentStatus(), ConsentStatus::Unknown);
    world.StepFrames(3);
    EXPECT_EQ(store.GetConsentStatus(), ConsentStatus::Granted);
}

TEST_F(ConsentStorageTest, AStoreThatCannotBeMadeIsLoggedAndItsTypesReadUnknown) {
    ConsentStatusController controller("No.Such.Store");
    EXPECT_TRUE(world.Logged("ConsentStatusController could not create instance of 'No.Such.Store'. Consent statuses "
                             "won't be saved. Check 'ConsentConfigNode'"));
    // Without a store the controller still accepts calls: the write is dropped, the read gives
    // Unknown, no preference key appears, and saving reports false instead of throwing.
    controller.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
    EXPECT_EQ(controller.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
    EXPECT_FALSE(engine::Preferences::HasKey("consent_status_Analytics"));
    EXPECT_FALSE(Await(controller.SaveConsentStatuses()));
}

TEST_F(ConsentStorageTest, WithoutAnIdentifierImplementationTheIdentifierStaysUnknown) {
    // Taken out before the controller is built, so that there is no implementation for it to find.
    Talvik::NamedFactories<Talvik::Privacy::Data::IAdvertisingIdentifierStatusData>::Unregister(
        PrivacyTypes::kPlatformAdvertisingIdentifierStatusData);
    ConsentStatusController controller(PrivacyTypes::kPreferenceStoreConsentStatusData);
    world.StepFrames(3);
    // These checks are EXPECTs on purpose of order: they carry on after a failure, so the
    // registration at the end still runs. An ASSERT would return early and leave later tests
    // without the identifier store.
    EXPECT_EQ(controller.GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Unknown);
    EXPECT_TRUE(
        world.Logged("ConsentStatusController could not find implementation of 'IAdvertisingIdentifierStatusData' "
                     "for current platform. Status of AdvertisingIdentifier consent will stay Unknown."));
    // The program registered it once, at start; later tests in this process need it back.
    Talvik::NamedFactories<Talvik::Privacy::Data::IAdvertisingIdentifierStatusData>::Register<
        PlatformAdvertisingIdentifierStatusData>(PrivacyTypes::kPlatformAdvertisingIdentifierStatusData);
}

class DataServiceStorageTest : public ConsentTest {
protected:
    // Starts the service on the container-backed store. The configuration and the data service
    // must be in place before Start, because that store cannot be made without the data module.
    Talvik::Privacy::IConsentService& StartWithData(const nlohmann::json& dataNode) {
        Talvik::Core::Config().SetRaw("data", dataNode);
        Talvik::Core::Install<Talvik::Data::DataService>();
        return Start(ConsentNode({}, PrivacyTypes::kDataServiceConsentStatusData));
    }
};

TEST_F(DataServiceStorageTest, StatusesWaitForTheContainerAndSurviveARelaunchOnceSaved) {
    auto& service = StartWithData({{"defaultLocalContainerKey", "local"}});
    auto* data = Talvik::Core::GetService<Talvik::Data::IDataService>();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsContainerInitialized("local"));  // loads in the next frame
    // A second store beside the service's own. Both work on the same container, so saving through
    // this one also saves what the service has set.
    Talvik::Privacy::Data::DataServiceConsentStatusData store;
    auto ready = store.WaitForInitialization();
    world.StepFrame();
    EXPECT_TRUE(ready.IsCompleted());

    service.SetConsentStatus(ConsentType::Profiling, ConsentStatus::Denied);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::Profiling), ConsentStatus::Denied);
    EXPECT_TRUE(Await(store.SaveConsentStatuses()));

    // Everything is torn down and installed anew, so the Denied read at the end can only come from
    // what was saved.
    Talvik::Core::ShutDown(true);
    Talvik::Core::UninstallAll();
    world.Restart();
    auto& again = StartWithData({{"defaultLocalContainerKey", "local"}});
    // The container loads in the next frame, so the status is not there to read before this step.
    world.StepFrame();
    EXPECT_EQ(again.GetConsentStatus(ConsentType::Profiling), ConsentStatus::Denied);
}

TEST_F(DataServiceStorageTest, AnEmptyContainerKeyLogsEveryReadAndAnswersUnknown) {
    auto& service = StartWithData({{"defaultLocalContainerKey", ""}});
    world.ClearLog();
    service.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
    EXPECT_EQ(service.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
    const std::string error = "DataServiceConsentStatusData requires 'DefaultLocalContainerKey' to be set. "
                              "Setting/Getting status of consents will not work.";
    // One write and two reads give three messages. The log was cleared after the start, so
    // messages from starting up are not counted.
    EXPECT_EQ(std::ranges::count(world.log(), error), 3);
}

TEST_F(DataServiceStorageTest, AnEmptyContainerKeyLetsAConsentRequestGoOnAtOnceWithTheErrorLogged) {
    ScriptedView::Define("Test.Dialog", {});
    Talvik::Core::Config().SetRaw("data", {{"defaultLocalContainerKey", ""}});
    Talvik::Core::Install<Talvik::Data::DataService>();
    auto& service =
        Start(ConsentNode({{static_cast<int>(ConsentType::PrivacyPolicy), "Test.Dialog"}},
                          PrivacyTypes::kDataServiceConsentStatusData));
    world.ClearLog();
    auto asked = service.AskForConsentAsync(ConsentType::PrivacyPolicy);
    world.StepFrames(5);
    // An ASSERT, because the result is read next and exists only once the request has completed.
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_TRUE(asked.Result().Succeeded()) << asked.Result().Error;
    EXPECT_EQ(ScriptedView::Shows().size(), 1u);
    EXPECT_TRUE(world.Logged("DataServiceConsentStatusData requires 'DefaultLocalContainerKey' to be set. "
                             "Setting/Getting status of consents will not work."));
    // The request succeeds and the dialog is shown once, yet the answer has nowhere to go, so the
    // status stays Unknown.
    EXPECT_EQ(service.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);
}

TEST_F(DataServiceStorageTest, WithoutTheDataServiceTheStoreCannotBeMade) {
    // Start is called directly, without the data service. The store logs its own reason and the
    // controller then logs that it has none; starting does not fail.
    Start(ConsentNode({}, PrivacyTypes::kDataServiceConsentStatusData));
    EXPECT_TRUE(world.Logged(
        "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or change "
        "'$consentStatusDataTypeName' in '$ConsentConfigNode'."));
    EXPECT_TRUE(world.Logged("ConsentStatusController could not create instance of "
                             "'Talvik.Privacy.Data.DataServiceConsentStatusData'. Consent statuses won't be saved. "
                             "Check 'ConsentConfigNode'"));
}

}  // namespace
}  // namespace outpost::testing::privacy
