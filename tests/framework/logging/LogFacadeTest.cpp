/*
 * Checks the static Log facade over its one logger: the call forms, the filters, the categories
 * given to configuration warnings, and the stop when the logger is requested while it is being
 * built. That logger outlives each test, so the fixture clears the captured lines, adds its own
 * config and removes it afterwards. Warnings are categorised by the code that calls the facade,
 * which is why some tests register configs through a loader in another namespace. The death tests
 * need a process in which no logger exists yet.
 */
#include "framework/logging/Log.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "framework/logging/Logger.h"
#include "framework/logging/LoggerOutputInitializer.h"
#include "tests/framework/logging/LoggerTestSupport.h"

using namespace Talvik::FilteredLogger;
using namespace Talvik::FilteredLogger::Testing;
using Talvik::Log;

// A caller outside the framework that registers configs through the facade.
namespace Studio::Setup {
// The qualified name matters: it yields the categories Studio, Studio.Setup and
// Studio.Setup.Loader, which the warning cases silence by name.
struct Loader {
    static void AddAgain(std::shared_ptr<const ILoggerOutputConfig> config) { Log::AddConfig(std::move(config)); }
    static void AddWithDuplicates(std::shared_ptr<const ILoggerOutputConfig>) {
        // Two rules for the same category trigger the duplicate warning. The config is removed
        // right away so that the shared logger does not keep it; the parameter is there just to
        // fit registerFromCaller.
        auto duplicated = MakeConfig({CategoryConfig{"Studio", Severity::All, 0, false},
                                      CategoryConfig{"Studio", Severity::All, 0, false}});
        Log::AddConfig(duplicated);
        Log::RemoveConfig(*duplicated);
    }
};
}  // namespace Studio::Setup

namespace {

// The facade's logger lives for the whole process; each test registers its own config and removes it.
class LogFacade : public ::testing::Test {
protected:
    void SetUp() override {
        // The captured lines are shared by the whole process, so entries from an earlier test
        // would otherwise shift the indexes checked later.
        CaptureOutput::Lines().clear();
        Log::AddConfig(config);
    }
    void TearDown() override { Log::RemoveConfig(*config); }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& line : CaptureOutput::Lines()) out.push_back(line.message);
        return out;
    }

    EngineCapture engine;
    // The true asks for the built-in engine console to be switched off, so entries reach the
    // capturing output and engine.lines stays empty. TearDown has to remove this same object.
    std::shared_ptr<TestConfig> config = MakeConfig({}, true);
};

TEST_F(LogFacade, CreatesOneLoggerThatWritesEveryForm) {
    EXPECT_TRUE(Log::IsCreated());
    EXPECT_FALSE(Log::IsConstructing());
    const engine::Object* context = nullptr;
    Log::Info("a");
    // A literal 0 could be a priority or a null context, so this line also checks that the
    // overloads accept it without ambiguity.
    Log::Warning("b", 0);
    Log::Error("c", context);
    Log::Info("d", 4u, context);
    Log::Warning([] { return std::string("e"); });
    Log::InfoFormat("{0}", 1);
    Log::WarningFormat("{0}{1}", 1, 2);
    Log::ErrorFormat("{0}{1}{2}", 1, 2, 3);
    std::vector<LogArg> many{1, 2, 3, 4};
    Log::InfoFormat(7, "{0}{1}{2}{3}", many);
    Log::ErrorFormat(7, context, "{0}", "x");
    EXPECT_EQ(messages(), (std::vector<std::string>{"a", "b", "c", "d", "e", "1", "12", "123", "1234", "x"}));
    // Indexes follow the calls above from 0: entry 3 is "d", entry 8 is "1234" and entry 9 is "x".
    EXPECT_EQ(CaptureOutput::Lines()[3].priority, 4u);
    EXPECT_EQ(CaptureOutput::Lines()[8].priority, 7u);
    EXPECT_EQ(CaptureOutput::Lines()[9].severity, Severity::Error);
    EXPECT_TRUE(engine.lines.empty());  // the disabling config replaced the console
}

TEST_F(LogFacade, FormatWithoutArgumentsIsNotFormatted) {
    // Formatting would turn {{ into a single brace and find no argument for {0}. With an empty
    // argument list the text must pass through as it is.
    Log::InfoFormat("{0} stays {{", std::span<const LogArg>{});
    EXPECT_EQ(messages(), (std::vector<std::string>{"{0} stays {{"}));
}

TEST_F(LogFacade, SuppressedEntriesBuildNothing) {
    config->typeFilter = Severity::Error;  // read on the next change of the configurations
    // Flipping the setting twice leaves its value as it was; the change itself is what makes the
    // logger take up the new typeFilter.
    Log::SetAutogenerateCategories(!Log::AutogenerateCategories());
    Log::SetAutogenerateCategories(!Log::AutogenerateCategories());
    int builds = 0;
    // The message is passed as a callable, so the counter shows whether the logger built the text
    // before it rejected the entry.
    Log::Info([&] {
        ++builds;
        return std::string("no");
    });
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(Log::CanDisplayLog(Severity::Info));
    EXPECT_TRUE(Log::CanDisplayLog(3, Severity::Error));
    EXPECT_FALSE(Log::CanDisplayLog(*config, Severity::Warning));
    EXPECT_TRUE(messages().empty());
}

