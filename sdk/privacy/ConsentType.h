#pragma once

#include <array>
#include <string>

namespace Talvik::Privacy {

/// Consent types as bit flags: a single type is one bit, a mask any combination.
enum class ConsentType : int {
    None = 0,
    PrivacyPolicy = 1,
    Analytics = 2,
    Profiling = 4,
    AdvertisingIdentifier = 8,
    Over16YearsOld = 16,
    All = 31,
};

constexpr ConsentType operator|(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ConsentType operator&(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr ConsentType operator~(ConsentType a) { return static_cast<ConsentType>(~static_cast<int>(a)); }
constexpr ConsentType& operator|=(ConsentType& a, ConsentType b) { return a = a | b; }

/// Whether `mask` shares a bit with `types`.
constexpr bool HasAny(ConsentType mask, ConsentType types) { return (mask & types) != ConsentType::None; }
/// Whether every bit of `types` is in `mask`.
constexpr bool HasAll(ConsentType mask, ConsentType types) { return (mask & types) == types; }

/// The single types, in ascending order.
inline constexpr std::array<ConsentType, 5> kSingleConsentTypes{
    ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling, ConsentType::AdvertisingIdentifier,
    ConsentType::Over16YearsOld};

constexpr bool IsSingle(ConsentType type) {
    for (ConsentType single : kSingleConsentTypes)
        if (single == type) return true;
    return false;
}

/// "PrivacyPolicy", "Analytics, Over16YearsOld", "All", "None"; the number for bits without a name.
std::string ToString(ConsentType type);

}  // namespace Talvik::Privacy
