#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

/// What to send and how long to wait for it.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  ///< sent with Post
    /// Whole-exchange limit, measured on the engine's clock; 0 waits for ever.
    double timeoutSeconds = 30;
    bool followRedirects = true;
    /// An answer whose body would pass this many bytes fails as too large.
    std::uint64_t maxResponseBytes = 16u << 20;
    /// When set, the body goes to this file (written under a temporary name beside it and renamed
    /// only once complete) instead of to memory.
    std::filesystem::path downloadTo;
    /// Bytes received so far and the announced total, on the main thread; not every step is shown.
    std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)> onProgress;
};

}  // namespace platform
