#pragma once

#include <cstdint>

namespace Talvik::FilteredLogger {

/// Severity of an entry (exactly one bit) or a filter over severities (any bits).
enum class Severity : int { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

/// Importance of an entry; a rule lets through entries at or above its minimum.
using Priority = std::uint32_t;
inline constexpr Priority DefaultPriority = 0;

constexpr Severity operator|(Severity a, Severity b) {
    return static_cast<Severity>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Severity operator&(Severity a, Severity b) {
    return static_cast<Severity>(static_cast<int>(a) & static_cast<int>(b));
}
/// Whether the two sets share a bit.
constexpr bool Overlaps(Severity a, Severity b) { return (a & b) != Severity::None; }

}  // namespace Talvik::FilteredLogger
