#pragma once

#include <cstdint>
#include <string>

namespace outpost {

/// The two currencies; stored and compared as their int values.
enum class CurrencyTypes : std::int32_t { MONEY = 0, WORKER_UNITS = 1 };

inline bool IsCurrency(CurrencyTypes type) { return type == CurrencyTypes::MONEY || type == CurrencyTypes::WORKER_UNITS; }

/// The preference key of a balance: the member's name (only for the two currencies).
inline std::string CurrencyKey(CurrencyTypes type) { return type == CurrencyTypes::MONEY ? "MONEY" : "WORKER_UNITS"; }

}  // namespace outpost
