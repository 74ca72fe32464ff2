/*
 * Checks how the configurator turns the logger node of the framework configuration into a logger
 * config, and how a reload replaces that config. The fixture points the application paths at a
 * temporary folder; WriteNode writes logger.json there and reloads, and StartLogger builds a
 * logger with the configurator as its sole loader. A node written before StartLogger shapes the
 * first config, and one written later arrives through the change handler. Paths and configuration
 * belong to the process, so TearDown puts the paths back and reloads.
 */
#include "framework/logging/LoggerConfigurator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "framework/core/Core.h"
#include "framework/logging/ConsoleOutput.h"
#include "framework/logging/EngineOutput.h"
#include "framework/logging/LoggerConfiguratorOutputConfig.h"
#include "tests/framework/logging/LoggerTestSupport.h"

using namespace Talvik::FilteredLogger;
using namespace Talvik::FilteredLogger::Testing;
using nlohmann::json;

namespace {

// typeFilter is a bit mask: 1 is Info, 2 Warning and 4 Error. So 6 means warnings and errors, and
// 7 is Severity::All.
json Filter(const char* output, int typeFilter, bool autogenerate) {
    return {{"outputTypeName", output}, {"typeFilter", typeFilter}, {"autogenerateCategories", autogenerate}};
}

// The defaults let each severity and priority through. Custom is built with 4 and 2 instead, so
// the load test can see that both numbers arrive.
json Category(const char* name, int filter = 7, unsigned minimum = 0) {
    return {{"category", name}, {"logTypeFilter", filter}, {"minimumPriority", minimum}};
}

// Every member is written: the framework configuration keeps a node once handed out and a reload
// re-reads only the members present.
json Node(json release, bool disableBuiltIn = true) {
    // The development and editor filters ask for ConsoleOutput at Info without autogeneration. No
    // release filter in these tests has that combination, so reading the wrong filter makes a
    // comparison fail.
    return {{"releaseFilter", std::move(release)},
            {"developmentFilter", Filter("ConsoleOutput", 1, false)},
            {"editorFilter", Filter("ConsoleOutput", 1, false)},
            {"disableBuiltInOutput", disableBuiltIn},
            {"predefinedCategories", json::array({Category("Talvik.Deep.Predefined")})},
            {"customCategories", json::array({Category("Custom", 4, 2)})},
            {"groupedCategories", json::array({{{"name", "ads"},
                                                {"categories", json::array({Category("Talvik.Ads"), Category("Grouped")})},
                                                {"lockName", true},
                                                {"lockCategories", false}}})}};
}

/// The framework configuration read from a folder of this test's own, restored afterwards.
class LoggerConfiguratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before Configure overwrites the paths and the batch mode, since TearDown needs the
        // earlier values.
        saved = {engine::Application::dataPath(), engine::Application::persistentDataPath(),
                 engine::Application::temporaryCachePath()};
        savedBatchMode = engine::Application::isBatchMode();
        // The process id keeps test processes that run side by side apart. A death test child runs
        // SetUp as well, so it gets a folder of its own.
        root = std::filesystem::temp_directory_path() / ("logger-configurator-test-" + std::to_string(::getpid()));
        // Opening an output file does not create missing folders, so WriteNode depends on this
        // one.
        std::filesystem::create_directories(root / "config");
        engine::Application::Configure({root, root / "persistent", root / "cache"}, true);
        Talvik::Core::ReloadConfig();
    }
    void TearDown() override {
        // The logger goes first, and the configurator it owns with it, so the reload below no
        // longer reaches them. The paths are restored before that reload so that it reads the
        // original folder again, and the temporary folder is deleted last.
        logger.reset();
        engine::Application::Configure(saved, savedBatchMode);
        Talvik::Core::ReloadConfig();
        std::filesystem::remove_all(root);
    }

    /// Writes the node's file and reloads the configuration, as a changed file is taken up.
    void WriteNode(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the reload reads it.
        std::ofstream(root / "config" / "logger.json") << text;
        Talvik::Core::ReloadConfig();
    }
    void WriteNode(const json& node) { WriteNode(node.dump()); }

    Logger& StartLogger() {
        Logger::Loaders loaders;
        loaders.push_back(std::make_unique<LoggerConfigurator>());
        // A second call would destroy the earlier logger, and references to it would dangle. The
        // logger takes ownership of the configurator.
        return logger.emplace(std::move(loaders));
    }
    /// The configurator's config registered with the logger, or null.
    const LoggerConfiguratorOutputConfig* Registered() const {
        // Needs StartLogger to have run, as logger is empty until then. The cast skips the engine
        // console's entry, and the returned pointer should be fetched anew after a reload.
        for (const auto& oc : logger->OutputConfigurations())
            if (auto* c = dynamic_cast<const LoggerConfiguratorOutputConfig*>(oc->config.get())) return c;
        return nullptr;
    }

    EngineCapture engine;
    std::filesystem::path root;
    engine::Application::Paths saved;
    bool savedBatchMode = true;
    // Empty at first, so that a test can write its node before the logger loads it.
    std::optional<Logger> logger;
};

