/*
 * Checks how a folder of JSON files becomes typed configuration nodes. LoadFrom takes in the
 * folder, Get finds a node through its type's DefaultKey and keeps answering the same object, and
 * loading again changes that object in place. Input that cannot be used makes Get answer null and
 * logs one error, while the other files stay available. The tests write files, load, ask for nodes
 * and then look at the errors captured by the fixture.
 */
#include "framework/core/Configuration.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/ServicesFacadeConfigNode.h"
#include "framework/logging/LoggerConfiguratorConfigNode.h"
#include "tests/framework/logging/LoggerTestSupport.h"

namespace {

using Talvik::Configuration;

// A small node whose initialisers, 3 and "default", are the values the tests expect when the file
// leaves a member out.
class SampleNode : public Talvik::ConfigNode {
public:
    static constexpr const char* DefaultKey = "sample";
    SampleNode() : ConfigNode(DefaultKey) {}
    // An absent member leaves its field as it was. This method therefore cannot bring defaults
    // back on a reload; that has to happen outside it.
    void Read(const nlohmann::json& values) override {
        ReadField(values, "count", count);
        ReadField(values, "name", name);
    }
    int count = 3;
    std::string name = "default";
};

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("config-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }
    // Picks out the error lines in the order they were logged, so a test can count errors without
    // being disturbed by other messages.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& [type, text] : engine.lines)
            if (type == engine::LogType::Error) out.push_back(text);
        return out;
    }

    std::filesystem::path folder;
    // Built with the fixture, so it captures from before the first load, and each test begins with
    // no lines.
    Talvik::FilteredLogger::Testing::EngineCapture engine;
};

TEST_F(ConfigurationTest, ReadsANodeFromItsFileAndKeepsDefaultsForAbsentMembers) {
    Write("sample.json", R"({"count": 9})");
    Configuration config;
    config.LoadFrom(folder);
    SampleNode* node = config.Get<SampleNode>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Key(), "sample");
    EXPECT_EQ(node->count, 9);
    EXPECT_EQ(node->name, "default");
    // Callers may hold on to the pointer, because a second request answers the same node and does
    // not build another.
    EXPECT_EQ(config.Get<SampleNode>(), node);
    EXPECT_TRUE(errors().empty());
}

struct BadFileCase {
    const char* name;
    const char* text;
    // Words the logged error must contain: the file name when the text itself is unusable, or the
    // quoted key when the JSON is fine but a member does not fit the node.
    std::string_view mentions;
};

class ConfigurationBadFile : public ConfigurationTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ConfigurationBadFile, IsLoggedAsAnErrorAndTheNodeIsAbsent) {
    Write("sample.json", GetParam().text);
    // A sound file beside the bad one shows that one failure does not stop the rest of the folder
    // from loading.
    Write("other.json", R"({"fine": true})");
    Configuration config;
    config.LoadFrom(folder);
    EXPECT_EQ(config.Get<SampleNode>(), nullptr);
    // The repeated request is what gives the error count below its meaning: the failure must be
    // remembered, not tried and logged again.
    EXPECT_EQ(config.Get<SampleNode>(), nullptr);
    EXPECT_TRUE(config.Has("other"));
    ASSERT_EQ(errors().size(), 1u);  // once, not on every request
    EXPECT_NE(errors()[0].find(GetParam().mentions), std::string::npos) << errors()[0];
}

