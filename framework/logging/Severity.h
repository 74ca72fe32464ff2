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
/// 0, 1, 2 for Info, Warning, Error; -1 for None and for combined values.
constexpr int SingleBitIndex(Severity s) {
    switch (s) {
        case Severity::Info: return 0;
        case Severity::Warning: return 1;
        case Severity::Error: return 2;
        default: return -1;
    }
}
/// Whether the two sets share a bit.
constexpr bool Overlaps(Severity a, Severity b) { return (a & b) != Severity::None; }

}  // namespace Talvik::FilteredLogger
