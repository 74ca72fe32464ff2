/*
 * Exercises a Logger by registering configs, directly or through loaders, logging from chosen
 * callers, and checking who received the entry. Two recorders hold the evidence: engine.lines
 * takes what reaches the built-in console, and the static list behind CaptureOutput::Lines() takes
 * what configured outputs write. Categories are derived from the signature of the function that
 * makes the call, so names of namespaces, types, methods and even tests are part of the test data.
 * Decisions about a caller may be cached, so several tests change a setting and then log again.
 */
#include "framework/logging/Logger.h"

#include <algorithm>
#include <source_location>

#include <gtest/gtest.h>

#include "framework/logging/DefaultOutputConfig.h"
#include "tests/framework/logging/LoggerTestSupport.h"

using namespace Talvik::FilteredLogger;
using namespace Talvik::FilteredLogger::Testing;

// Callers in namespaces of their own, so that their categories come from real signatures.
namespace Talvik::CrossPromo {
struct CrossPromoService {
    // The category comes from the function containing the Log call, here
    // Talvik.CrossPromo.CrossPromoService.Start. Renaming the namespace, struct or method detaches
    // it from the rules in CategoryRules.
    static void Start(Logger& logger, Severity severity, Priority priority) { logger.Log("cp", priority, severity); }
};
}  // namespace Talvik::CrossPromo
namespace Talvik::Assets {
struct AssetsService {
    static void Start(Logger& logger, Severity severity, Priority priority) { logger.Log("assets", priority, severity); }
};
}  // namespace Talvik::Assets
namespace Elsewhere::Game {
struct Panel {
    static void Show(Logger& logger, Severity severity, Priority priority) { logger.Log("panel", priority, severity); }
};
}  // namespace Elsewhere::Game
namespace Talvik::Ads {
struct RewardedPlacement {
    // The vector goes in and out: names already in it are matched first, and the logger appends
    // those derived from this method. Its full name is repeated in kOfferCategories.
    static bool Offer(Logger& logger, std::vector<std::string>& categories) {
        return logger.CanDisplayLog(0, Severity::Info, categories);
    }
    // Same question put to a named config instead of the default one; the last derived name
    // therefore ends in OfferTo, not Offer.
    static bool OfferTo(Logger& logger, const ILoggerOutputConfig& config, std::vector<std::string>& categories) {
        return logger.CanDisplayLog(config, 0, Severity::Info, categories);
    }
};
}  // namespace Talvik::Ads
// Declared at global scope on purpose: with no namespace in the signature, the derived prefixes
// start at the type name itself.
struct HealthSliderController {
    static void Initialize(Logger& logger, Severity severity, Priority priority) {
        logger.Log("slider", priority, severity);
    }
};

