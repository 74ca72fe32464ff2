/*
 * Changes the case of UTF-8 text by locale and tells whether text holds right-to-left characters.
 * Casing converts the text to an ICU UTF-16 string, works there and converts back, with malformed
 * bytes becoming U+FFFD instead of raising an error. Detection decodes the input strictly, one
 * code point at a time, and throws on malformed input. The functions keep no state between calls,
 * but an empty culture reads ICU's process-wide default locale.
 */
#include "framework/utility/TextUtility.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <stdexcept>

namespace Talvik::Utility {
namespace {

// Tries the culture as a BCP 47 tag first and falls back to ICU's own locale names when that
// fails. The copy into a std::string supplies the terminating null that createFromName needs and a
// string_view may lack.
icu::Locale CultureLocale(std::string_view culture) {
    if (culture.empty()) return icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(icu::StringPiece(culture.data(), culture.size()), status);
    if (U_SUCCESS(status) && !locale.isBogus()) return locale;
    return icu::Locale::createFromName(std::string(culture).c_str());  // "tr_TR" form
}

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool IsWhiteSpaceAt(const icu::UnicodeString& text, int32_t index) { return u_isUWhiteSpace(text.char32At(index)); }

icu::UnicodeString Trim(const icu::UnicodeString& text) {
    // Both ends move by whole code points, so a surrogate pair is never split. For all-whitespace
    // text start reaches end and the result is empty.
    int32_t start = 0, end = text.length();
    while (start < end && IsWhiteSpaceAt(text, start)) start = text.moveIndex32(start, 1);
    while (end > start && IsWhiteSpaceAt(text, text.moveIndex32(end, -1))) end = text.moveIndex32(end, -1);
    return icu::UnicodeString(text, start, end - start);
}

// Leading whitespace stays; the first other code point is upper-cased, the rest lower-cased.
icu::UnicodeString SentenceCasePiece(const icu::UnicodeString& piece, const icu::Locale& locale) {
    int32_t first = 0;
    while (first < piece.length() && IsWhiteSpaceAt(piece, first)) first = piece.moveIndex32(first, 1);
    if (first == piece.length()) return piece;
    int32_t rest = piece.moveIndex32(first, 1);
    // The head is one code point, which may be two UTF-16 units. Its upper-case form can be longer
    // than the original ("ß" becomes "SS"), so the result is assembled from parts rather than
    // edited in place.
    icu::UnicodeString head(piece, first, rest - first), tail(piece, rest);
    return icu::UnicodeString(piece, 0, first).append(head.toUpper(locale)).append(tail.toLower(locale));
}

std::string SentenceCase(std::string_view item, char32_t delimiter, const icu::Locale& locale) {
    if (item.empty()) return std::string(item);
    icu::UnicodeString trimmed = Trim(FromUtf8(item));
    if (trimmed.isEmpty()) return {};
    const auto delimiterText = icu::UnicodeString(static_cast<UChar32>(delimiter));
    const bool endsWithDelimiter = trimmed.endsWith(delimiterText);
    // A closing delimiter is kept out of the loop and appended afterwards. For "hello. WORLD." end
    // is 12: the pieces "hello" and " WORLD" become "Hello" and " World", and the result is
    // "Hello. World.".
    const int32_t end = endsWithDelimiter ? trimmed.length() - delimiterText.length() : trimmed.length();

    icu::UnicodeString result;
    for (int32_t start = 0;;) {
        int32_t found = trimmed.indexOf(delimiterText, start);
        // A match at or beyond end is the closing delimiter or absent, so the current piece is the
        // last one.
        int32_t stop = found < 0 || found >= end ? end : found;
        result.append(SentenceCasePiece(icu::UnicodeString(trimmed, start, stop - start), locale));
        if (stop == end) break;
        result.append(delimiterText);
        start = stop + delimiterText.length();
    }
    if (endsWithDelimiter) result.append(delimiterText);
    return ToUtf8(result);
}

// Right-to-left classes are looked for only in the span that holds the right-to-left scripts
// of the basic and the first supplementary planes; everything else reads left to right.
bool IsRightToLeft(UChar32 c) {
    if (c < 0x05BE || c > 0x10B7F) return false;
    // Only the strong classes count: Hebrew alef (U+05D0) and Arabic alef (U+0627) match, while
    // Arabic-Indic digits have a class of their own and do not.
    UCharDirection direction = u_charDirection(c);
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

UChar32 CodePointAt(std::u16string_view text, std::size_t position) {
    if (position >= text.size()) throw std::out_of_range("positionInText is past the end of the text");
    char16_t unit = text[position];
    if (U16_IS_LEAD(unit)) {
        // The bounds test must come first, since a high surrogate may be the last unit. The pair
        // D83D DE00 yields U+1F600.
        if (position + 1 < text.size() && U16_IS_TRAIL(text[position + 1]))
            return U16_GET_SUPPLEMENTARY(unit, text[position + 1]);
        throw std::invalid_argument("Found a high surrogate without a following low surrogate at index " +
                                    std::to_string(position));
    }
    if (U16_IS_TRAIL(unit))
        throw std::invalid_argument("Found a low surrogate without a preceding high surrogate at index " +
                                    std::to_string(position));
    return unit;
}

UChar32 CodePointAt(std::string_view text, std::size_t position, std::size_t& next) {
    if (position >= text.size()) throw std::out_of_range("positionInText is past the end of the text");
    // U8_NEXT advances its index argument and sets c negative for an ill-formed sequence,
    // including a position inside a character. For the bytes C3 A9 at position 0, c is E9 and next
    // becomes 2; next is left untouched when this throws.
    auto i = static_cast<int32_t>(position);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
    if (c < 0)
        throw std::invalid_argument("Invalid UTF-8 sequence at byte " + std::to_string(position));
    next = static_cast<std::size_t>(i);
    return c;
}

template <class Unit>
std::string HexDump(std::basic_string_view<Unit> text) {
    std::string out;
    char buffer[8];
    for (Unit unit : text) {
        if (!out.empty()) out += ' ';
        // Going through the unsigned type first stops a negative char from being sign-extended: D7
        // would otherwise print as FFFFFFD7 and overflow the buffer's eight characters, null
        // included. Values are not zero-padded, so 0A prints as "A".
        std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(unit)));
        out += buffer;
    }
    return out;
}

// Keeps only the inner exception's message, so callers see std::runtime_error whatever the
// decoding error was. Being noreturn, it lets the bool functions end their handlers without a
// return.
[[noreturn]] void ThrowValidationError(const std::string& text, const std::string& hex, const std::exception& inner) {
    throw std::runtime_error("Exception in Right-To-Left text validation.\nOriginal string:\n" + text +
                             "\nHex string dump:\n" + hex + "\nInner exception:\n" + inner.what());
}

}  // namespace

