#pragma once

#include <string>
#include <vector>

#include "framework/core/ConfigNode.h"
#include "framework/logging/CategoryConfig.h"
#include "framework/logging/Severity.h"

namespace Talvik::FilteredLogger {

/// The logger's settings (key "logger"): a filter per build kind and the category rules.
class LoggerConfiguratorConfigNode : public ConfigNode {
public:
    static constexpr const char* DefaultKey = "logger";
    static constexpr const char* DefaultAssetName = "Logger Config Node";

    struct Filter {
        std::string outputTypeName = "EngineOutput";
        Severity typeFilter = Severity::All;
        bool autogenerateCategories = true;
    };
    /// Categories edited together; the locks are for configuration tools.
    struct CategoryGroup {
        std::string name;
        std::vector<CategoryConfig> categories;
        bool lockName = false;
        bool lockCategories = false;
    };

    LoggerConfiguratorConfigNode() : ConfigNode(DefaultKey) {}
    void Read(const nlohmann::json& values) override;
    bool WantsExternalUpdates() const override { return true; }

    Filter releaseFilter;
    Filter developmentFilter;
    Filter editorFilter;
    /// The configurator's output replaces the built-in engine-console output while it is loaded.
    bool disableBuiltInOutput = true;
    std::vector<CategoryConfig> predefinedCategories;
    std::vector<CategoryConfig> customCategories;
    std::vector<CategoryGroup> groupedCategories;
};

}  // namespace Talvik::FilteredLogger