namespace {

using Caller = void (*)(Logger&, Severity, Priority);

// With the defaults a rule lets through every severity from priority 0 upwards, so a test spells
// out only the restriction it is about.
CategoryConfig Rule(std::string category, Severity filter = Severity::All, Priority minimum = 0) {
    return CategoryConfig{std::move(category), filter, minimum, false};
}

class LoggerTest : public ::testing::Test {
protected:
    // The captured lines live in a static list that outlasts each fixture, so entries from an
    // earlier test would spoil the counts without this clearing.
    void SetUp() override { CaptureOutput::Lines().clear(); }
    std::vector<Line>& lines() { return CaptureOutput::Lines(); }
    // Built anew with the fixture for each test, so its lines start empty and need no clearing.
    EngineCapture engine;
};

// Four calls give three console lines: Severity::None prints nothing. The braces in "plain {0}"
// and the "[CP]" tag must come through as written, since Log does no formatting on a plain
// message.
TEST_F(LoggerTest, WithoutLoadersEverySeverityReachesTheEngineConsoleUnchanged) {
    Logger logger;
    EXPECT_TRUE(logger.AutogenerateCategories());
    logger.Log("plain {0}", 0, Severity::Info);
    logger.Log("[CP] careful", 0, Severity::Warning);
    logger.Log("broken", 9, Severity::Error);
    logger.Log("nothing", 0, Severity::None);
    std::vector<std::pair<engine::LogType, std::string>> expected{
        {engine::LogType::Log, "plain {0}"}, {engine::LogType::Warning, "[CP] careful"}, {engine::LogType::Error, "broken"}};
    EXPECT_EQ(engine.lines, expected);
}

struct CategoryCase {
    const char* name;
    // A plain function pointer, so the entry is logged from inside the real method and not from
    // the test body.
    Caller caller;
    Severity severity;
    Priority priority;
    bool passes;
};

class CategoryRules : public LoggerTest, public ::testing::WithParamInterface<CategoryCase> {};

// Rules: Talvik errors only; Talvik.CrossPromo everything; Talvik.CrossPromo.CrossPromoService.Start from priority 5;
// HealthSliderController warnings only.
TEST_P(CategoryRules, MostSpecificConfiguredPrefixOfTheCallerDecides) {
    Logger logger;
    // Listed with the broad Talvik rule first, so a first-match search in configured order would
    // fail. An Info entry of priority 3 from CrossPromoService.Start fits three prefixes; the
    // deepest demands priority 5 and rejects it, although Talvik.CrossPromo alone would accept it.
    logger.AddConfig(MakeConfig({Rule("Talvik", Severity::Error), Rule("Talvik.CrossPromo.CrossPromoService.Start", Severity::All, 5),
                                 Rule("Talvik.CrossPromo"), Rule("HealthSliderController", Severity::Warning)}));
    const CategoryCase& c = GetParam();
    c.caller(logger, c.severity, c.priority);
    // Counts only what the config's own output received. The built-in console is still active
    // here, but its entries land in engine.lines.
    EXPECT_EQ(lines().size(), c.passes ? 1u : 0u);
}

// AssetsService has no rule of its own and falls back to Talvik, which takes errors only: Info is
// dropped and Error passes. Panel matches no prefix at all, and an entry without a matching rule
// is let through.
INSTANTIATE_TEST_SUITE_P(
    Logger, CategoryRules,
    ::testing::Values(
        CategoryCase{"InfoFromCrossPromoBelowItsMethodMinimum", &Talvik::CrossPromo::CrossPromoService::Start, Severity::Info, 3, false},
        CategoryCase{"InfoFromCrossPromoAtItsMethodMinimum", &Talvik::CrossPromo::CrossPromoService::Start, Severity::Info, 5, true},
        CategoryCase{"InfoFromAssetsFallsUnderTalvik", &Talvik::Assets::AssetsService::Start, Severity::Info, 0, false},
        CategoryCase{"ErrorFromAssetsPassesTalvik", &Talvik::Assets::AssetsService::Start, Severity::Error, 0, true},
        CategoryCase{"InfoOutsideEveryPrefix", &Elsewhere::Game::Panel::Show, Severity::Info, 0, true},
        CategoryCase{"TypeWithoutNamespaceRejectsInfo", &HealthSliderController::Initialize, Severity::Info, 0, false},
        CategoryCase{"TypeWithoutNamespaceAcceptsWarning", &HealthSliderController::Initialize, Severity::Warning, 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoggerTest, RulesAreIgnoredWhenCategoriesAreNotGenerated) {
    Logger logger;
    // This rule would silence the Assets caller completely, so the first entry can only arrive
    // because no category was derived for it.
    logger.AddConfig(MakeConfig({Rule("Talvik", Severity::None)}));
    logger.SetAutogenerateCategories(false);
    Talvik::Assets::AssetsService::Start(logger, Severity::Info, 0);
    EXPECT_EQ(lines().size(), 1u);
    logger.SetAutogenerateCategories(true);  // a cached decision must not outlive the change
    Talvik::Assets::AssetsService::Start(logger, Severity::Info, 0);
    // The count stays at one: the same method logs the same entry, and this time the Talvik rule
    // rejects it.
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(LoggerTest, TypeFilterRejectsBeforeAnyRule) {
    Logger logger;
    auto config = MakeConfig({Rule("Talvik")});
    // The Talvik rule accepts everything and priority 100 exceeds its minimum of 0, so this filter
    // is the only thing that can stop the Info entry.
    config->typeFilter = Severity::Warning | Severity::Error;
    logger.AddConfig(config);
    Talvik::CrossPromo::CrossPromoService::Start(logger, Severity::Info, 100);
    Talvik::CrossPromo::CrossPromoService::Start(logger, Severity::Warning, 100);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].severity, Severity::Warning);
}

TEST_F(LoggerTest, DuplicateCategoriesWarnOnceAndTheFirstInSortedOrderWins) {
    Logger logger;
    // Sorting puts deeper categories first and keeps configured order among equals: three
    // Talvik.CrossPromo rules, then two Talvik rules. Keeping the first of each leaves CrossPromo
    // with None and Talvik with All.
    logger.AddConfig(MakeConfig({Rule("Talvik.CrossPromo", Severity::None), Rule("Talvik"), Rule("Talvik.CrossPromo"),
                                 Rule("Talvik", Severity::None), Rule("Talvik.CrossPromo")}));
    // Each duplicated name is listed once, although Talvik.CrossPromo occurs three times, and the
    // names follow the sorted order.
    std::string expected =
        "Output config 'TestConfig' contains duplicate categories:\nTalvik.CrossPromo\nTalvik\n"
        "First found category will be used and duplicates will be removed. "
        "Remove duplicates from config to get rid of this warning.";
    ASSERT_EQ(engine.lines.size(), 1u);
    EXPECT_EQ(engine.lines[0], std::make_pair(engine::LogType::Warning, expected));

    // The built-in configuration is still registered in front, so the one just added is at the
    // back.
    const auto& sorted = logger.OutputConfigurations().back()->sortedCategories;
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].category, "Talvik.CrossPromo");
    EXPECT_EQ(sorted[0].logTypeFilter, Severity::None);
    EXPECT_EQ(sorted[1].logTypeFilter, Severity::All);
    Talvik::CrossPromo::CrossPromoService::Start(logger, Severity::Error, 0);
    // The surviving None rule blocks even an error. The list being empty also shows that the
    // duplicate warning was not written to the config it was about.
    EXPECT_TRUE(lines().empty());
}

