/*
 * Computes MD5 digests through OpenSSL and writes them as hex text. The text overload only
 * reinterprets its characters as bytes, so both give the same result for the same content.
 */
#include "framework/utility/CryptographyUtility.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace Talvik::Utility {

std::string CryptographyUtility::MD5(std::string_view text) {
    return MD5(std::as_bytes(std::span(text.data(), text.size())));
}

std::string CryptographyUtility::MD5(std::span<const std::byte> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // The length check guarantees the 32 digits callers are promised.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0xAF becomes "af" and a small value such as 0x05 keeps its
        // leading zero.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace Talvik::Utility
