/*
 * Routes log entries to the registered outputs and lets the set of outputs change while other
 * threads log. A call loads the current snapshot once, takes the decision cached for the calling
 * function and compares the entry's priority with one threshold per output; deferred text is
 * produced only for an output that accepts. A change copies the current snapshot under
 * `changing_`, edits the copy and publishes it with the next generation number. Cached decisions
 * carry the generation they were made for, so a change makes them stale and they are recomputed at
 * their next use.
 */
#include "framework/logging/Logger.h"

#include <algorithm>

#include "framework/logging/CallerCategories.h"
#include "framework/logging/DefaultOutputConfig.h"
#include "framework/logging/LoggerOutputInitializer.h"

namespace Talvik::FilteredLogger {

// Carries the text in one of three forms, tried in the order builder, arguments, plain text. The
// pointers and the view refer to the caller's objects, so a message must not outlive the `Log`
// call that made it.
struct Logger::Message {
    std::string_view text;
    const MessageBuilderRef* build = nullptr;
    const MessageArgs* args = nullptr;

    void WriteTo(ILoggerOutput& output, Priority priority, Severity severity, const engine::Object* context) const {
        if (build) return Write(output, (*build)(), priority, severity, context);
        if (args) return Write(output, args->GetMessage(), priority, severity, context);
        Write(output, text, priority, severity, context);
    }
    static void Write(ILoggerOutput& output, std::string_view text, Priority priority, Severity severity,
                      const engine::Object* context) {
        if (context) output.Log(text, priority, severity, context);
        else output.Log(text, priority, severity);
    }
};

namespace {

// Measures how specific a category is: "A.B.C" gives 3, "A" gives 1, and an empty name also gives
// 1.
std::size_t PartCount(const std::string& category) {
    return static_cast<std::size_t>(std::count(category.begin(), category.end(), '.')) + 1;
}

}  // namespace

Logger::Logger(Loaders loaders) : loaders_(std::move(loaders)) {
    auto builtInConfig = std::make_shared<DefaultOutputConfig>();
    builtIn_ = std::make_shared<const OutputConfiguration>(
        OutputConfiguration{builtInConfig, std::shared_ptr<ILoggerOutput>(builtInConfig->OutputProviderType().create()), {}});
    // `Current()` dereferences `snapshot_`, so a first snapshot has to be published before the
    // loaders run. It leaves `defaultConfiguration` null, which lasts until a config is added or
    // removed.
    Snapshot first;
    first.list.push_back(builtIn_);
    Publish(std::move(first));
    RunLoaders();
}

// The handlers capture `this`, so they are taken out before any member is destroyed. Ids and
// loaders pair up by index because `RunLoaders` stores one id per loader, in loader order.
Logger::~Logger() {
    for (std::size_t i = 0; i < loaderHandlerIds_.size(); ++i) loaders_[i]->RemoveChangedHandler(loaderHandlerIds_[i]);
}

// ---- loaders ----

void Logger::RunLoaders() {
    // With no loaders, categories are generated. Otherwise, at start-up, they are generated only
    // if a loader that returned a config asks for it.
    if (loaders_.empty()) return SetAutogenerateCategories(true);
    bool autogenerate = false;
    for (auto& loader : loaders_) {
        loaderHandlerIds_.push_back(loader->AddChangedHandler(
            [this](ConfigPtr newOutput, ConfigPtr oldOutput) { OnLoaderChanged(newOutput, oldOutput); }));
        if (ConfigPtr config = loader->Load()) {
            LoggerOutputInitializer::AddLoaderConfig(*this, config);
            autogenerate = autogenerate || loader->AutogenerateCategories();
        }
    }
    SetAutogenerateCategories(autogenerate);
}

// The lock spans the whole replacement, so another thread's change cannot slip between its steps.
// The nested call to `SetAutogenerateCategories` locks again, which the recursive mutex allows.
// Logging threads do not wait for the lock and may use a snapshot published between two steps. A
// null old config means a pure addition, a null new one a pure removal.
void Logger::OnLoaderChanged(ConfigPtr newOutput, ConfigPtr oldOutput) {
    std::lock_guard lock(changing_);
    if (oldOutput) LoggerOutputInitializer::RemoveLoaderConfig(*this, *oldOutput);
    if (newOutput) LoggerOutputInitializer::AddLoaderConfig(*this, newOutput);
    bool autogenerate = false;
    for (auto& loader : loaders_) autogenerate = autogenerate || loader->AutogenerateCategories();
    SetAutogenerateCategories(autogenerate);
}

// ---- registration ----

void Logger::Publish(Snapshot next) {
    // A relaxed load is enough because publishers run one at a time, either in the constructor or
    // holding `changing_`.
    const Snapshot* previous = snapshot_.load(std::memory_order_relaxed);
    next.generation = previous ? previous->generation + 1 : 1;
    snapshots_.push_back(std::make_unique<const Snapshot>(std::move(next)));
    // The pointer is stored before the number that `IsSuppressed` reads. A decision already made
    // for the new snapshot fails that comparison until the number catches up, and the entry then
    // takes the full path instead of being dropped early.
    snapshot_.store(snapshots_.back().get(), std::memory_order_release);
    generation_.store(snapshots_.back()->generation, std::memory_order_release);
}

// A null or already registered config publishes nothing, so cached decisions stay valid.
void Logger::AddConfig(ConfigPtr config, const Site& site) {
    if (!config) return;
    std::lock_guard lock(changing_);
    std::optional<OutputConfiguration> made = ProcessConfig(config, site);
    if (!made) return;
    Snapshot next = Current();  // taken after the warnings, which an output may have answered with a change
    // Erasing does nothing when the built-in entry is already gone, so several configs may disable
    // it.
    if (config->DisableBuiltInOutput()) std::erase(next.list, builtIn_);
    next.list.push_back(std::make_shared<const OutputConfiguration>(std::move(*made)));
    UpdateDefault(next);
    Publish(std::move(next));
}

void Logger::RemoveConfig(const ILoggerOutputConfig& config, const Site&) {
    std::lock_guard lock(changing_);
    Snapshot next = Current();
    const auto* found = Find(next, config);
    if (!found) return;
    // `found` points into `next.list`, whose elements the erase shifts, so the entry is copied
    // first. The copy also keeps the removed config alive for the checks below.
    std::shared_ptr<const OutputConfiguration> removed = *found;
    std::erase(next.list, removed);
    bool anyDisables = std::any_of(next.list.begin(), next.list.end(),
                                   [](const auto& oc) { return oc->config->DisableBuiltInOutput(); });
    bool builtInListed = std::find(next.list.begin(), next.list.end(), builtIn_) != next.list.end();
    // The built-in output returns only when the last config that disables it goes. If A and B both
    // disable it, removing A changes nothing for it, and removing B puts it back at the end of the
    // list.
    if (removed->config->DisableBuiltInOutput() && !anyDisables && !builtInListed) next.list.push_back(builtIn_);
    UpdateDefault(next);
    Publish(std::move(next));
}

void Logger::SetAutogenerateCategories(bool value) {
    std::lock_guard lock(changing_);
    // Publishing an equal value would raise the generation and force cached decisions to be
    // recomputed for nothing.
    if (Current().autogenerateCategories == value) return;
    Snapshot next = Current();
    next.autogenerateCategories = value;
    Publish(std::move(next));
}

// The first config in list order that disables the built-in output becomes the default. Without
// one it is the built-in configuration, even if that has itself been removed from the list.
void Logger::UpdateDefault(Snapshot& next) const {
    auto disabling = std::find_if(next.list.begin(), next.list.end(),
                                  [](const auto& oc) { return oc->config->DisableBuiltInOutput(); });
    next.defaultConfiguration = disabling != next.list.end() ? *disabling : builtIn_;
}

// Configs are matched by address, not by content. The result points into the list of `snapshot`
// and holds only while that list is not modified.
const std::shared_ptr<const Logger::OutputConfiguration>* Logger::Find(const Snapshot& snapshot,
                                                                       const ILoggerOutputConfig& config) {
    for (const auto& oc : snapshot.list)
        if (oc->config.get() == &config) return &oc;
    return nullptr;
}

// Kinds are compared by address, and a listed config of the same kind shares its output.
// `AddConfig` gets here before it erases the built-in entry, so a config that replaces the
// built-in one with the same kind takes over its output.
std::shared_ptr<ILoggerOutput> Logger::OutputFor(const OutputKind& kind) const {
    for (const auto& oc : Current().list)
        if (&oc->config->OutputProviderType() == &kind && oc->output) return oc->output;
    return std::shared_ptr<ILoggerOutput>(kind.create());
}

std::optional<Logger::OutputConfiguration> Logger::ProcessConfig(ConfigPtr config, const Site& site) {
    if (Find(Current(), *config)) {
        Log("You are trying to load already loaded config.", DefaultPriority, Severity::Warning, nullptr, site);
        return std::nullopt;
    }
    std::span<const CategoryConfig> categories = config->Categories();
    std::vector<CategoryConfig> sorted(categories.begin(), categories.end());
    // `Threshold` stops at the first matching rule, so the most specific ones must come first:
    // "App", "App.Net.Http", "App.Net" becomes "App.Net.Http", "App.Net", "App". The sort is
    // stable so that, among duplicates, the one listed first in the config is the one kept.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CategoryConfig& a, const CategoryConfig& b) { return PartCount(a.category) > PartCount(b.category); });
    // This has to precede the loop below, which moves rules out of `sorted`.
    WarnAboutDuplicates(*config, sorted, site);
    std::vector<CategoryConfig> unique;
    for (auto& rule : sorted) {
        auto same = [&](const CategoryConfig& kept) { return kept.category == rule.category; };
        if (std::none_of(unique.begin(), unique.end(), same)) unique.push_back(std::move(rule));
    }
    return OutputConfiguration{config, OutputFor(config->OutputProviderType()), std::move(unique)};
}

void Logger::WarnAboutDuplicates(const ILoggerOutputConfig& config, const std::vector<CategoryConfig>& sorted,
                                 const Site& site) {
    std::vector<std::string_view> duplicated;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        std::string_view name = sorted[i].category;
        bool repeats = std::any_of(sorted.begin() + static_cast<std::ptrdiff_t>(i) + 1, sorted.end(),
                                   [&](const CategoryConfig& c) { return c.category == name; });
        // A name occurring three times repeats at its first and second position; this check keeps
        // it from being reported twice.
        bool listed = std::find(duplicated.begin(), duplicated.end(), name) != duplicated.end();
        if (repeats && !listed) duplicated.push_back(name);
    }
    if (duplicated.empty()) return;
    std::string text = "Output config '" + std::string(config.TypeName()) + "' contains duplicate categories:\n";
    for (std::string_view name : duplicated) text.append(name).append("\n");
    text += "First found category will be used and duplicates will be removed. "
            "Remove duplicates from config to get rid of this warning.";
    Log(text, DefaultPriority, Severity::Warning, nullptr, site);
}

