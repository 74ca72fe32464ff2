#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The name a misspelt one was most likely meant to be, for the errors of documents.
class NameSuggestion {
public:
    /// ` (is "name" meant?)` for the candidate a letter or two away from `misspelt`, else empty.
    /// A qualified candidate ("ns::Type") also matches on its last part, for a name written
    /// without its namespace.
    static std::string For(std::string_view misspelt, const std::vector<std::string>& candidates);
    static std::size_t EditDistance(std::string_view a, std::string_view b);
};

}  // namespace engine
