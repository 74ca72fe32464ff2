#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/logging/LogArg.h"

namespace Talvik::FilteredLogger {

/// A format and its arguments, formatted only when an output accepts the entry.
/// Holds views: valid only during the log call that made it.
struct MessageArgs {
    static constexpr std::uint16_t UseParameters = 0x7FFF;

    std::string_view format;
    LogArg arg1;
    LogArg arg2;
    LogArg arg3;
    std::uint16_t argsCount = 0;
    std::span<const LogArg> parameters;

    static MessageArgs With(std::string_view format, std::span<const LogArg> args);

    /// The format unchanged without arguments, else composite formatting ("{0}", "{1,5}", "{0:00}").
    std::string GetMessage() const;
};

}  // namespace Talvik::FilteredLogger
