#pragma once

#include <atomic>
#include <memory>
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
/// specific category rule matching the caller. Configuration changes belong to one thread at a time
/// (start-up, loader notifications); logging itself may come from any thread.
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

    /// Against `DefaultOutputConfiguration`; yes while it is unset.
    bool CanDisplayLog(Priority priority, Severity severity, const Site& site = Site::current());
    /// Against the configuration made from `config`; yes when `config` is not registered.
    bool CanDisplayLog(const ILoggerOutputConfig& config, Priority priority, Severity severity,
                       const Site& site = Site::current());

    void AddConfig(ConfigPtr config, const Site& site = Site::current());
    void RemoveConfig(const ILoggerOutputConfig& config, const Site& site = Site::current());

    bool AutogenerateCategories() const { return autogenerateCategories_; }
    void SetAutogenerateCategories(bool value);

    const std::vector<std::shared_ptr<const OutputConfiguration>>& OutputConfigurations() const {
        return outputConfigurations_;
    }
    const OutputConfiguration* DefaultOutputConfiguration() const { return default_.get(); }
    const OutputConfiguration& BuiltInOutputConfiguration() const { return *builtIn_; }
    /// The categories derived for the function of `site` (empty when none could be derived).
    std::vector<std::string> CategoriesOf(const Site& site = Site::current());

private:
    struct Message;

    void Dispatch(const Message& message, Priority priority, Severity severity, const engine::Object* context,
                  const Site& site);
    void DispatchUncached(const Message& message, Priority priority, Severity severity,
                          const engine::Object* context, std::span<const std::string> categories);
    const SiteDecision* DecisionFor(const Site& site);
    SiteDecision Decide(std::span<const std::string> categories) const;
    std::uint64_t Threshold(const OutputConfiguration& oc, Severity severity,
                            std::span<const std::string> categories) const;
    std::span<const std::string> CachedCategories(const Site& site, std::vector<std::string>& scratch);

    std::optional<OutputConfiguration> ProcessConfig(ConfigPtr config, const Site& site);
    void WarnAboutDuplicates(const ILoggerOutputConfig& config, const std::vector<CategoryConfig>& sorted,
                             const Site& site);
    std::shared_ptr<ILoggerOutput> OutputFor(const OutputKind& kind) const;
    const std::shared_ptr<const OutputConfiguration>* Find(const ILoggerOutputConfig& config) const;
    void UpdateDefault();
    void ConfigurationChanged();

    void RunLoaders();
    void OnLoaderChanged(ConfigPtr newOutput, ConfigPtr oldOutput);

    std::vector<std::shared_ptr<const OutputConfiguration>> outputConfigurations_;
    std::shared_ptr<const OutputConfiguration> builtIn_;
    std::shared_ptr<const OutputConfiguration> default_;
    bool autogenerateCategories_ = false;
    std::atomic<std::uint64_t> generation_{1};
    CallSiteCache sites_;
    Loaders loaders_;
    std::vector<int> loaderHandlerIds_;
};

}  // namespace Talvik::FilteredLogger