TEST_F(LoggerTest, ConfigsOfOneOutputKindShareOneOutputWrittenOncePerAcceptingConfig) {
    Logger logger;
    auto all = MakeConfig();
    auto errorsOnly = MakeConfig();
    errorsOnly->typeFilter = Severity::Error;
    auto other = MakeConfig();
    // Chosen before AddConfig, because the output is already attached when the configuration is
    // looked up below.
    other->kind = &OutputKind::Of<OtherCaptureOutput>();
    logger.AddConfig(all);
    logger.AddConfig(errorsOnly);
    logger.AddConfig(other);
    const auto& list = logger.OutputConfigurations();
    // Position 0 is the built-in configuration, followed by the three added ones in order of
    // registration.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1]->output, list[2]->output);
    EXPECT_NE(list[1]->output, list[3]->output);

    logger.Log("info", 0, Severity::Info);
    logger.Log("error", 0, Severity::Error);
    // Both capture kinds write to one shared list, so message text alone cannot tell them apart;
    // the output pointer has to match as well.
    auto count = [&](std::string_view message, const ILoggerOutput* output) {
        return std::count_if(lines().begin(), lines().end(),
                             [&](const Line& l) { return l.message == message && l.output == output; });
    };
    EXPECT_EQ(count("info", list[1]->output.get()), 1);
    // The shared output gets the error once for each of its two configs. The info entry arrived
    // once because errorsOnly turned it down.
    EXPECT_EQ(count("error", list[1]->output.get()), 2);
    EXPECT_EQ(count("error", list[3]->output.get()), 1);
}

TEST_F(LoggerTest, DisablingConfigReplacesTheBuiltInOutputUntilTheLastOneIsRemoved) {
    Logger logger;
    // There is no default before a config that disables the built-in output is added. After the
    // last such config is removed, the default is the built-in configuration instead of null, so
    // callers can meet both states.
    EXPECT_EQ(logger.DefaultOutputConfiguration(), nullptr);
    auto first = MakeConfig({}, true);
    auto second = MakeConfig({}, true);
    logger.AddConfig(first);
    logger.AddConfig(second);
    // The first disabling config stays the default when a second one is added; the second takes
    // over only once the first is gone.
    EXPECT_EQ(logger.DefaultOutputConfiguration()->config, first);
    logger.Log("while disabled", 0, Severity::Info);
    EXPECT_TRUE(engine.lines.empty());

    logger.RemoveConfig(*first);
    EXPECT_EQ(logger.DefaultOutputConfiguration()->config, second);
    logger.Log("one left", 0, Severity::Info);
    EXPECT_TRUE(engine.lines.empty());

    logger.RemoveConfig(*second);
    EXPECT_EQ(logger.DefaultOutputConfiguration(), &logger.BuiltInOutputConfiguration());
    // The built-in configuration counts as an entry in the list again, and with both configs
    // removed it is the only one.
    ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
    logger.Log("restored", 0, Severity::Info);
    ASSERT_EQ(engine.lines.size(), 1u);
    EXPECT_EQ(engine.lines[0].second, "restored");
    EXPECT_EQ(lines().size(), 3u);  // "while disabled" through both configs, "one left" through one
}

