#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/utility/TextCaseFormat.h"

namespace Talvik::Utility {

/// Culture-aware casing and right-to-left detection of UTF-8 text.
/// A culture is a locale tag such as "tr-TR" or "tr_TR"; empty means the current culture (the
/// process's default locale).
class TextUtility {
public:
    /// Throws std::out_of_range ("Unsupported TextCaseFormat") for a value outside the enumeration.
    static std::string ToCase(std::string_view item, TextCaseFormat format, std::string_view culture = {});
    /// Trims, then starts each piece between delimiters with a capital and lower-cases the rest.
    static std::string ToSentenceCase(std::string_view item, char32_t delimiter = U'.', std::string_view culture = {});
    static std::string ToSentenceCase(std::string_view item, std::string_view culture);
    /// Lower-cases with the culture, then capitalises each word by the same culture's rules.
    static std::string ToTitleCase(std::string_view item, std::string_view culture = {});
    /// The cased text; the right-to-left flag does not change it.
    static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                              TextCaseFormat caseFormat,
                                                              std::string_view culture = {});

    /// Whether any code point has the bidirectional class R or AL. Throws std::runtime_error
    /// ("Exception in Right-To-Left text validation. ...") when the text does not decode.
    static bool IsAnyCharacterRightToLeft(std::string_view text);
    static bool IsAnyCharacterRightToLeft(std::u16string_view text);
    /// Whether the code point starting at `positionInText` (a byte offset; for UTF-16 a unit index,
    /// a surrogate pair counting as one code point) is right-to-left. Throws std::invalid_argument
    /// when no whole code point starts there, std::out_of_range past the end.
    static bool IsCharacterRAndAlCat(std::string_view text, std::size_t positionInText);
    static bool IsCharacterRAndAlCat(std::u16string_view text, std::size_t positionInText);
};

}  // namespace Talvik::Utility
