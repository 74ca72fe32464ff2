/*
 * Drives the static Core through installing, starting, stopping and retrying with small stub
 * services, and checks what happened and in which order. Stubs and notification handlers append to
 * one shared list, Events(), which tests compare whole or search, while the fixture captures the
 * engine's log lines. Two asynchronous stubs park their report callback in a static function, so
 * that a test decides when a start or a stop ends. Core, the list and those callbacks outlive a
 * test, so the fixture resets them before and after it.
 */
#include "framework/core/Core.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "framework/core/InitializeAfterServicesAttribute.h"
#include "framework/core/RequiredServicesAttribute.h"
#include "framework/core/ServiceIdentifyingTypeAttribute.h"
#include "framework/core/ServiceInitializationConfigurationAttribute.h"
#include "framework/core/ServiceTypeKeyAttribute.h"
#include "tests/framework/logging/LoggerTestSupport.h"

namespace CoreTests {

using namespace Talvik;

// A function-local static gives services, capture-less handlers and tests the same list without
// passing it around. It lasts for the whole process, so Reset has to clear it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// The virtual destructors make these types polymorphic, which the dynamic_casts from an interface
// to a concrete service need. No stub implements IMissing.
struct IA { virtual ~IA() = default; };
struct IB { virtual ~IB() = default; };
struct IC { virtual ~IC() = default; };
struct IMissing { virtual ~IMissing() = default; };

/// A synchronous service that records its calls and answers `ok`.
template <class Interface, bool ok = true>
class Recorder : public CoreService, public Interface {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<Interface>;
    // The entry carries the interface's name, so AService, SoftA and CycleA would all write "init
    // CoreTests.IA". It is written before the result is known, so a failed start leaves an entry
    // too.
    bool Initialize() override {
        Events().push_back("init " + ServiceTypeName<Interface>());
        return ok;
    }
    void Deinitialize() override { Events().push_back("deinit " + ServiceTypeName<Interface>()); }
};

struct AService : Recorder<IA> {};
struct BService : Recorder<IB> {
    using RequiredServices = RequiredServicesAttribute<IA>;
};
// This attribute sets order and demands nothing: CService starts although IMissing is never
// installed, and also when the service behind IB failed or was skipped. RequiredServices, as in
// BService, is the strict form.
struct CService : Recorder<IC> {
    using InitializeAfterServices = InitializeAfterServicesAttribute<IB, IMissing>;
    static constexpr ServiceTypeKeyAttribute ServiceTypeKey{"c", "CoreTests.CService"};
};

/// Reports when the test says so.
class AsyncBService : public AsyncCoreService, public IB {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IB>;
    using RequiredServices = RequiredServicesAttribute<IA>;
    // Holds the report of the latest start. A new start overwrites it, so a test that wants to
    // send a late report from an earlier attempt copies it first.
    static std::function<void(bool)>& Pending() {
        static std::function<void(bool)> pending;
        return pending;
    }

protected:
    void OnInitialize(InitializeCallback report) override {
        Events().push_back("start async B");
        Pending() = std::move(report);
    }
    void OnDeinitialize(DeinitializeCallback report) override {
        Events().push_back("deinit async B");
        // Reporting at once lets a stop finish within the Deinitialize or ShutDown call, even when
        // the start was never reported.
        report();
    }
};

// The true makes a failed start fail the whole core. SoftA fails in the same way without it, and
// the core still succeeds.
struct FatalB : Recorder<IB, false> {
    static constexpr ServiceInitializationConfigurationAttribute ServiceInitializationConfiguration{true};
};
struct SoftA : Recorder<IA, false> {};

// The cycle mixes both kinds of link: CycleA requires IB, while CycleB merely asks to come after
// IA. An order-only link is therefore enough to close a cycle.
struct CycleA : Recorder<IA> {
    using RequiredServices = RequiredServicesAttribute<IB>;
};
struct CycleB : Recorder<IB> {
    using InitializeAfterServices = InitializeAfterServicesAttribute<IA>;
};
struct NeedsMissing : Recorder<IC> {
    using RequiredServices = RequiredServicesAttribute<IMissing>;
};

constexpr ServiceInitializationConfigurationAttribute kFatal{true};

/// Fails its first start and works from then on: a fatal service that a caller retries.
struct FailsOnceB : Recorder<IB> {
    static constexpr ServiceInitializationConfigurationAttribute ServiceInitializationConfiguration = kFatal;
    // Static, so the count does not depend on which instance is started. The first start makes it
    // 1, and 1 > 1 is false; the second makes it 2 and succeeds. Reset puts it back to 0 for the
    // next test.
    static int& Starts() {
        static int starts = 0;
        return starts;
    }
    bool Initialize() override {
        Recorder::Initialize();
        return ++Starts() > 1;
    }
};

struct ThrowsNonStandardB : Recorder<IB> {
    static constexpr ServiceInitializationConfigurationAttribute ServiceInitializationConfiguration = kFatal;
    bool Initialize() override {
        Recorder::Initialize();
        // An int is not a std::exception, so only a catch-all handler stops it.
        throw 7;
    }
};
struct ThrowsOnCreateB : Recorder<IB> {
    static constexpr ServiceInitializationConfigurationAttribute ServiceInitializationConfiguration = kFatal;
    // The throw means that no instance ever exists, so GetService<IB>() has nothing to answer for
    // this stub.
    ThrowsOnCreateB() { throw std::runtime_error("no device"); }
};
class AsyncThrowsB : public AsyncCoreService, public IB {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IB>;
    static constexpr ServiceInitializationConfigurationAttribute ServiceInitializationConfiguration = kFatal;

protected:
    // The report callback is dropped unused, so the exception is the core's one sign that this
    // start has ended.
    void OnInitialize(InitializeCallback) override { throw std::runtime_error("no network"); }
    void OnDeinitialize(DeinitializeCallback report) override { report(); }
};

struct ThrowsOnStopA : Recorder<IA> {
    void Deinitialize() override {
        // Records first and throws afterwards, so the event list looks the same as for a stop that
        // works.
        Recorder::Deinitialize();
        throw 7;
    }
};
class AsyncThrowsOnStopA : public AsyncCoreService, public IA {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IA>;

protected:
    void OnInitialize(InitializeCallback report) override { report(true); }
    void OnDeinitialize(DeinitializeCallback) override {
        // Same text as Recorder writes for IA, which lets both throwing-stop cases share one
        // expected list.
        Events().push_back("deinit CoreTests.IA");
        throw std::runtime_error("stuck");
    }
};

/// Starts at once and reports the end of its stop when the test says so.
class SlowStopB : public AsyncCoreService, public IB {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IB>;
    static std::function<void()>& Pending() {
        static std::function<void()> pending;
        return pending;
    }

protected:
    void OnInitialize(InitializeCallback report) override { report(true); }
    void OnDeinitialize(DeinitializeCallback report) override { Pending() = std::move(report); }
};

/// A handler that leaves its notification when the test ends, however it ends.
class ScopedHandler {
public:
    ScopedHandler(Notification& notification, Notification::Handler handler)
        : notification_(notification), id_(notification.Add(std::move(handler))) {}
    // The notifications of Core outlive a test, and the handlers capture the test's locals by
    // reference. One left behind would later run on dead variables.
    ~ScopedHandler() { notification_.Remove(id_); }
    // A copy would remove the same id a second time.
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    Notification& notification_;
    int id_;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("core-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "config");
        // Has to come before ReloadConfig, which then reads the config folder of this test rather
        // than the one set before.
        engine::Application::Configure({root, root / "persistent", root / "cache"}, true);
        Core::ReloadConfig();
        Reset();
        // TearDown removes these ids by position, so both lists must keep the same order.
        subscriptions = {
            Core::WillInitialize().Add([] { Events().push_back("WillInitialize"); }),
            Core::InitializationSucceeded().Add([] { Events().push_back("InitializationSucceeded"); }),
            Core::InitializationFailed().Add([] { Events().push_back("InitializationFailed"); }),
            Core::WillDeinitialize().Add([] { Events().push_back("WillDeinitialize"); }),
            Core::Deinitialized().Add([] { Events().push_back("Deinitialized"); }),
        };
    }
    void TearDown() override {
        Core::WillInitialize().Remove(subscriptions[0]);
        Core::InitializationSucceeded().Remove(subscriptions[1]);
        Core::InitializationFailed().Remove(subscriptions[2]);
        Core::WillDeinitialize().Remove(subscriptions[3]);
        Core::Deinitialized().Remove(subscriptions[4]);
        Reset();
        std::filesystem::remove_all(root);
    }
    // The order matters: stop the core, let a parked stop finish, uninstall, and only then clear
    // the list, because the earlier steps can add events themselves.
    static void Reset() {
        Core::ShutDown(true);
        // The exchange empties the slot before the call, so a used callback is not left for the
        // next test to find.
        if (auto stop = std::exchange(SlowStopB::Pending(), nullptr)) stop();  // or the core stays stopping
        Core::UninstallAll();
        Events().clear();
        AsyncBService::Pending() = nullptr;
        FailsOnceB::Starts() = 0;
    }
    /// Initialises and returns what the callback reported (none while it has not reported).
    static std::optional<bool> Start() {
        // The callback can run long after this function has returned, when an asynchronous service
        // reports, so it shares ownership of the result instead of pointing at a local. The
        // returned value is a snapshot: it stays empty even if the report comes later.
        auto result = std::make_shared<std::optional<bool>>();
        Core::Initialize([result](bool ok) { *result = ok; });
        return *result;
    }
    static long Count(std::string_view event) { return std::count(Events().begin(), Events().end(), event); }
    bool EngineErrorMentions(std::vector<std::string_view> words) const {
        return EngineLineMentions(engine::LogType::Error, std::move(words));
    }
    // All the words must occur in one line of the wanted type; two lines with one word each do not
    // count.
    bool EngineLineMentions(engine::LogType wanted, std::vector<std::string_view> words) const {
        for (const auto& [type, text] : engine.lines) {
            if (type != wanted) continue;
            bool all = true;
            for (auto word : words) all = all && text.find(word) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    std::filesystem::path root;
    std::vector<int> subscriptions;
    Talvik::FilteredLogger::Testing::EngineCapture engine;
};

using Installer = void (*)();
// Core::Install<T> is a plain static function, so a table can hold pointers to it and choose
// service types at run time.
struct OrderCase {
    const char* name;
    std::vector<Installer> installs;
};

class CoreOrder : public CoreTest, public ::testing::WithParamInterface<OrderCase> {};

// BService requires IA and CService follows IB, so A, B, C is the one valid order. In the CBA case
// the service installed first is therefore the last to start.
TEST_P(CoreOrder, StartsRequirementsAndEarlierServicesFirstWhateverTheInstallOrder) {
    for (Installer install : GetParam().installs) install();
    EXPECT_EQ(Start(), true);
    EXPECT_TRUE(Core::IsInitialized());
    std::vector<std::string> expected{"WillInitialize", "init CoreTests.IA", "init CoreTests.IB", "init CoreTests.IC",
                                      "InitializationSucceeded"};
    EXPECT_EQ(Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreOrder,
                         ::testing::Values(OrderCase{"ABC", {&Core::Install<AService>, &Core::Install<BService>, &Core::Install<CService>}},
                                           OrderCase{"CBA", {&Core::Install<CService>, &Core::Install<BService>, &Core::Install<AService>}},
                                           OrderCase{"BCA", {&Core::Install<BService>, &Core::Install<CService>, &Core::Install<AService>}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CoreTest, GetServiceAnswersTheInstanceOfTheInterfaceOrNull) {
    EXPECT_EQ(Core::GetService<IA>(), nullptr);
    Core::Install<AService>();
    Start();
    IA* a = Core::GetService<IA>();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<AService*>(a), nullptr);
    EXPECT_EQ(Core::GetService<IB>(), nullptr);
    // AService is registered under IA, so asking for the concrete class finds nothing although the
    // instance exists.
    EXPECT_EQ(Core::GetService<AService>(), nullptr);  // found by its identifying type only
}

TEST_F(CoreTest, DependantsOfAnAsynchronousServiceWaitUntilItReports) {
    Core::Install<CService>();
    Core::Install<AsyncBService>();
    Core::Install<AService>();
    // AService starts, AsyncBService parks its report, and CService has to wait. Start therefore
    // returns with no result and "start async B" is the last event.
    EXPECT_EQ(Start(), std::nullopt);
    EXPECT_TRUE(Core::IsInitializing());
    EXPECT_EQ(Events().back(), "start async B");
    auto* b = dynamic_cast<AsyncBService*>(Core::GetService<IB>());
    ASSERT_NE(b, nullptr);
    // The instance can already be reached while its start is pending, so having a pointer does not
    // mean that the service is ready.
    EXPECT_FALSE(b->IsInitialized());

    bool succeededCalled = false;
    int handler = b->InitializationSucceeded.Add([&] { succeededCalled = true; });
    // The report carries the rest of the start with it: CService starts and the core succeeds
    // before this call returns. Were the second report not ignored, the list below would show
    // later steps twice.
    AsyncBService::Pending()(true);
    AsyncBService::Pending()(true);  // a second report is ignored
    b->InitializationSucceeded.Remove(handler);
    EXPECT_TRUE(succeededCalled);
    EXPECT_TRUE(b->IsInitialized());
    EXPECT_TRUE(Core::IsInitialized());
    std::vector<std::string> expected{"WillInitialize", "init CoreTests.IA", "start async B", "init CoreTests.IC",
                                      "InitializationSucceeded"};
    EXPECT_EQ(Events(), expected);
}

TEST_F(CoreTest, AFatalServiceFailureFailsTheCore) {
    Core::Install<AService>();
    Core::Install<FatalB>();
    EXPECT_EQ(Start(), false);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(Events().back(), "InitializationFailed");
    // The log names the concrete class, while the event list knows this service by its interface,
    // CoreTests.IB.
    EXPECT_TRUE(EngineErrorMentions({"CoreTests.FatalB", "failed to initialize"}));
}

TEST_F(CoreTest, IgnoredFailureTypesDoNotFailTheCore) {
    std::ofstream(root / "config" / "servicesFacade.json")
        << R"({"ignoredInitializationFailureTypes": ["CoreTests.FatalB"]})";
    // SetUp loaded the configuration while the folder was still empty, so the file counts only
    // after this reload. It lists the service by its concrete type name.
    Core::ReloadConfig();
    Core::Install<FatalB>();
    EXPECT_EQ(Start(), true);
}

// SoftA fails without failing the core. BService requires IA and is skipped, so there is no "init
// CoreTests.IB", but CService merely comes after IB and still starts.
TEST_F(CoreTest, ANonFatalFailureIsReportedAndItsDependantsAreNotStarted) {
    Core::Install<SoftA>();
    Core::Install<BService>();  // requires IA
    Core::Install<CService>();  // only after IB
    EXPECT_EQ(Start(), true);
    std::vector<std::string> expected{"WillInitialize", "init CoreTests.IA", "init CoreTests.IC", "InitializationSucceeded"};
    EXPECT_EQ(Events(), expected);
    // A skipped service still has an instance, one that was never initialised.
    auto* b = dynamic_cast<BService*>(Core::GetService<IB>());
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsInitialized());
    // One error line has to name both the service that was skipped and the one whose failure
    // caused it.
    EXPECT_TRUE(EngineErrorMentions({"CoreTests.BService", "CoreTests.SoftA"}));
}

struct PlanFailureCase {
    const char* name;
    std::vector<Installer> installs;
    std::vector<std::string_view> named;
};

class CorePlanFailure : public CoreTest, public ::testing::WithParamInterface<PlanFailureCase> {};

// The plan is checked before any service runs. In the MissingRequirement case AService has no
// requirement of its own, yet it is not started either.
TEST_P(CorePlanFailure, FailsAtOnceNamingTheServicesAndStartsNone) {
    for (Installer install : GetParam().installs) install();
    EXPECT_EQ(Start(), false);  // reported synchronously: no hang
    EXPECT_FALSE(Core::IsInitializing());
    std::vector<std::string> expected{"WillInitialize", "InitializationFailed"};
    EXPECT_EQ(Events(), expected);
    EXPECT_TRUE(EngineErrorMentions(GetParam().named));
}

INSTANTIATE_TEST_SUITE_P(
    Core, CorePlanFailure,
    ::testing::Values(PlanFailureCase{"Cycle", {&Core::Install<CycleA>, &Core::Install<CycleB>, &Core::Install<CService>},
                                      {"cycle", "CoreTests.CycleA", "CoreTests.CycleB"}},
                      PlanFailureCase{"MissingRequirement", {&Core::Install<AService>, &Core::Install<NeedsMissing>},
                                      {"CoreTests.NeedsMissing", "CoreTests.IMissing", "not installed"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CoreTest, DeinitializeStopsServicesInReverseOrderAndShutDownMayKeepInstances) {
    Core::Install<AService>();
    Core::Install<BService>();
    Start();
    IA* before = Core::GetService<IA>();
    // Drops the events of the start, so the list below holds the stop alone.
    Events().clear();
    bool done = false;
    Core::ShutDown(false, [&] { done = true; });
    EXPECT_TRUE(done);
    std::vector<std::string> expected{"WillDeinitialize", "deinit CoreTests.IB", "deinit CoreTests.IA", "Deinitialized"};
    EXPECT_EQ(Events(), expected);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_FALSE(Core::IsShuttingDown());
    EXPECT_EQ(Core::GetService<IA>(), before);

    // ShutDown(false) kept the instances, so this start reuses the same object. After
    // ShutDown(true) the next start has to create a new one.
    Start();
    EXPECT_EQ(Core::GetService<IA>(), before);
    Core::ShutDown(true);
    EXPECT_EQ(Core::GetService<IA>(), nullptr);
    Start();
    // Compared with null and not with the old pointer, because a new object may be given the
    // address of the freed one.
    EXPECT_NE(Core::GetService<IA>(), nullptr);
}

TEST_F(CoreTest, DeinitializingDuringAPendingAsyncServiceAbandonsTheRun) {
    Core::Install<AService>();
    Core::Install<AsyncBService>();
    EXPECT_EQ(Start(), std::nullopt);
    // A copy, which can still be called after the core has abandoned the start.
    auto report = AsyncBService::Pending();
    Core::Deinitialize();
    EXPECT_FALSE(Core::IsInitializing());
    report(true);  // too late: the core is not initialised by it
    EXPECT_FALSE(Core::IsInitialized());
    // Abandoning a pending start counts as a failed one, so listeners waiting for an outcome still
    // get it.
    EXPECT_NE(std::find(Events().begin(), Events().end(), "InitializationFailed"), Events().end());
}

// ---- a thrown exception never locks the core ----

struct HandlerCase {
    // Serves both as the test's name and as the word that the error line must contain, so it has
    // to match the notification's name.
    const char* name;
    Notification& (*notification)();
    Installer install;
    // The expected result of the start. It is false just for InitializationFailed, which needs
    // FatalB to be raised at all.
    bool starts;
};

class CoreThrowingHandler : public CoreTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(CoreThrowingHandler, IsLoggedTheOtherHandlersRunAndTheCoreStartsAgain) {
    int laterHandlerRuns = 0;
    {
        ScopedHandler thrower(GetParam().notification(), [] { throw 7; });
        // Added after the throwing handler, so its single run shows that the exception did not end
        // the notification.
        ScopedHandler later(GetParam().notification(), [&] { ++laterHandlerRuns; });
        GetParam().install();
        EXPECT_EQ(Start(), GetParam().starts);
        bool stopped = false;
        Core::ShutDown(true, [&] { stopped = true; });
        EXPECT_TRUE(stopped);
    }
    EXPECT_EQ(laterHandlerRuns, 1);
    EXPECT_TRUE(EngineErrorMentions({GetParam().name, "threw"}));

    // Without this FatalB would stay installed and fail the second start as well.
    Core::UninstallAll();
    Core::Install<AService>();
    EXPECT_EQ(Start(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreThrowingHandler,
    ::testing::Values(HandlerCase{"WillInitialize", &Core::WillInitialize, &Core::Install<AService>, true},
                      HandlerCase{"InitializationSucceeded", &Core::InitializationSucceeded, &Core::Install<AService>, true},
                      HandlerCase{"InitializationFailed", &Core::InitializationFailed, &Core::Install<FatalB>, false},
                      HandlerCase{"WillDeinitialize", &Core::WillDeinitialize, &Core::Install<AService>, true},
                      HandlerCase{"Deinitialized", &Core::Deinitialized, &Core::Install<AService>, true}),
    [](const auto& p) { return std::string(p.param.name); });

struct ThrowingServiceCase {
    const char* name;
    Installer install;
    std::vector<std::string_view> named;
};

class CoreThrowingService : public CoreTest, public ::testing::WithParamInterface<ThrowingServiceCase> {};

// The throwing service takes the place of IB and is marked fatal, so the start fails. CService is
// only ordered after it and starts all the same.
TEST_P(CoreThrowingService, CountsAsThatServiceFailingAndTheCoreStartsAgain) {
    Core::Install<AService>();
    GetParam().install();
    Core::Install<CService>();  // only after IB
    EXPECT_EQ(Start(), false);
    EXPECT_FALSE(Core::IsInitializing());
    EXPECT_EQ(Count("init CoreTests.IC"), 1) << "the services after it still start";
    // Null for ThrowsOnCreateB, which never came into being. For the others the cast goes sideways
    // from IB to the service base, through the complete object.
    if (IB* b = Core::GetService<IB>()) {
        EXPECT_FALSE(dynamic_cast<ICoreServiceBase*>(b)->IsInitialized());
    }
    EXPECT_TRUE(EngineErrorMentions(GetParam().named));

    Core::ShutDown(true);
    Core::UninstallAll();
    Core::Install<AService>();
    EXPECT_EQ(Start(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreThrowingService,
    ::testing::Values(ThrowingServiceCase{"NonStandardFromInitialize", &Core::Install<ThrowsNonStandardB>,
                                          {"CoreTests.ThrowsNonStandardB", "threw"}},
                      ThrowingServiceCase{"FromAsynchronousStart", &Core::Install<AsyncThrowsB>, {"no network"}},
                      ThrowingServiceCase{"FromItsConstructor", &Core::Install<ThrowsOnCreateB>,
                                          {"CoreTests.ThrowsOnCreateB", "no device"}}),
    [](const auto& p) { return std::string(p.param.name); });

struct ThrowingStopCase {
    const char* name;
    Installer install;
};

class CoreThrowingStop : public CoreTest, public ::testing::WithParamInterface<ThrowingStopCase> {};

// BService requires IA, so it stops first and the throw comes from the last service to stop. The
// Deinitialized notification and the callback must still follow, and the core must be able to
// start again.
TEST_P(CoreThrowingStop, IsLoggedAndTheOtherServicesStillStop) {
    GetParam().install();
    Core::Install<BService>();
    EXPECT_EQ(Start(), true);
    Events().clear();
    bool stopped = false;
    Core::ShutDown(true, [&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(Core::IsDeinitializing());
    std::vector<std::string> expected{"WillDeinitialize", "deinit CoreTests.IB", "deinit CoreTests.IA", "Deinitialized"};
    EXPECT_EQ(Events(), expected);
    EXPECT_TRUE(EngineErrorMentions({"threw while deinitializing"}));
    EXPECT_EQ(Start(), true);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreThrowingStop,
                         ::testing::Values(ThrowingStopCase{"Synchronous", &Core::Install<ThrowsOnStopA>},
                                           ThrowingStopCase{"Asynchronous", &Core::Install<AsyncThrowsOnStopA>}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CoreTest, AThrowingInitializeCallbackIsLoggedAndTheOtherCallbacksStillRun) {
    Core::Install<AService>();
    Core::Install<AsyncBService>();
    Core::Initialize([](bool) { throw std::runtime_error("caller bug"); });
    std::optional<bool> second;
    // Joins the start already under way. The single report below then answers both callbacks, and
    // the first one throwing must not cost the second its result.
    Core::Initialize([&](bool ok) { second = ok; });
    AsyncBService::Pending()(true);
    EXPECT_EQ(second, true);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_TRUE(EngineErrorMentions({"caller bug"}));
}

struct RetryCase {
    const char* name;
    bool fromNotification;
};

class CoreRetry : public CoreTest, public ::testing::WithParamInterface<RetryCase> {};

// FailsOnceB fails the first start, and the retry begins from inside the handling of that failure.
// It must run to its end and report true, its own result, without the failing run disturbing its
// state.
TEST_P(CoreRetry, ARetryStartedAsAStartFailsRunsToItsEndAndReportsItsOwnResult) {
    Core::Install<AService>();
    Core::Install<FailsOnceB>();
    std::optional<bool> retried;
    auto retry = [&] { Core::Initialize([&](bool ok) { retried = ok; }); };
    if (GetParam().fromNotification) {
        // The retry succeeds, so this handler is not raised again and does not loop. It leaves at
        // the end of the block.
        ScopedHandler onFailure(Core::InitializationFailed(), retry);
        Core::Initialize();
    } else {
        Core::Initialize([&](bool ok) {
            if (!ok) retry();
        });
    }
    EXPECT_EQ(retried, true);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_FALSE(Core::IsInitializing());
}

INSTANTIATE_TEST_SUITE_P(Core, CoreRetry,
                         ::testing::Values(RetryCase{"FromTheFailureNotification", true},
                                           RetryCase{"FromTheFailedCallback", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the lifecycle holds across retries and stops ----

TEST_F(CoreTest, InitializeWhileDeinitializingIsRefusedUntilTheStopEnds) {
    Core::Install<AService>();
    Core::Install<SlowStopB>();
    EXPECT_EQ(Start(), true);
    // SlowStopB parks its report, so this call returns with the stop still open.
    Core::Deinitialize();
    ASSERT_TRUE(Core::IsDeinitializing());
    // Answered with false at once rather than queued, and the running stop is left as it was.
    EXPECT_EQ(Start(), false);
    EXPECT_TRUE(Core::IsDeinitializing());
    EXPECT_TRUE(EngineErrorMentions({"cannot initialize while it is deinitializing"}));

    SlowStopB::Pending()();
    EXPECT_FALSE(Core::IsDeinitializing());
    EXPECT_FALSE(Core::IsInitialized());
    // The core is left running with SlowStopB, whose next stop parks again; Reset completes it
    // during TearDown.
    EXPECT_EQ(Start(), true);
}

// Stopping during a pending start raises InitializationFailed from within the stop. A start tried
// there must be refused, or the core would be starting and stopping at once. The optional tells a
// refusal, false, from a handler that never ran.
TEST_F(CoreTest, ARetryFromTheFailureThatAStopRaisesIsRefused) {
    Core::Install<AService>();
    Core::Install<AsyncBService>();
    EXPECT_EQ(Start(), std::nullopt);
    std::optional<bool> retried;
    {
        ScopedHandler onFailure(Core::InitializationFailed(), [&] { retried = Start(); });
        Core::Deinitialize();
    }
    EXPECT_EQ(retried, false);
    EXPECT_FALSE(Core::IsInitializing());
    EXPECT_FALSE(Core::IsDeinitializing());
    EXPECT_FALSE(Core::IsInitialized());
}

// In the first run IA and IC start and stay up although IB fails. The second run therefore
// initialises IB alone.
TEST_F(CoreTest, ARetryAfterAFailedStartLeavesTheServicesStillRunningAlone) {
    Core::Install<AService>();
    Core::Install<FailsOnceB>();
    Core::Install<CService>();  // only after IB
    EXPECT_EQ(Start(), false);
    EXPECT_EQ(Start(), true);
    std::vector<std::string> expected{"WillInitialize", "init CoreTests.IA", "init CoreTests.IB", "init CoreTests.IC",
                                      "InitializationFailed", "WillInitialize", "init CoreTests.IB",
                                      "InitializationSucceeded"};
    EXPECT_EQ(Events(), expected);

    Events().clear();
    Core::Deinitialize();
    // IB was the last to start, yet IC stops first: the stop reverses the planned order of the
    // services, not the times at which they started.
    expected = {"WillDeinitialize", "deinit CoreTests.IC", "deinit CoreTests.IB", "deinit CoreTests.IA", "Deinitialized"};
    EXPECT_EQ(Events(), expected);
}

TEST_F(CoreTest, AServiceStillStartingWhenTheCoreStopsIsStoppedAndItsLateReportIgnored) {
    Core::Install<AService>();
    Core::Install<AsyncBService>();
    EXPECT_EQ(Start(), std::nullopt);
    auto* b = dynamic_cast<AsyncBService*>(Core::GetService<IB>());
    ASSERT_NE(b, nullptr);
    bool succeeded = false;
    ScopedHandler onSuccess(b->InitializationSucceeded, [&] { succeeded = true; });
    // Kept apart because the new attempt further down overwrites the parked report.
    auto lateReport = AsyncBService::Pending();
    Events().clear();
    Core::Deinitialize();
    // The failed start is announced before the stop begins, and the service that never reported is
    // asked to stop too.
    std::vector<std::string> expected{"InitializationFailed", "WillDeinitialize", "deinit async B",
                                      "deinit CoreTests.IA", "Deinitialized"};
    EXPECT_EQ(Events(), expected);

    // This report belongs to the abandoned attempt, so it must change neither the service nor the
    // core, although the instance still exists here.
    lateReport(true);
    EXPECT_FALSE(b->IsInitialized());
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(Core::IsInitialized());

    EXPECT_EQ(Start(), std::nullopt);  // a new attempt, reported on its own
    AsyncBService::Pending()(true);
    EXPECT_TRUE(b->IsInitialized());
    EXPECT_TRUE(Core::IsInitialized());
}

// Unlike a plain Deinitialize, ShutDown(true) also drops the instances. The copied report outlives
// its service and must cope with that, and a later start with a new instance must work as usual.
TEST_F(CoreTest, AReportArrivingAfterShutDownDroppedTheServiceIsHarmless) {
    Core::Install<AService>();
    Core::Install<AsyncBService>();
    EXPECT_EQ(Start(), std::nullopt);
    auto lateReport = AsyncBService::Pending();
    Core::ShutDown(true);
    EXPECT_EQ(Core::GetService<IB>(), nullptr);
    lateReport(true);  // the instance is gone
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_FALSE(Core::IsInitializing());

    EXPECT_EQ(Start(), std::nullopt);
    AsyncBService::Pending()(true);
    EXPECT_TRUE(Core::IsInitialized());
}

// The stop still completes at once, because AsyncBService reports the end of its stop immediately.
// The warning is what tells a reader of the log which service held up the start.
TEST_F(CoreTest, AServiceThatNeverReportsIsNamedWhenTheCoreGivesUpOnIt) {
    Core::Install<AService>();
    Core::Install<AsyncBService>();
    EXPECT_EQ(Start(), std::nullopt);
    EXPECT_TRUE(Core::IsInitializing());
    bool stopped = false;
    Core::ShutDown(true, [&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(Core::IsInitializing());
    EXPECT_FALSE(Core::IsDeinitializing());
    EXPECT_TRUE(EngineLineMentions(engine::LogType::Warning, {"CoreTests.AsyncBService", "not reported"}));
}

}  // namespace CoreTests