TEST_F(LoggerTest, AddingARegisteredConfigAgainWarnsAndChangesNothing) {
    Logger logger;
    auto config = MakeConfig();
    logger.AddConfig(config);
    logger.AddConfig(config);
    EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
    // Stops the test here if no warning came, because back() on an empty vector is undefined
    // behaviour.
    ASSERT_FALSE(engine.lines.empty());
    EXPECT_EQ(engine.lines.back().second, "You are trying to load already loaded config.");
    // Holds the same values as the registered config but is a different object. Removing it
    // changes nothing, so configs are matched by identity and not by content.
    TestConfig stranger;
    logger.RemoveConfig(stranger);
    EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
}

TEST_F(LoggerTest, BuilderRunsOncePerAcceptingOutputAndNeverForASuppressedEntry) {
    Logger logger;
    logger.AddConfig(MakeConfig({}, true));
    auto errorsOnly = MakeConfig({}, false);
    errorsOnly->typeFilter = Severity::Error;
    logger.AddConfig(errorsOnly);
    int calls = 0;
    auto build = [&] {
        ++calls;
        return std::string("built");
    };
    logger.Log(build, 0, Severity::Error);
    // The built-in output is disabled, so the two calls come from the two configs. They share one
    // CaptureOutput, yet the message is built separately for each.
    EXPECT_EQ(calls, 2);
    // With the built-in configuration dropped, the front entry is the disabling config added
    // first. Removing it brings the console back.
    logger.RemoveConfig(*logger.OutputConfigurations().front()->config);
    logger.Log(build, 0, Severity::Info);  // only the built-in console and the errors-only config remain
    EXPECT_EQ(calls, 3);
    MessageArgs args = MessageArgs::With("{0}", std::vector<LogArg>{1});
    // The test framework turns this test into a class named suite, underscore, test name, "_Test",
    // and the category is derived from that class. Renaming the test without changing this string
    // would leave the rule matching nothing.
    auto silent = MakeConfig({Rule("LoggerTest_BuilderRunsOncePerAcceptingOutputAndNeverForASuppressedEntry_Test",
                                   Severity::None)},
                             true);
    Logger quiet;
    quiet.AddConfig(silent);
    quiet.Log(build, 0, Severity::Error);
    // Pre-formatted arguments take a separate entry point that must obey the same rule. Had it
    // passed, the last captured line would be "1" and not "built".
    quiet.LogFormat(args, 0, Severity::Error);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lines().back().message, "built");
}

TEST_F(LoggerTest, CanDisplayLogAnswersForTheDefaultOrANamedConfiguration) {
    Logger logger;
    EXPECT_TRUE(logger.CanDisplayLog(0, Severity::Info));  // no default yet
    // The rule names the class generated for this test, as the direct caller of CanDisplayLog. It
    // accepts errors from priority 2, so Info fails on severity, an error at 1 fails on priority
    // and an error at 2 passes.
    auto config = MakeConfig({Rule("LoggerTest_CanDisplayLogAnswersForTheDefaultOrANamedConfiguration_Test",
                                   Severity::Error, 2)},
                             true);
    logger.AddConfig(config);
    EXPECT_FALSE(logger.CanDisplayLog(0, Severity::Info));
    EXPECT_FALSE(logger.CanDisplayLog(1, Severity::Error));
    EXPECT_TRUE(logger.CanDisplayLog(2, Severity::Error));
    // Priority 9 is well above the minimum of 2; the refusal comes from the severity alone.
    EXPECT_FALSE(logger.CanDisplayLog(*config, 9, Severity::Warning));
    TestConfig unregistered;
    // A config the logger does not know gives it nothing to refuse by, so the answer is true.
    EXPECT_TRUE(logger.CanDisplayLog(unregistered, 0, Severity::Info));
}