std::string TextUtility::ToCase(std::string_view item, TextCaseFormat format, std::string_view culture) {
    switch (format) {
        // Returns the bytes as they are, without the UTF-16 round trip, so malformed input
        // survives here.
        case TextCaseFormat::Raw: return std::string(item);
        case TextCaseFormat::UpperCase: return ToUtf8(FromUtf8(item).toUpper(CultureLocale(culture)));
        case TextCaseFormat::LowerCase: return ToUtf8(FromUtf8(item).toLower(CultureLocale(culture)));
        case TextCaseFormat::SentenceCase: return ToSentenceCase(item, U'.', culture);
        case TextCaseFormat::TitleCase: return ToTitleCase(item, culture);
    }
    // Reached when an integer outside the enumerators, such as 99, was cast to the enum.
    throw std::out_of_range("Unsupported TextCaseFormat");  // parameter "format"
}

std::string TextUtility::ToSentenceCase(std::string_view item, char32_t delimiter, std::string_view culture) {
    return SentenceCase(item, delimiter, CultureLocale(culture));
}

std::string TextUtility::ToSentenceCase(std::string_view item, std::string_view culture) {
    return ToSentenceCase(item, U'.', culture);
}

std::string TextUtility::ToTitleCase(std::string_view item, std::string_view culture) {
    icu::Locale locale = CultureLocale(culture);
    // With a null break iterator ICU finds the word starts itself. "HELLO wORLD" becomes "hello
    // world", then "Hello World".
    return ToUtf8(FromUtf8(item).toLower(locale).toTitle(nullptr, locale));
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool /*rightToLeft*/,
                                                                TextCaseFormat caseFormat, std::string_view culture) {
    return ToCase(text, caseFormat, culture);
}

bool TextUtility::IsCharacterRAndAlCat(std::u16string_view text, std::size_t positionInText) {
    // Empty text gives false for every position, before the range check could throw.
    if (text.empty()) return false;
    return IsRightToLeft(CodePointAt(text, positionInText));
}

bool TextUtility::IsCharacterRAndAlCat(std::string_view text, std::size_t positionInText) {
    if (text.empty()) return false;
    std::size_t next = 0;
    return IsRightToLeft(CodePointAt(text, positionInText, next));
}

bool TextUtility::IsAnyCharacterRightToLeft(std::u16string_view text) {
    try {
        for (std::size_t i = 0; i < text.size();) {
            UChar32 c = CodePointAt(text, i);
            // The scan stops at the first match, so malformed units after it go unnoticed and the
            // result is still true.
            if (IsRightToLeft(c)) return true;
            i += U16_LENGTH(c);
        }
        return false;
    } catch (const std::exception& inner) {
        // The conversion replaces unpaired surrogates with U+FFFD, so only the hex dump shows the
        // offending units.
        ThrowValidationError(ToUtf8(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()))),
                             HexDump(text), inner);
    }
}

bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
    try {
        // Each successful decode sets next past the character just read, which is what moves the
        // loop forward.
        for (std::size_t i = 0, next = 0; i < text.size(); i = next) {
            if (IsRightToLeft(CodePointAt(text, i, next))) return true;
        }
        return false;
    } catch (const std::exception& inner) {
        ThrowValidationError(std::string(text), HexDump(text), inner);
    }
}

}  // namespace Talvik::Utility
