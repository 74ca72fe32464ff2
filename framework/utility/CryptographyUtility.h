#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Talvik::Utility {

/// Hex digests used to name cached files and check downloads.
class CryptographyUtility {
public:
    /// MD5 of the UTF-8 bytes of `text`, as 32 lower-case hex digits.
    static std::string MD5(std::string_view text);
    /// MD5 of raw bytes, as 32 lower-case hex digits. Throws std::runtime_error if the digest is
    /// unavailable (a crypto library built without MD5).
    static std::string MD5(std::span<const std::byte> bytes);
};

}  // namespace Talvik::Utility