// ---- filtering ----

std::uint64_t Logger::Threshold(const OutputConfiguration& oc, Severity severity,
                                std::span<const std::string> categories) {
    // The config's own filter comes before any category rule, so a rule cannot readmit a severity
    // that it excludes.
    if (!Overlaps(severity, oc.config->TypeFilter())) return SiteDecision::Never;
    if (oc.sortedCategories.empty() || categories.empty()) return 0;
    // The order of the rules decides, not that of the categories, and the first match is final
    // even when it rejects. With rules "App.Net" at minimum 5 and "App" at 1, a caller in both
    // gets 5, so priority 3 is refused although "App" alone would accept it. A caller matching no
    // rule gets 0.
    for (const CategoryConfig& rule : oc.sortedCategories) {
        if (std::find(categories.begin(), categories.end(), rule.category) == categories.end()) continue;
        return Overlaps(severity, rule.logTypeFilter) ? rule.minimumPriority : SiteDecision::Never;
    }
    return 0;
}

SiteDecision Logger::Decide(const Snapshot& snapshot, std::span<const std::string> categories) {
    // With no categories, only the type filters of the configs count.
    if (!snapshot.autogenerateCategories) categories = {};
    SiteDecision d;
    d.generation = snapshot.generation;
    // Rows follow the order of the list, because `Dispatch` and `Passes` use a list position as
    // the row index.
    for (const auto& oc : snapshot.list) {
        auto& row = d.perOutput.emplace_back();
        for (int bit = 0; bit < 3; ++bit) {
            row[bit] = Threshold(*oc, static_cast<Severity>(1 << bit), categories);
            // The lowest threshold lets one compare reject an entry for all outputs: with 5 and 2
            // it is 2, and priority 1 needs no look at the rows.
            d.anyOutput[bit] = std::min(d.anyOutput[bit], row[bit]);
        }
    }
    return d;
}

