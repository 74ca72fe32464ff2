#pragma once

#include <span>
#include <string>

#include "framework/logging/Severity.h"

namespace Talvik::FilteredLogger {

/// A rule for one dotted category: which severities pass and from which priority on.
struct CategoryConfig {
    std::string category;
    Severity logTypeFilter = Severity::All;
    Priority minimumPriority = DefaultPriority;
    bool readOnlyCategory = false;  ///< for configuration tools; the logger ignores it

    static Severity EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError);
    /// Reads up to three flags in the order Info, Warning, Error; missing flags count as false.
    static Severity EvaluateSeverityFilter(std::span<const bool> severityStates);
};

}  // namespace Talvik::FilteredLogger
