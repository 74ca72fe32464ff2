/*
 * Names transport errors for logs and looks up answer headers by name, scanning them in the order
 * they arrived.
 */
#include "platform/http/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string_view ToString(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::InvalidRequest: return "invalid request";
        case HttpError::CouldNotConnect: return "could not connect";
        case HttpError::ConnectionLost: return "connection lost";
        case HttpError::Truncated: return "truncated body";
        case HttpError::TooLarge: return "answer too large";
        case HttpError::TimedOut: return "timed out";
        case HttpError::Cancelled: return "cancelled";
        case HttpError::FileError: return "file error";
    }
    return "unknown";
}

std::string HttpResponse::Header(std::string_view name) const {
    auto same = [name](const std::string& candidate) {
        return std::ranges::equal(candidate, name, [](char a, char b) {
            // Header bytes may be negative as plain char, which tolower does not accept, so both
            // sides are cast first. "content-type" thus finds "Content-Type", while names of
            // different lengths never match.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (const auto& [key, value] : headers)
        if (same(key)) return value;
    return {};
}

}  // namespace platform
