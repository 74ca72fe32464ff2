/*
 * Decides whether a font can show a text and supplies a shared fallback when it cannot. The
 * fallback's path, font and loaded flag live in one state object behind a mutex. ValidateText
 * returns either the font it was given or the result of DefaultFont, which may be null.
 */
#include "framework/utility/FontUtility.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <mutex>
#include <string>
#include <utility>

#include "framework/logging/Log.h"

namespace Talvik::Utility {
namespace {

struct DefaultFontState {
    std::mutex mutex;
    std::filesystem::path path = FontUtility::kDefaultFontPath;
    std::shared_ptr<const Font> font;
    // Separate from font so that a failed read is remembered too: the file is not tried again, nor
    // the error logged again, until the path changes.
    bool loaded = false;
};

DefaultFontState& defaultFontState() {
    static DefaultFontState state;
    return state;
}

std::string Utf8(char16_t unit) {
    std::string out;
    icu::UnicodeString(static_cast<UChar>(unit)).toUTF8String(out);
    return out;
}

}  // namespace

std::shared_ptr<const Font> FontUtility::DefaultFont() {
    auto& s = defaultFontState();
    // Held during the read, so threads asking at the same time wait for one load instead of each
    // reading the file.
    std::lock_guard lock(s.mutex);
    if (!s.loaded) {
        s.font = Font::Load(s.path);
        s.loaded = true;
        if (!s.font) Log::ErrorFormat("The default font could not be read from \"{0}\"", s.path.string());
    }
    return s.font;
}

std::filesystem::path FontUtility::DefaultFontPath() {
    auto& s = defaultFontState();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void FontUtility::SetDefaultFontPath(std::filesystem::path path) {
    auto& s = defaultFontState();
    std::lock_guard lock(s.mutex);
    s.path = std::move(path);
    // Callers that already hold the old font keep it alive through their own shared_ptr.
    s.font.reset();
    s.loaded = false;
}

bool FontUtility::FontHasCharacter(const Font& font, char32_t c) {
    switch (c) {
        // Accepted without asking the font, so a tab or line break alone does not switch a text to
        // the fallback.
        case U'\t': case U'\n': case U'\r': case 0x7F: case 0xA0: case 0x2019: return true;
        default: return font.HasCharacter(c);
    }
}

std::shared_ptr<const Font> FontUtility::ValidateText(std::shared_ptr<const Font> sourceFont, std::string_view text) {
    if (!sourceFont) return DefaultFont();
    // Undecodable bytes become U+FFFD, which is checked like any other character.
    icu::UnicodeString units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    for (int32_t i = 0; i < units.length(); ++i) {
        char16_t unit = units.charAt(i);
        // A supplementary character such as U+1F600 is two surrogate units here, and neither can
        // be looked up by itself, so both are skipped.
        if (U16_IS_SURROGATE(unit) || FontHasCharacter(*sourceFont, unit)) continue;
        Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", Utf8(unit), static_cast<int>(unit), text);
        // The first miss settles it for the whole text; the default font is not checked for the
        // character.
        return DefaultFont();
    }
    return sourceFont;
}

}  // namespace Talvik::Utility
