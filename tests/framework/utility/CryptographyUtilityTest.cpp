/*
 * Checks MD5 hashing against known lower-case hex digests, through both the text and the byte-span
 * overload. A table drives the text form, and a second test hashes the same three bytes through
 * each overload so that the two cannot drift apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utility/CryptographyUtility.h"

namespace {

using Talvik::Utility::CryptographyUtility;

struct DigestCase {
    std::string text;
    const char* md5;
};

// Reference digests of RFC 1321 and the usual pangram; the UTF-8 case checks that text is hashed
// as its UTF-8 bytes.
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
};

TEST(CryptographyUtility, MD5OfTextIsTheStandardLowerCaseHexDigest) {
    // The trace names the input on a mismatch, which the two hex strings alone would not reveal.
    for (const auto& c : kDigests) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CryptographyUtility::MD5(c.text), c.md5);
    }
}

TEST(CryptographyUtility, MD5OfBytesMatchesTheTextFormAndHandlesZeroBytes) {
    // The explicit length 3 keeps the embedded zero byte. Built from the literal alone, the string
    // would end after "a".
    std::string withNul("a\0b", 3);
    std::vector<std::byte> bytes;
    for (char ch : withNul) bytes.push_back(static_cast<std::byte>(ch));
    std::string fromBytes = CryptographyUtility::MD5(std::span<const std::byte>(bytes));
    EXPECT_EQ(fromBytes, "70350f6027bce3713f6b76473084309b");
    EXPECT_EQ(CryptographyUtility::MD5(std::string_view(withNul)), fromBytes);
}

}  // namespace
