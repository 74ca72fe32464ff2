#pragma once

#include <string_view>

#include "framework/logging/ILoggerOutput.h"

namespace Talvik::FilteredLogger {

/// Writes to the engine's log: errors, warnings and plain lines, linked to the context object.
class EngineOutput : public ILoggerOutput {
public:
    static constexpr std::string_view KindName = "EngineOutput";

    using ILoggerOutput::Log;
    void Log(std::string_view message, Priority priority, Severity severity,
             const engine::Object* context) override;
};

}  // namespace Talvik::FilteredLogger