struct WarningSiteCase {
    const char* name;
    // A function pointer lets the call to the facade come from a method of Loader, whose name then
    // decides the categories of the warning.
    void (*registerFromCaller)(std::shared_ptr<const ILoggerOutputConfig> watched);
    const char* warningStart;
    // The watching config gets a rule for this category with Severity::None, so a warning carrying
    // the category does not reach it.
    const char* silencedCategory;
    bool delivered;
};

class LogFacadeWarningSite : public LogFacade, public ::testing::WithParamInterface<WarningSiteCase> {};

// The watching config is of its own output kind, so its lines can be told from the fixture's.
TEST_P(LogFacadeWarningSite, ConfigWarningsAreCategorisedUnderTheCallerOfTheFacade) {
    const WarningSiteCase& c = GetParam();
    auto watched = MakeConfig({CategoryConfig{c.silencedCategory, Severity::None, 0, false}});
    // The kind is set before AddConfig, because the output is read back from the logger straight
    // after it.
    watched->kind = &OutputKind::Of<OtherCaptureOutput>();
    Log::AddConfig(watched);
    // The config just added is the last in the list. The pointer serves as an identity for the
    // comparison below and is not dereferenced, since the config is removed before that.
    const ILoggerOutput* watchedOutput = Log::Instance().OutputConfigurations().back()->output.get();
    // Drops whatever adding the watching config may have logged, so that the count covers what
    // follows.
    CaptureOutput::Lines().clear();

    c.registerFromCaller(watched);
    Log::RemoveConfig(*watched);

    auto reached = std::count_if(CaptureOutput::Lines().begin(), CaptureOutput::Lines().end(), [&](const Line& l) {
        return l.output == watchedOutput && l.message.starts_with(c.warningStart);
    });
    EXPECT_EQ(reached, c.delivered ? 1 : 0);
}

// The warning carries the categories of Loader. A rule on Talvik therefore does not match and one
// line arrives, while a rule on Studio.Setup or Studio.Setup.Loader matches and none does.
INSTANTIATE_TEST_SUITE_P(
    Logger, LogFacadeWarningSite,
    ::testing::Values(
        WarningSiteCase{"AlreadyLoadedPassesARuleOnTheFacade", &Studio::Setup::Loader::AddAgain,
                        "You are trying to load already loaded config.", "Talvik", true},
        WarningSiteCase{"AlreadyLoadedFollowsARuleOnTheCaller", &Studio::Setup::Loader::AddAgain,
                        "You are trying to load already loaded config.", "Studio.Setup.Loader", false},
        WarningSiteCase{"DuplicatesPassARuleOnTheFacade", &Studio::Setup::Loader::AddWithDuplicates,
                        "Output config 'TestConfig' contains duplicate categories:", "Talvik", true},
        WarningSiteCase{"DuplicatesFollowARuleOnTheCaller", &Studio::Setup::Loader::AddWithDuplicates,
                        "Output config 'TestConfig' contains duplicate categories:", "Studio.Setup", false}),
    [](const auto& p) { return std::string(p.param.name); });

// A loader that breaks the rule that loaders must not use the facade, from its constructor or its Load().
template <bool FromConstructor>
class InstanceAskingLoader : public ILoggerOutputConfigLoader {
public:
    InstanceAskingLoader() {
        // With true the process is expected to stop here, before Load is reached. With false the
        // constructor does nothing and Load makes the call.
        if (FromConstructor) (void)Log::Instance();
    }
    int AddChangedHandler(ChangedHandler) override { return 1; }
    void RemoveChangedHandler(int) override {}
    bool AutogenerateCategories() const override { return false; }
    ConfigPtr Load() override {
        (void)Log::Instance();
        return nullptr;
    }
};

struct InstanceDeathCase {
    const char* name;
    void (*registerLoader)();
};

class LogFacadeDeathTest : public ::testing::TestWithParam<InstanceDeathCase> {};

// Each death runs in a fresh process (threadsafe style), where the first entry builds the logger.
TEST_P(LogFacadeDeathTest, InstanceAskedWhileTheLoggerIsBuiltStopsWithAClearMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The registration stays inside the death statement, so it happens in the child and the
    // parent's logger never sees this loader. The parentheses in the message are escaped because
    // the text is a regular expression.
    EXPECT_DEATH(
        {
            GetParam().registerLoader();
            Log::Info("first entry");
        },
        "Log::Instance\\(\\) was called while this thread builds the logger");
}

INSTANTIATE_TEST_SUITE_P(
    Logger, LogFacadeDeathTest,
    ::testing::Values(
        InstanceDeathCase{"FromALoadersConstructor",
                          [] { LoggerOutputInitializer::RegisterLoaderKind<InstanceAskingLoader<true>>(); }},
        InstanceDeathCase{"FromALoadersLoad",
                          [] { LoggerOutputInitializer::RegisterLoaderKind<InstanceAskingLoader<false>>(); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
