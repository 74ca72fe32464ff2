/*
 * Prints a message and a newline to stdout, by length because a string_view need not end in a
 * null.
 */
#include "framework/logging/ConsoleOutput.h"

#include <cstdio>

namespace Talvik::FilteredLogger {

void ConsoleOutput::Log(std::string_view message, Priority, Severity severity, const engine::Object*) {
    // None and combined flags print nothing.
    if (severity != Severity::Info && severity != Severity::Warning && severity != Severity::Error) return;
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace Talvik::FilteredLogger
