#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/logging/CallSiteCache.h"
#include "framework/logging/ILoggerOutput.h"
#include "framework/logging/ILoggerOutputConfig.h"
#include "framework/logging/ILoggerOutputConfigLoader.h"
#include "framework/logging/MessageArgs.h"
#include "framework/logging/MessageBuilderRef.h"
#include "framework/logging/Severity.h"

namespace Talvik::FilteredLogger {

/// Hands each entry to every output configuration that accepts it, by severity filter and the most
/// specific category rule matching the caller. Logging may come from any thread and takes no lock,
/// also while another thread adds or removes configs; changes are serialised among themselves.
class Logger {
public:
    using Site = std::source_location;
    using ConfigPtr = std::shared_ptr<const ILoggerOutputConfig>;
    using Loaders = std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>;

    /// One registered config with its output (shared by all configs of the same kind).
    struct OutputConfiguration {
        ConfigPtr config;
        std::shared_ptr<ILoggerOutput> output;
        std::vector<CategoryConfig> sortedCategories;  ///< most specific first, no duplicates
    };

    static constexpr std::string_view logClassName = "Talvik.Log";
    static constexpr std::string_view loggerClassName = "Talvik.FilteredLogger.Logger";

    /// Registers the built-in engine-console output, then runs the loaders in order.
    explicit Logger(Loaders loaders = {});
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void Log(std::string_view message, Priority priority, Severity severity, const engine::Object* context = nullptr,
             const Site& site = Site::current());
    /// `build` runs once for each output that accepts the entry, and not at all when none does.
    void Log(MessageBuilderRef build, Priority priority, Severity severity, const engine::Object* context = nullptr,
             const Site& site = Site::current());
    void LogFormat(const MessageArgs& args, Priority priority, Severity severity,
                   const engine::Object* context = nullptr, const Site& site = Site::current());

    /// True when this entry is known to reach no output: a lookup and a compare, no allocation.
    /// False also when the caller's decision is not cached yet (`Log` then decides in full).
    bool IsSuppressed(Severity severity, Priority priority, const Site& site) const {
        int bit = SingleBitIndex(severity);
        const CallSite* cs = bit < 0 ? nullptr : sites_.Find(site.function_name());
        const SiteDecision* d = cs ? cs->decision.load(std::memory_order_acquire) : nullptr;
        return d && d->generation == generation_.load(std::memory_order_acquire) &&
               priority < d->anyOutput[static_cast<std::size_t>(bit)];
    }

    /// Against `DefaultOutputConfiguration`; yes while it is unset.
    bool CanDisplayLog(Priority priority, Severity severity, const Site& site = Site::current());
    /// Against the configuration made from `config`; yes when `config` is not registered.
    bool CanDisplayLog(const ILoggerOutputConfig& config, Priority priority, Severity severity,
                       const Site& site = Site::current());
    /// The same for an entry with categories of its own: rules are matched against `categories`,
    /// followed by the caller's derived ones, which are appended to it (while categories are
    /// generated and the configuration has rules) unless it holds them already, so that one
    /// vector serves several questions about the same entry.
    bool CanDisplayLog(Priority priority, Severity severity, std::vector<std::string>& categories,
                       const Site& site = Site::current());
    bool CanDisplayLog(const ILoggerOutputConfig& config, Priority priority, Severity severity,
                       std::vector<std::string>& categories, const Site& site = Site::current());

    void AddConfig(ConfigPtr config, const Site& site = Site::current());
    void RemoveConfig(const ILoggerOutputConfig& config, const Site& site = Site::current());

    bool AutogenerateCategories() const { return Current().autogenerateCategories; }
    void SetAutogenerateCategories(bool value);

    /// The list as it is now; it stays readable, unchanged, after later changes replace it.
    const std::vector<std::shared_ptr<const OutputConfiguration>>& OutputConfigurations() const {
        return Current().list;
    }
    const OutputConfiguration* DefaultOutputConfiguration() const { return Current().defaultConfiguration.get(); }
    const OutputConfiguration& BuiltInOutputConfiguration() const { return *builtIn_; }
    /// The categories derived for the function of `site` (empty when none could be derived).
    std::vector<std::string> CategoriesOf(const Site& site = Site::current());

private:
    struct Message;
    /// What entries are decided against. Never edited once published: a change publishes a copy.
    struct Snapshot {
        std::uint64_t generation = 0;
        std::vector<std::shared_ptr<const OutputConfiguration>> list;
        std::shared_ptr<const OutputConfiguration> defaultConfiguration;
        bool autogenerateCategories = false;
    };

    const Snapshot& Current() const { return *snapshot_.load(std::memory_order_acquire); }
    void Publish(Snapshot next);

    void Dispatch(const Message& message, Priority priority, Severity severity, const engine::Object* context,
                  const Site& site);
    void DispatchUncached(const Snapshot& snapshot, const Message& message, Priority priority, Severity severity,
                          const engine::Object* context, std::span<const std::string> categories);
    const SiteDecision* DecisionFor(const Snapshot& snapshot, const Site& site);
    static SiteDecision Decide(const Snapshot& snapshot, std::span<const std::string> categories);
    static std::uint64_t Threshold(const OutputConfiguration& oc, Severity severity,
                                   std::span<const std::string> categories);
    bool Passes(const Snapshot& snapshot, const OutputConfiguration& oc, Priority priority, Severity severity,
                const Site& site);
    bool PassesWith(const Snapshot& snapshot, const OutputConfiguration& oc, Priority priority, Severity severity,
                    std::vector<std::string>& categories, const Site& site);
    std::span<const std::string> CachedCategories(const Site& site, std::vector<std::string>& scratch);
    /// The categories that rules are matched against: none while they are not generated.
    std::span<const std::string> RuleCategories(const Snapshot& snapshot, const Site& site,
                                                std::vector<std::string>& scratch);

    std::optional<OutputConfiguration> ProcessConfig(ConfigPtr config, const Site& site);
    void WarnAboutDuplicates(const ILoggerOutputConfig& config, const std::vector<CategoryConfig>& sorted,
                             const Site& site);
    std::shared_ptr<ILoggerOutput> OutputFor(const OutputKind& kind) const;
    static const std::shared_ptr<const OutputConfiguration>* Find(const Snapshot& snapshot,
                                                                  const ILoggerOutputConfig& config);
    void UpdateDefault(Snapshot& next) const;

    void RunLoaders();
    void OnLoaderChanged(ConfigPtr newOutput, ConfigPtr oldOutput);

    std::shared_ptr<const OutputConfiguration> builtIn_;
    std::atomic<const Snapshot*> snapshot_{nullptr};
    std::atomic<std::uint64_t> generation_{0};  ///< of `snapshot_`; all that a suppressed entry reads
    // Every snapshot published, kept like replaced decisions so that a reader never sees freed
    // memory; changes are rare (start-up and loader notifications).
    std::vector<std::unique_ptr<const Snapshot>> snapshots_;
    // Recursive: an output may change the configuration while writing a warning logged by a change.
    std::recursive_mutex changing_;
    CallSiteCache sites_;
    Loaders loaders_;
    std::vector<int> loaderHandlerIds_;
};

}  // namespace Talvik::FilteredLogger
