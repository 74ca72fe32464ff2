#pragma once

#include <string_view>

#include "framework/logging/Severity.h"

namespace engine {
class Object;
}

namespace Talvik::FilteredLogger {

/// Where accepted entries go. Receives the message exactly as the caller made it.
class ILoggerOutput {
public:
    virtual ~ILoggerOutput() = default;
    virtual void Log(std::string_view message, Priority priority, Severity severity,
                     const engine::Object* context) = 0;
    virtual void Log(std::string_view message, Priority priority, Severity severity) {
        Log(message, priority, severity, nullptr);
    }
};

}  // namespace Talvik::FilteredLogger
