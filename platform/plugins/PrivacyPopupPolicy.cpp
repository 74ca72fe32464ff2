/*
 * Converts between the textual policy setting and its kind and delay. "accept" is the same as a
 * delay of 0, so ToString writes it as "accept-after:0", which Parse also reads.
 */
#include "platform/plugins/PrivacyPopupPolicy.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

std::optional<PrivacyPopupPolicy> PrivacyPopupPolicy::Parse(std::string_view text) {
    if (text == "never") return PrivacyPopupPolicy{Kind::Never, 0};
    if (text == "accept") return PrivacyPopupPolicy{Kind::AcceptAfter, 0};
    constexpr std::string_view prefix = "accept-after:";
    if (!text.starts_with(prefix)) return std::nullopt;
    std::string_view number = text.substr(prefix.size());
    double seconds = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The number must use up all the text, so "5s" is refused. from_chars also reads "inf" and
    // "nan", which is why finiteness is checked separately.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return PrivacyPopupPolicy{Kind::AcceptAfter, seconds};
}

std::string PrivacyPopupPolicy::ToString() const {
    if (kind == Kind::Never) return "never";
    std::ostringstream out;
    out << "accept-after:" << seconds;
    return out.str();
}

}  // namespace platform
