#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Reads a remote-configuration answer: one JSON object whose members are the keys, each value
/// taken as text (a JSON string as its content, anything else as its compact JSON text). A key
/// given twice makes the whole answer unusable.
class RemoteConfigAnswer {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;
    static constexpr std::size_t kMaxDepth = 32;

    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Result {
        std::optional<Entries> entries;  ///< in the answer's order; none when refused
        std::string error;               ///< why it was refused
    };

    static Result Parse(std::string_view text);
};

}  // namespace platform
