#pragma once

#include <string>
#include <utility>
#include <vector>

namespace publisher {

/// One request as the emulator received it, before any fault was applied.
struct LoggedRequest {
    std::string method;
    std::string path;
    std::string query;  ///< without the '?'
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

}  // namespace publisher
