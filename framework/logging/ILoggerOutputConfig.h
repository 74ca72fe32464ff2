#pragma once

#include <span>
#include <string_view>

#include "framework/logging/CategoryConfig.h"
#include "framework/logging/OutputKind.h"
#include "framework/logging/Severity.h"

namespace Talvik::FilteredLogger {

/// One output with its severity filter and category rules. Registered by identity.
class ILoggerOutputConfig {
public:
    virtual ~ILoggerOutputConfig() = default;
    virtual std::span<const CategoryConfig> Categories() const = 0;
    virtual Severity TypeFilter() const = 0;
    virtual const OutputKind& OutputProviderType() const = 0;
    virtual bool DisableBuiltInOutput() const = 0;
    /// The config's type name, used in the logger's warnings.
    virtual std::string_view TypeName() const = 0;
};

}  // namespace Talvik::FilteredLogger