// Returns null when the cache yields no entry for the function; callers then evaluate the rules
// directly. The key is the function name alone, so all log calls in one function share a decision.
// The caller's snapshot is passed in, rather than loaded again, so that the rows match the list it
// is going to walk.
const SiteDecision* Logger::DecisionFor(const Snapshot& snapshot, const Site& site) {
    CallSite* cs = sites_.Find(site.function_name());
    if (!cs) cs = sites_.FindOrAdd(site.function_name());
    if (!cs) return nullptr;
    const SiteDecision* d = cs->decision.load(std::memory_order_acquire);
    if (d && d->generation == snapshot.generation) return d;
    return &sites_.Publish(*cs, Decide(snapshot, cs->categories));
}

// The span views either the cache entry or `scratch`, so `scratch` must live as long as the span
// is used.
std::span<const std::string> Logger::CachedCategories(const Site& site, std::vector<std::string>& scratch) {
    CallSite* cs = sites_.Find(site.function_name());
    if (!cs) cs = sites_.FindOrAdd(site.function_name());
    if (cs) return cs->categories;
    scratch = CallerCategories::FromFunctionName(site.function_name());
    return scratch;
}

std::span<const std::string> Logger::RuleCategories(const Snapshot& snapshot, const Site& site,
                                                    std::vector<std::string>& scratch) {
    if (!snapshot.autogenerateCategories) return {};
    return CachedCategories(site, scratch);
}