// The last argument turns each case's name into part of the test's name, so names may hold only
// letters, digits and underscores and must differ within a suite.
INSTANTIATE_TEST_SUITE_P(Config, ConfigurationBadFile,
                         ::testing::Values(BadFileCase{"Truncated", R"({"count": )", "sample.json"},
                                           BadFileCase{"NotAnObject", "[1, 2]", "sample.json"},
                                           BadFileCase{"MemberOfWrongType", R"({"count": "many"})", "'sample'"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A number its field cannot hold used to be converted unchecked: undefined for a double beyond the
// range, a wrapped threshold for -1.
class ConfigurationNumberOutOfRange : public ConfigurationTest, public ::testing::WithParamInterface<BadFileCase> {};

// One number that does not fit refuses the whole node, even when it sits deep inside a list; no
// clamped or partly read node is handed out.
TEST_P(ConfigurationNumberOutOfRange, MakesTheNodeUnreadable) {
    Write("logger.json", GetParam().text);
    Configuration config;
    config.LoadFrom(folder);
    EXPECT_EQ(config.Get<Talvik::FilteredLogger::LoggerConfiguratorConfigNode>(), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(GetParam().mentions), std::string::npos) << errors()[0];
}

// 4294967296 is one more than the largest 32-bit unsigned value, and -1 would wrap round to that
// largest value if converted blindly. A fraction such as 2.5 is refused, not rounded, and the text
// "7" is not taken for a number.
INSTANTIATE_TEST_SUITE_P(
    Config, ConfigurationNumberOutOfRange,
    ::testing::Values(BadFileCase{"FilterBeyondInt", R"({"releaseFilter": {"typeFilter": 1e300}})", "typeFilter"},
                      BadFileCase{"PriorityNegative", R"({"customCategories": [{"minimumPriority": -1}]})", "minimumPriority"},
                      BadFileCase{"PriorityFarBelowZero", R"({"customCategories": [{"minimumPriority": -1e30}]})",
                                  "minimumPriority"},
                      BadFileCase{"PriorityBeyondUnsigned", R"({"predefinedCategories": [{"minimumPriority": 4294967296}]})",
                                  "minimumPriority"},
                      BadFileCase{"FractionInAGroup", R"({"groupedCategories": [{"categories": [{"logTypeFilter": 2.5}]}]})",
                                  "logTypeFilter"},
                      BadFileCase{"TextForANumber", R"({"releaseFilter": {"typeFilter": "7"}})", "typeFilter"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConfigurationTest, AWholeNumberWrittenAsADoubleStillReads) {
    // The decimal point makes the parser store a double, but the value is whole and exactly the
    // largest that fits. What decides is the value, not how it is written.
    Write("logger.json", R"({"customCategories": [{"category": "Ads", "minimumPriority": 4294967295.0}]})");
    Configuration config;
    config.LoadFrom(folder);
    auto* node = config.Get<Talvik::FilteredLogger::LoggerConfiguratorConfigNode>();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->customCategories.size(), 1u);
    EXPECT_EQ(node->customCategories[0].minimumPriority, 4294967295u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConfigurationTest, MissingFolderGivesAnEmptyConfiguration) {
    Configuration config;
    // A folder that does not exist must not throw; it simply yields no nodes.
    config.LoadFrom(folder / "absent");
    EXPECT_EQ(config.Get<SampleNode>(), nullptr);
}

TEST_F(ConfigurationTest, ReloadUpdatesNodesInPlaceAndTellsTheirListeners) {
    Write("sample.json", R"({"count": 1})");
    Configuration config;
    config.LoadFrom(folder);
    SampleNode* node = config.Get<SampleNode>();
    int updates = 0;
    // Added after the first load, so the counter sees the reload alone and must end at exactly 1.
    node->ContainerUpdated.Add([&] { ++updates; });
    Write("sample.json", R"({"count": 2})");
    config.LoadFrom(folder);
    EXPECT_EQ(config.Get<SampleNode>(), node);
    EXPECT_EQ(node->count, 2);
    EXPECT_EQ(updates, 1);
}

// One way the file can change between two loads, with what Get then answers and what a pointer
// taken earlier shows. The two can differ: the held node may keep its values while Get answers
// null.
struct ReloadCase {
    const char* name;
    std::optional<std::string> reloaded;  ///< the file's text at the reload; none removes it
    bool handedOut;                       ///< whether `Get` answers the node after the reload
    int count;                            ///< what the held node then holds
    std::string nodeName;
};

class ConfigurationReload : public ConfigurationTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ConfigurationReload, LeavesNothingOfTheOldFileBehind) {
    Write("sample.json", R"({"count": 9, "name": "first"})");
    Configuration config;
    config.LoadFrom(folder);
    // Kept across all the loads below, so it must stay valid even while the configuration no
    // longer hands the node out.
    SampleNode* held = config.Get<SampleNode>();
    ASSERT_NE(held, nullptr);
    if (GetParam().reloaded) Write("sample.json", *GetParam().reloaded);
    else std::filesystem::remove(folder / "sample.json");
    config.LoadFrom(folder);
    EXPECT_EQ(config.Get<SampleNode>(), GetParam().handedOut ? held : nullptr);
    EXPECT_EQ(held->count, GetParam().count);
    EXPECT_EQ(held->name, GetParam().nodeName);

    // The third load leaves count out, so it must read 3, the default, and not the 9 from the
    // first file. This holds whichever way the second load ended.
    Write("sample.json", R"({"name": "back"})");
    config.LoadFrom(folder);
    EXPECT_EQ(config.Get<SampleNode>(), held) << "the same node comes back with its file";
    EXPECT_EQ(held->count, 3);
    EXPECT_EQ(held->name, "back");
}

// With a readable file, a dropped member falls back to its default. With the file gone or
// unreadable, the node keeps 9 and "first"; the name "second" must not show, since a rejected file
// is not applied in part.
INSTANTIATE_TEST_SUITE_P(
    Config, ConfigurationReload,
    ::testing::Values(ReloadCase{"MemberRemovedTakesItsDefault", R"({"count": 2})", true, 2, "default"},
                      ReloadCase{"FileRemovedIsNoLongerHandedOut", std::nullopt, false, 9, "first"},
                      ReloadCase{"UnreadableKeepsTheLastValuesWhole", R"({"name": "second", "count": "many"})", false,
                                 9, "first"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConfigurationTest, AFileIsReadUpToTheDepthLimitAndRefusedPastIt) {
    static_assert(Configuration::kMaxJsonDepth == 32);
    struct Case {
        std::size_t depth;
        bool refused;
    };
    // Depth counts the object too, so 32 is the object plus 31 arrays and still loads, while 33 is
    // the first refused. The last case shows that extreme nesting is turned away in the same
    // orderly manner.
    for (const Case& c : {Case{32, false}, Case{33, true}, Case{100000, true}}) {
        // All cases share one fixture, so errors from the previous case would spoil the count of
        // one below.
        engine.lines.clear();
        // The outer object is the first level; an unknown member pads it.
        Write("sample.json", R"({"count": 9, "padding": )" + std::string(c.depth - 1, '[') + std::string(c.depth - 1, ']') + "}");
        Configuration config;
        const auto problems = config.LoadFrom(folder);
        if (!c.refused) {
            ASSERT_NE(config.Get<SampleNode>(), nullptr) << c.depth;
            // The padding member is unknown to the node and is ignored, so the file still gives
            // its count.
            EXPECT_EQ(config.Get<SampleNode>()->count, 9);
            EXPECT_TRUE(problems.empty());
            continue;
        }
        EXPECT_EQ(config.Get<SampleNode>(), nullptr) << c.depth;
        // The refusal is reported twice over: to the caller in the returned list, and in the log
        // for whoever reads that.
        ASSERT_EQ(problems.size(), 1u) << c.depth;
        EXPECT_EQ(problems[0].file, "sample.json");
        EXPECT_EQ(problems[0].reason, "JSON nested deeper than 32 levels");
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("nested deeper than 32 levels"), std::string::npos) << errors()[0];
    }
}

TEST_F(ConfigurationTest, OnlyRegularFilesAreReadAndOthersAreReported) {
    // Reading a FIFO waits for a writer that never comes.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    // A directory can carry the .json ending too, so the name alone does not decide what gets
    // read.
    std::filesystem::create_directories(folder / "folder.json");
    Write("sample.json", R"({"count": 4})");
    Configuration config;
    auto problems = config.LoadFrom(folder);
    // Directory listings come in no fixed order, so the problems are sorted by file name before
    // being checked by position.
    std::ranges::sort(problems, {}, &Configuration::Problem::file);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, "folder.json");
    EXPECT_EQ(problems[1].file, "pipe.json");
    EXPECT_EQ(problems[1].reason, "it is not a regular file");
    ASSERT_NE(config.Get<SampleNode>(), nullptr);
    EXPECT_EQ(config.Get<SampleNode>()->count, 4);
}

TEST_F(ConfigurationTest, ShippedNodeFilesAreAllPresentAndReadable) {
    Configuration config;
    // The path comes from the build and leads to the real assets in the source tree, so a broken
    // shipped file fails here.
    config.LoadFrom(std::filesystem::path(OUTPOST_SOURCE_DIR) / "assets" / "config");
    for (const char* key : {"servicesFacade", "consent", "core.default_pp_screen", "CrossPromo", "CrossPromo.Plover",
                            "CoreAssets", "logger", "data"})
        EXPECT_TRUE(config.Has(key)) << key;
    auto* facade = config.Get<Talvik::ServicesFacadeConfigNode>();
    ASSERT_NE(facade, nullptr);
    EXPECT_TRUE(facade->initializeCoreAutomatically);
    auto* logger = config.Get<Talvik::FilteredLogger::LoggerConfiguratorConfigNode>();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->releaseFilter.outputTypeName, "EngineOutput");
    // Raw gives a key's parsed JSON directly, without needing a node type for it.
    EXPECT_EQ((*config.Raw("CrossPromo.Plover"))["editorIdfa"], "11122233-0000-0000-0000-000000000000");
    // Besides the keys named above, this covers any other file in the folder that would log an
    // error while loading.
    EXPECT_TRUE(errors().empty());
}

}  // namespace
