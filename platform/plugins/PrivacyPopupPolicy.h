#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// How a run without a window answers the privacy popup: accept it after some seconds of real
/// time ("accept", "accept-after:N"), or leave it up ("never").
struct PrivacyPopupPolicy {
    enum class Kind { AcceptAfter, Never };
    Kind kind = Kind::AcceptAfter;
    double seconds = 0;

    /// Null for text that names no policy (an unknown word, a negative or non-numeric N).
    static std::optional<PrivacyPopupPolicy> Parse(std::string_view text);
    std::string ToString() const;
};

}  // namespace platform