struct ReleaseFilterCase {
    const char* name;
    json release;
    // Compared by address, since OutputKind::Of gives one object for each output type.
    const OutputKind* kind;
    Severity typeFilter;
    bool autogenerate;
    bool warnsAboutTheOutput;
};

void PrintTo(const ReleaseFilterCase& c, std::ostream* os) { *os << c.name; }

class LoggerConfiguratorLoad : public LoggerConfiguratorTest, public ::testing::WithParamInterface<ReleaseFilterCase> {};

TEST_P(LoggerConfiguratorLoad, BuildsTheConfigFromTheReleaseFilter) {
    const ReleaseFilterCase& c = GetParam();
    WriteNode(Node(c.release));
    Logger& started = StartLogger();

    const LoggerConfiguratorOutputConfig* config = Registered();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(&config->OutputProviderType(), c.kind);
    EXPECT_EQ(config->TypeFilter(), c.typeFilter);
    EXPECT_TRUE(config->DisableBuiltInOutput());
    EXPECT_EQ(started.OutputConfigurations().size(), 1u);  // the engine console gave way
    EXPECT_EQ(started.AutogenerateCategories(), c.autogenerate);

    std::vector<std::string> names;
    for (const auto& rule : config->Categories()) names.push_back(rule.category);
    // The lists are joined in a fixed order: predefined, custom, then the members of each group.
    // The group's own name, "ads", does not become a category.
    EXPECT_EQ(names, (std::vector<std::string>{"Talvik.Deep.Predefined", "Custom", "Talvik.Ads", "Grouped"}));
    // Index 1 is Custom, written with filter 4 and minimum priority 2.
    EXPECT_EQ(config->Categories()[1].logTypeFilter, Severity::Error);
    EXPECT_EQ(config->Categories()[1].minimumPriority, 2u);

    bool warned = std::any_of(engine.lines.begin(), engine.lines.end(), [](const auto& line) {
        return line.first == engine::LogType::Warning &&
               line.second == "Logger output type 'Nowhere' is unknown; the engine console is used.";
    });
    EXPECT_EQ(warned, c.warnsAboutTheOutput);
}

