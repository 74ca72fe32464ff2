/*
 * Turns a mask into text. Exact values are answered by the switch, a mask with a bit outside All
 * becomes a number, and other combinations are joined by calling the function again for each
 * single type.
 */
#include "sdk/privacy/ConsentType.h"

namespace Talvik::Privacy {

std::string ToString(ConsentType type) {
    switch (type) {
        case ConsentType::None: return "None";
        case ConsentType::PrivacyPolicy: return "PrivacyPolicy";
        case ConsentType::Analytics: return "Analytics";
        case ConsentType::Profiling: return "Profiling";
        case ConsentType::AdvertisingIdentifier: return "AdvertisingIdentifier";
        case ConsentType::Over16YearsOld: return "Over16YearsOld";
        case ConsentType::All: return "All";
    }
    // 32 | 1 comes out as "33", so the unnamed bit isn't lost from the text.
    if (HasAny(type, ~ConsentType::All)) return std::to_string(static_cast<int>(type));
    std::string text;
    for (ConsentType single : kSingleConsentTypes) {
        if (!HasAny(type, single)) continue;
        if (!text.empty()) text += ", ";
        text += ToString(single);
    }
    return text;
}

}  // namespace Talvik::Privacy