struct Answer {
    bool delivered;
    bool canDisplay;
};

// Logs and asks from one call site: whether the asked config's output got the entry, and the answer.
Answer LogAndAsk(Logger& logger, const ILoggerOutputConfig* named, const ILoggerOutput* askedOutput) {
    // Taken once and passed to both calls so that they count as the same caller. Left to their
    // defaults, the two calls would each report their own position in the source.
    const auto site = std::source_location::current();
    // Entries pile up over the three rounds of the test, so delivery is judged by the growth of
    // the count and not by its value.
    auto before = std::count_if(CaptureOutput::Lines().begin(), CaptureOutput::Lines().end(),
                                [&](const Line& l) { return l.output == askedOutput; });
    logger.Log("entry", 0, Severity::Info, nullptr, site);
    auto after = std::count_if(CaptureOutput::Lines().begin(), CaptureOutput::Lines().end(),
                               [&](const Line& l) { return l.output == askedOutput; });
    bool can = named ? logger.CanDisplayLog(*named, 0, Severity::Info, site) : logger.CanDisplayLog(0, Severity::Info, site);
    return {after > before, can};
}

class CanDisplayLogAgreement : public LoggerTest, public ::testing::WithParamInterface<bool> {};

// A config whose filter changes in place is read again at the next change of the configurations;
// until then both answers come from the same decision.
TEST_P(CanDisplayLogAgreement, AgreesWithWhatLogDeliversFromTheSameCaller) {
    const bool askNamed = GetParam();
    Logger logger;
    // The asked config disables the built-in output only when it is to be the default itself;
    // otherwise the config added before it takes that role.
    auto asked = MakeConfig({}, !askNamed);
    // A kind of its own gives it a separate output, so its entries can be told from those of the
    // other config.
    asked->kind = &OutputKind::Of<OtherCaptureOutput>();
    if (askNamed) logger.AddConfig(MakeConfig({}, true));  // the default is another config
    logger.AddConfig(asked);
    const ILoggerOutput* askedOutput = logger.OutputConfigurations().back()->output.get();
    const ILoggerOutputConfig* named = askNamed ? asked.get() : nullptr;

    Answer first = LogAndAsk(logger, named, askedOutput);
    EXPECT_TRUE(first.delivered);
    EXPECT_TRUE(first.canDisplay);

    // Changed behind the logger's back: no call tells it that the filter is different.
    asked->typeFilter = Severity::Warning | Severity::Error;
    Answer unnoticed = LogAndAsk(logger, named, askedOutput);
    // Only agreement is required, not a particular value, because the change need not have been
    // noticed yet.
    EXPECT_EQ(unnoticed.canDisplay, unnoticed.delivered);

    // Flipping the flag serves purely as a change that makes the logger read its configs again.
    // The configs have no category rules, so the flag itself cannot affect the result.
    logger.SetAutogenerateCategories(!logger.AutogenerateCategories());
    Answer afterChange = LogAndAsk(logger, named, askedOutput);
    EXPECT_FALSE(afterChange.delivered);
    EXPECT_FALSE(afterChange.canDisplay);
}

INSTANTIATE_TEST_SUITE_P(Logger, CanDisplayLogAgreement, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "NamedConfiguration" : "DefaultConfiguration"; });

using Strings = std::vector<std::string>;
// Ordered from the outermost prefix to the full method name, which is the order in which the
// logger appends them.
const Strings kOfferCategories{"Talvik", "Talvik.Ads", "Talvik.Ads.RewardedPlacement",
                               "Talvik.Ads.RewardedPlacement.Offer"};