// In the unknown output case just the output is replaced: filter 1 still gives Info and
// autogeneration stays on.
INSTANTIATE_TEST_SUITE_P(
    Logger, LoggerConfiguratorLoad,
    ::testing::Values(
        ReleaseFilterCase{"ConsoleOutputForWarningsAndErrors", Filter("ConsoleOutput", 6, false),
                          &OutputKind::Of<ConsoleOutput>(), Severity::Warning | Severity::Error, false, false},
        ReleaseFilterCase{"EngineOutputForEverything", Filter("EngineOutput", 7, true),
                          &OutputKind::Of<EngineOutput>(), Severity::All, true, false},
        ReleaseFilterCase{"UnknownOutputFallsBackToTheEngineConsole", Filter("Nowhere", 1, true),
                          &OutputKind::Of<EngineOutput>(), Severity::Info, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoggerConfiguratorTest, ANodeChangeReplacesTheConfigThroughTheChangeHandler) {
    WriteNode(Node(Filter("EngineOutput", 7, false)));
    // Used without a logger here, so the test sees directly which configs the change handler is
    // given.
    LoggerConfigurator configurator;
    ILoggerOutputConfigLoader::ConfigPtr first = configurator.Load();
    ASSERT_NE(first, nullptr);
    std::vector<std::pair<ILoggerOutputConfigLoader::ConfigPtr, ILoggerOutputConfigLoader::ConfigPtr>> changes;
    int id = configurator.AddChangedHandler([&](auto newOutput, auto oldOutput) { changes.emplace_back(newOutput, oldOutput); });

    WriteNode(Node(Filter("ConsoleOutput", 4, true)));
    ASSERT_EQ(changes.size(), 1u);
    // The old config must be the very object that Load returned, because a listener needs it to
    // know which registration to replace.
    EXPECT_EQ(changes[0].second, first);
    ASSERT_NE(changes[0].first, nullptr);
    EXPECT_EQ(changes[0].first->TypeFilter(), Severity::Error);
    EXPECT_TRUE(configurator.AutogenerateCategories());

    configurator.RemoveChangedHandler(id);
    Talvik::Core::ReloadConfig();
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(LoggerConfiguratorTest, TheLoggerSwapsTheOldConfigForTheNewOneOnAChange) {
    WriteNode(Node(Filter("EngineOutput", 7, false)));
    Logger& started = StartLogger();
    const LoggerConfiguratorOutputConfig* before = Registered();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(started.AutogenerateCategories());

    // The false keeps the built-in output enabled, unlike the first node, so this reload changes
    // the config and brings the console back as well.
    WriteNode(Node(Filter("ConsoleOutput", 2, true), false));
    const LoggerConfiguratorOutputConfig* after = Registered();
    ASSERT_NE(after, nullptr);
    // The earlier pointer is used as an address only; its config has been replaced and must not be
    // read any more.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->TypeFilter(), Severity::Warning);
    EXPECT_EQ(&after->OutputProviderType(), &OutputKind::Of<ConsoleOutput>());
    EXPECT_TRUE(started.AutogenerateCategories());
    ASSERT_EQ(started.OutputConfigurations().size(), 2u);  // no longer disabling: the engine console is back
    // The engine console returns to the front of the list, ahead of the configurator's config.
    EXPECT_EQ(started.OutputConfigurations()[0].get(), &started.BuiltInOutputConfiguration());
}

// What the logger holds from the configurator, as one line.
std::string Summary(const Logger& logger) {
    // With nothing but the engine console this gives "configs=1". A configurator config adds its
    // output and filter, as in "configs=1 output=ConsoleOutput filter=6 autogenerate".
    std::string out = "configs=" + std::to_string(logger.OutputConfigurations().size());
    for (const auto& oc : logger.OutputConfigurations())
        if (auto* c = dynamic_cast<const LoggerConfiguratorOutputConfig*>(oc->config.get()))
            out += " output=" + std::string(c->OutputProviderType().name) +
                   " filter=" + std::to_string(static_cast<int>(c->TypeFilter()));
    return out + (logger.AutogenerateCategories() ? " autogenerate" : "");
}

struct LateNodeCase {
    const char* name;
    const char* atStart;  // null: no file
};

void PrintTo(const LateNodeCase& c, std::ostream* os) { *os << c.name; }

class LoggerConfiguratorLateNode : public LoggerConfiguratorTest, public ::testing::WithParamInterface<LateNodeCase> {};

// A node that was never handed out exists only in a fresh process, so the story runs in one.
TEST_P(LoggerConfiguratorLateNode, IsAppliedWhenALaterReloadBringsAGoodOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const LateNodeCase& c = GetParam();
    // The child reports through its exit code and stderr, so the state is printed as text and
    // matched here. At the start the one config is the engine console. The good node disables the
    // built-in output, so the count is still 1 after the reload, but now it is the configurator's
    // config.
    EXPECT_EXIT(
        {
            if (c.atStart) WriteNode(std::string(c.atStart));
            Logger& started = StartLogger();
            std::string story = "start: " + Summary(started);
            WriteNode(Node(Filter("ConsoleOutput", 6, true)));
            story += "; reload: " + Summary(started);
            logger.reset();
            std::fprintf(stderr, "%s\n", story.c_str());
            std::filesystem::remove_all(root);  // the child process never reaches TearDown
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "start: configs=1; reload: configs=1 output=ConsoleOutput filter=6 autogenerate");
}

// The unreadable node is well-formed JSON with a string where typeFilter needs a number. Both
// cases must start without a configurator config and still take up the later node.
INSTANTIATE_TEST_SUITE_P(Logger, LoggerConfiguratorLateNode,
                         ::testing::Values(LateNodeCase{"Absent", nullptr},
                                           LateNodeCase{"Unreadable", R"({"releaseFilter": {"typeFilter": "all"}})"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
