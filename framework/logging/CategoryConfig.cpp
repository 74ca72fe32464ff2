/*
 * Combines separate on/off flags into one severity mask. The span overload takes them by position,
 * so {true, false, true} gives Info | Error.
 */
#include "framework/logging/CategoryConfig.h"

namespace Talvik::FilteredLogger {

Severity CategoryConfig::EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError) {
    Severity filter = Severity::None;
    if (logInfo) filter = filter | Severity::Info;
    if (logWarning) filter = filter | Severity::Warning;
    if (logError) filter = filter | Severity::Error;
    return filter;
}

Severity CategoryConfig::EvaluateSeverityFilter(std::span<const bool> severityStates) {
    // The bounds check runs first, so a short or empty span is not read past its end.
    auto at = [&](std::size_t i) { return i < severityStates.size() && severityStates[i]; };
    return EvaluateSeverityFilter(at(0), at(1), at(2));
}

}  // namespace Talvik::FilteredLogger
