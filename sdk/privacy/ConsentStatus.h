#pragma once

#include <string>

namespace Talvik::Privacy {

/// A user's decision on one consent type; stored as its int value.
enum class ConsentStatus : int { Unknown = 0, Granted = 1, Denied = 2 };

/// "Unknown", "Granted", "Denied"; the number for any other value.
std::string ToString(ConsentStatus status);

}  // namespace Talvik::Privacy