// Answers even while categories are not generated, and copies because the span may view the local
// vector.
std::vector<std::string> Logger::CategoriesOf(const Site& site) {
    std::vector<std::string> scratch;
    std::span<const std::string> categories = CachedCategories(site, scratch);
    return {categories.begin(), categories.end()};
}

bool Logger::CanDisplayLog(Priority priority, Severity severity, const Site& site) {
    const Snapshot& snapshot = Current();
    if (!snapshot.defaultConfiguration) return true;
    return Passes(snapshot, *snapshot.defaultConfiguration, priority, severity, site);
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& config, Priority priority, Severity severity,
                           const Site& site) {
    const Snapshot& snapshot = Current();
    const auto* found = Find(snapshot, config);
    if (!found) return true;
    return Passes(snapshot, **found, priority, severity, site);
}

bool Logger::CanDisplayLog(Priority priority, Severity severity, std::vector<std::string>& categories,
                           const Site& site) {
    const Snapshot& snapshot = Current();
    if (!snapshot.defaultConfiguration) return true;
    return PassesWith(snapshot, *snapshot.defaultConfiguration, priority, severity, categories, site);
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& config, Priority priority, Severity severity,
                           std::vector<std::string>& categories, const Site& site) {
    const Snapshot& snapshot = Current();
    const auto* found = Find(snapshot, config);
    if (!found) return true;
    return PassesWith(snapshot, **found, priority, severity, categories, site);
}