// The first list is taken by value, so the caller's copy, often kOfferCategories, is not altered.
Strings Concat(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SuppliedCase {
    const char* name;
    Strings supplied;
    bool autogenerate;
    bool passes;
    // Expected content of the vector after the call: the supplied names first, then any derived
    // ones.
    Strings afterwards;
};

class SuppliedCategories : public LoggerTest, public ::testing::WithParamInterface<SuppliedCase> {};

// Rules: Campaign.Quiet nothing; Campaign everything; Talvik errors only (after Campaign: equal depth
// keeps the configured order).
TEST_P(SuppliedCategories, AreMatchedBeforeTheDerivedOnesWhichAreAppended) {
    const SuppliedCase& c = GetParam();
    Logger logger;
    logger.AddConfig(MakeConfig({Rule("Campaign"), Rule("Talvik", Severity::Error), Rule("Campaign.Quiet", Severity::None)},
                                true));
    logger.SetAutogenerateCategories(c.autogenerate);
    // Works on a copy because the call appends to the vector while the parameter is const.
    Strings categories = c.supplied;
    EXPECT_EQ(Talvik::Ads::RewardedPlacement::Offer(logger, categories), c.passes);
    EXPECT_EQ(categories, c.afterwards);
}

// The question is always Info at priority 0. With nothing supplied, Talvik's errors-only rule
// refuses it. Supplying Campaign ties with Talvik at depth one, and Campaign was configured first,
// so it passes. Supplying Campaign.Quiet hits a rule of depth two that refuses everything, with or
// without derived names.
INSTANTIATE_TEST_SUITE_P(
    Logger, SuppliedCategories,
    ::testing::Values(
        SuppliedCase{"NoneSuppliedDerivesTheCallers", {}, true, false, kOfferCategories},
        SuppliedCase{"NoneSuppliedAndNotGeneratedPasses", {}, false, true, {}},
        SuppliedCase{"SuppliedDeeperRuleWins", {"Campaign.Quiet"}, true, false,
                     Concat({"Campaign.Quiet"}, kOfferCategories)},
        SuppliedCase{"SuppliedRuleConfiguredFirstWins", {"Campaign"}, true, true, Concat({"Campaign"}, kOfferCategories)},
        SuppliedCase{"SuppliedCountEvenWhenNotGenerated", {"Campaign.Quiet"}, false, false, {"Campaign.Quiet"}},
        SuppliedCase{"AlreadyAppendedAreNotAddedTwice", Concat({"Campaign"}, kOfferCategories), true, true,
                     Concat({"Campaign"}, kOfferCategories)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoggerTest, SuppliedCategoriesAreMatchedAgainstANamedConfiguration) {
    Logger logger;
    auto named = MakeConfig({Rule("Campaign", Severity::None)});
    logger.AddConfig(named);
    Strings categories{"Campaign"};
    EXPECT_FALSE(Talvik::Ads::RewardedPlacement::OfferTo(logger, *named, categories));
    // The derived names are appended even though the answer was no.
    EXPECT_EQ(categories, (Strings{"Campaign", "Talvik", "Talvik.Ads", "Talvik.Ads.RewardedPlacement",
                                   "Talvik.Ads.RewardedPlacement.OfferTo"}));
    Strings none;
    // Without the supplied Campaign entry, only Talvik names are left to match. The config has no
    // rule for those, so the entry passes.
    EXPECT_TRUE(Talvik::Ads::RewardedPlacement::OfferTo(logger, *named, none));
    TestConfig unregistered;
    EXPECT_TRUE(Talvik::Ads::RewardedPlacement::OfferTo(logger, unregistered, categories));
}

class FakeLoader : public ILoggerOutputConfigLoader {
public:
    FakeLoader(ConfigPtr config, bool autogenerate) : config_(std::move(config)), autogenerate_(autogenerate) {}
    // Holds a single handler: a second registration replaces the first, which is why a constant id
    // is enough and removal ignores it.
    int AddChangedHandler(ChangedHandler handler) override {
        handler_ = std::move(handler);
        return 1;
    }
    void RemoveChangedHandler(int) override { handler_ = nullptr; }
    bool AutogenerateCategories() const override { return autogenerate_; }
    ConfigPtr Load() override { return config_; }
    // Acts as a config source that changed. The new flag and config are stored before the handler
    // runs, because the logger asks its loaders for the flag again during the change. It needs a
    // registered handler, so call it only after a Logger has taken over the loader.
    void Replace(ConfigPtr next, bool autogenerate) {
        autogenerate_ = autogenerate;
        ConfigPtr old = std::exchange(config_, next);
        handler_(next, old);
    }

private:
    ConfigPtr config_;
    bool autogenerate_;
    ChangedHandler handler_;
};

TEST_F(LoggerTest, LoadersSupplyConfigsAndReplaceThemLater) {
    auto first = MakeConfig({}, true);
    auto loader = std::make_unique<FakeLoader>(first, false);
    // Ownership moves to the logger below, so this plain pointer is the only way left to trigger a
    // change; use it only while the logger lives.
    FakeLoader* raw = loader.get();
    Logger::Loaders loaders;
    loaders.push_back(std::move(loader));
    loaders.push_back(std::make_unique<FakeLoader>(nullptr, true));  // yields nothing: its flag does not count
    Logger logger(std::move(loaders));
    EXPECT_FALSE(logger.AutogenerateCategories());
    // The loaded config disables the built-in output and the second loader yields none, which
    // leaves one entry.
    ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
    EXPECT_EQ(logger.OutputConfigurations()[0]->config, first);

    auto second = MakeConfig({}, false);
    raw->Replace(second, false);
    ASSERT_EQ(logger.OutputConfigurations().size(), 2u);  // built-in back, then the new one
    EXPECT_EQ(logger.OutputConfigurations()[1]->config, second);
    EXPECT_TRUE(logger.AutogenerateCategories());  // the OR over all loaders after a change
}

struct LoaderWarningCase {
    const char* name;
    bool replaceWithTheWatchedConfig;  // else with a config of duplicate categories
    // A prefix is enough, since the duplicate warning goes on to list the names it found.
    const char* warningStart;
};

class LoaderWarningSite : public LoggerTest, public ::testing::WithParamInterface<LoaderWarningCase> {};

// Nothing is categorised under the logger's own type: a rule silencing it must not catch the
// warnings about configs that a loader hands over.
TEST_P(LoaderWarningSite, WarningsAboutALoadersConfigAreNotCategorisedUnderTheLogger) {
    // If the logger derived categories from its own methods when warning, this rule would swallow
    // the message and the count at the end would be 0.
    auto watched = MakeConfig({Rule("Talvik.FilteredLogger.Logger", Severity::None)});
    watched->kind = &OutputKind::Of<OtherCaptureOutput>();
    auto changing = std::make_unique<FakeLoader>(nullptr, true);
    FakeLoader* raw = changing.get();
    Logger::Loaders loaders;
    // Both loaders ask for derived categories, before and after the change. With the flag off, the
    // rule would be ignored and the test could not fail.
    loaders.push_back(std::make_unique<FakeLoader>(watched, true));
    loaders.push_back(std::move(changing));
    Logger logger(std::move(loaders));
    // The changing loader has supplied nothing so far, so the watched configuration is the last
    // entry.
    const ILoggerOutput* watchedOutput = logger.OutputConfigurations().back()->output.get();

    Logger::ConfigPtr next = GetParam().replaceWithTheWatchedConfig
                         ? Logger::ConfigPtr(watched)
                         : Logger::ConfigPtr(MakeConfig({Rule("Talvik"), Rule("Talvik")}));
    raw->Replace(next, true);

    auto reached = std::count_if(lines().begin(), lines().end(), [&](const Line& l) {
        return l.output == watchedOutput && l.message.starts_with(GetParam().warningStart);
    });
    EXPECT_EQ(reached, 1);
}

INSTANTIATE_TEST_SUITE_P(Logger, LoaderWarningSite,
                         ::testing::Values(LoaderWarningCase{"AlreadyLoaded", true,
                                                             "You are trying to load already loaded config."},
                                           LoaderWarningCase{"DuplicateCategories", false,
                                                             "Output config 'TestConfig' contains duplicate"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The flags stand for info, warning and error in that order, so true, false, true gives Info and
// Error.
TEST(CategoryConfig, EvaluateSeverityFilterSetsOneBitPerFlag) {
    EXPECT_EQ(CategoryConfig::EvaluateSeverityFilter(true, false, true), Severity::Info | Severity::Error);
    EXPECT_EQ(CategoryConfig::EvaluateSeverityFilter(false, false, false), Severity::None);
    // An array may be shorter than the three flags: false, true sets only Warning, and the absent
    // third flag counts as off.
    const bool states[] = {false, true};
    EXPECT_EQ(CategoryConfig::EvaluateSeverityFilter(states), Severity::Warning);
}

}  // namespace
