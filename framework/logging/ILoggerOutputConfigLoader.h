#pragma once

#include <functional>
#include <memory>

#include "framework/logging/ILoggerOutputConfig.h"

namespace Talvik::FilteredLogger {

/// Supplies an output configuration at start-up and reports when it is replaced.
class ILoggerOutputConfigLoader {
public:
    using ConfigPtr = std::shared_ptr<const ILoggerOutputConfig>;
    /// `LoggerOutputConfigChangedFrom(newOutput, oldOutput)`; either may be null.
    using ChangedHandler = std::function<void(ConfigPtr newOutput, ConfigPtr oldOutput)>;

    virtual ~ILoggerOutputConfigLoader() = default;
    virtual int AddChangedHandler(ChangedHandler handler) = 0;
    virtual void RemoveChangedHandler(int handlerId) = 0;
    virtual bool AutogenerateCategories() const = 0;
    virtual ConfigPtr Load() = 0;
};

}  // namespace Talvik::FilteredLogger
