#pragma once

#include <string_view>

#include "framework/logging/ILoggerOutput.h"

namespace Talvik::FilteredLogger {

/// Writes each entry as one line to standard output; the context is ignored.
class ConsoleOutput : public ILoggerOutput {
public:
    static constexpr std::string_view KindName = "ConsoleOutput";

    using ILoggerOutput::Log;
    void Log(std::string_view message, Priority priority, Severity severity,
             const engine::Object* context) override;
};

}  // namespace Talvik::FilteredLogger