// Without categories of its own the entry is the caller's ordinary one, answered like it.
bool Logger::PassesWith(const Snapshot& snapshot, const OutputConfiguration& oc, Priority priority,
                        Severity severity, std::vector<std::string>& categories, const Site& site) {
    // Has to be read before the loop below appends derived categories, which would make an empty
    // vector look supplied.
    const bool supplied = !categories.empty();
    if (snapshot.autogenerateCategories && !oc.sortedCategories.empty()) {
        std::vector<std::string> scratch;
        for (const std::string& derived : CachedCategories(site, scratch))
            if (std::find(categories.begin(), categories.end(), derived) == categories.end())
                categories.push_back(derived);
    }
    if (!supplied) return Passes(snapshot, oc, priority, severity, site);
    // Supplied categories are matched against the rules even while generation is off, and the
    // result is not cached because they belong to the entry, not to the function.
    return priority >= Threshold(oc, severity, categories);
}

// Answered from the caller's decision, the one `Log` uses, so that the two agree; a filter of
// several severities passes when one of them would.
bool Logger::Passes(const Snapshot& snapshot, const OutputConfiguration& oc, Priority priority, Severity severity,
                    const Site& site) {
    auto listed = std::find_if(snapshot.list.begin(), snapshot.list.end(),
                               [&](const auto& candidate) { return candidate.get() == &oc; });
    // The default may be a built-in configuration that is no longer listed. It has no row in the
    // decision, so its threshold is computed directly.
    const SiteDecision* d = listed == snapshot.list.end() ? nullptr : DecisionFor(snapshot, site);
    if (!d) {
        std::vector<std::string> scratch;
        return priority >= Threshold(oc, severity, RuleCategories(snapshot, site, scratch));
    }
    const auto& row = d->perOutput[static_cast<std::size_t>(listed - snapshot.list.begin())];
    // Takes the lowest threshold among the severities asked for: with 5 for one and 2 for another,
    // priority 3 passes.
    std::uint64_t threshold = SiteDecision::Never;
    for (int bit = 0; bit < 3; ++bit)
        if (Overlaps(severity, static_cast<Severity>(1 << bit)))
            threshold = std::min(threshold, row[static_cast<std::size_t>(bit)]);
    return priority >= threshold;
}

// ---- writing ----

// An entry goes to the outputs of the list it was decided on, also when an output or another
// thread changes the configuration meanwhile.
void Logger::Dispatch(const Message& message, Priority priority, Severity severity, const engine::Object* context,
                      const Site& site) {
    const Snapshot& snapshot = Current();
    // A negative index means the severity does not map to a single column of the decision, so the
    // entry is matched as a mask without the cache.
    int bit = SingleBitIndex(severity);
    const SiteDecision* d = bit < 0 ? nullptr : DecisionFor(snapshot, site);
    if (!d) {
        std::vector<std::string> scratch;
        return DispatchUncached(snapshot, message, priority, severity, context,
                                RuleCategories(snapshot, site, scratch));
    }
    auto b = static_cast<std::size_t>(bit);
    if (priority < d->anyOutput[b]) return;
    // Row `i` belongs to `snapshot.list[i]` because the decision has the generation of this very
    // snapshot.
    for (std::size_t i = 0; i < d->perOutput.size(); ++i)
        if (priority >= d->perOutput[i][b]) message.WriteTo(*snapshot.list[i]->output, priority, severity, context);
}

void Logger::DispatchUncached(const Snapshot& snapshot, const Message& message, Priority priority,
                              Severity severity, const engine::Object* context,
                              std::span<const std::string> categories) {
    for (const auto& oc : snapshot.list)
        if (priority >= Threshold(*oc, severity, categories))
            message.WriteTo(*oc->output, priority, severity, context);
}

void Logger::Log(std::string_view message, Priority priority, Severity severity, const engine::Object* context,
                 const Site& site) {
    Dispatch(Message{message}, priority, severity, context, site);
}

void Logger::Log(MessageBuilderRef build, Priority priority, Severity severity, const engine::Object* context,
                 const Site& site) {
    // Passing the address of a parameter is fine here, since `Dispatch` has finished with it on
    // return.
    Dispatch(Message{{}, &build, nullptr}, priority, severity, context, site);
}

void Logger::LogFormat(const MessageArgs& args, Priority priority, Severity severity, const engine::Object* context,
                       const Site& site) {
    Dispatch(Message{{}, nullptr, &args}, priority, severity, context, site);
}

}  // namespace Talvik::FilteredLogger
