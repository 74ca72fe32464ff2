#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/logging/ILoggerOutputConfigLoader.h"
#include "framework/logging/LoggerConfiguratorConfigNode.h"

namespace Talvik::FilteredLogger {

/// The program's loader kind: builds an output configuration from the "logger" node of the
/// framework configuration (release settings) and reports a replacement when the node is reloaded,
/// also when the node was absent or unreadable at start-up.
class LoggerConfigurator : public ILoggerOutputConfigLoader {
public:
    LoggerConfigurator() = default;
    ~LoggerConfigurator() override;

    int AddChangedHandler(ChangedHandler handler) override;
    void RemoveChangedHandler(int handlerId) override;
    bool AutogenerateCategories() const override { return autogenerate_; }
    ConfigPtr Load() override;

    /// The output kind named in a filter; the engine console for an unknown name.
    static const OutputKind& KindNamed(std::string_view name);
    /// Predefined, custom and grouped categories, in that order.
    static std::vector<CategoryConfig> CategoriesOf(const LoggerConfiguratorConfigNode& node);

private:
    ConfigPtr Build(const LoggerConfiguratorConfigNode& node);
    void OnNodeUpdated();

    LoggerConfiguratorConfigNode* node_ = nullptr;
    bool nodeRead_ = false;  ///< false while the node holds only defaults, standing in for a missing one
    int nodeHandler_ = 0;
    ConfigPtr current_;
    bool autogenerate_ = false;
    std::vector<std::pair<int, ChangedHandler>> handlers_;
    int nextHandler_ = 1;
};

}  // namespace Talvik::FilteredLogger
