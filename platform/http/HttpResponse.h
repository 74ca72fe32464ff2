#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Why an exchange gave no complete answer; None when it did (whatever its status code).
enum class HttpError {
    None,
    InvalidRequest,   ///< the address or options were refused before anything was sent
    CouldNotConnect,
    ConnectionLost,   ///< reset or closed before a complete answer head arrived
    Truncated,        ///< the body ended before the length the answer announced
    TooLarge,         ///< the body passed the request's limit
    TimedOut,
    Cancelled,
    FileError,        ///< the download file could not be written or moved into place
};

std::string_view ToString(HttpError error);

/// The outcome of one request; `error` tells a missing answer from an answer of any status.
struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;  ///< what the transport said, for logs
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  ///< of the last answer, names as sent
    std::string body;  ///< empty for downloads

    /// A complete answer with a 2xx status.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    /// The first header of that name, ignoring case; empty when absent.
    std::string Header(std::string_view name) const;
};

}  // namespace platform
