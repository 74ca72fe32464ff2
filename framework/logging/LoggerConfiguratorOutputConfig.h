/*
 * Holds a fixed set of output settings and answers the ILoggerOutputConfig queries from it. The
 * category rules are owned here, while the output kind is only pointed to.
 */
#pragma once

#include <string_view>
#include <vector>

#include "framework/logging/ILoggerOutputConfig.h"

namespace Talvik::FilteredLogger {

/// The output configuration the logger configurator builds from its node.
class LoggerConfiguratorOutputConfig : public ILoggerOutputConfig {
public:
    LoggerConfiguratorOutputConfig(std::vector<CategoryConfig> categories, Severity typeFilter, const OutputKind& kind,
                                   bool disableBuiltInOutput)
        : categories_(std::move(categories)), typeFilter_(typeFilter), kind_(&kind), disable_(disableBuiltInOutput) {}

    // The span views this object's own vector, so it must not be used after the config is
    // destroyed.
    std::span<const CategoryConfig> Categories() const override { return categories_; }
    Severity TypeFilter() const override { return typeFilter_; }
    const OutputKind& OutputProviderType() const override { return *kind_; }
    bool DisableBuiltInOutput() const override { return disable_; }
    std::string_view TypeName() const override { return "LoggerConfiguratorOutputConfig"; }

private:
    std::vector<CategoryConfig> categories_;
    Severity typeFilter_;
    // Not owned: the kind must outlive this config, as the static instances from OutputKind::Of
    // do.
    const OutputKind* kind_;
    bool disable_;
};

}  // namespace Talvik::FilteredLogger
