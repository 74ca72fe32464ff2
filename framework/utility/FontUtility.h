#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "framework/utility/Font.h"

namespace Talvik::Utility {

/// Font fallback: swaps in the default font for text that a font cannot show.
class FontUtility {
public:
    /// Where the default font comes from unless `SetDefaultFontPath` says otherwise.
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// The fallback font, read on first use (and after the path changes); null, with an error
    /// logged, when the file cannot be read. Safe from any thread.
    static std::shared_ptr<const Font> DefaultFont();
    static std::filesystem::path DefaultFontPath();
    /// Changes where the default font is read from; the font already read is dropped.
    static void SetDefaultFontPath(std::filesystem::path path);

    /// True for the control and spacing characters every text may hold; otherwise the font's answer.
    static bool FontHasCharacter(const Font& font, char32_t c);
    /// `sourceFont` when it has every character of `text` (supplementary characters are not
    /// checked); else logs the first missing one and answers `DefaultFont()`, as it does for no font.
    static std::shared_ptr<const Font> ValidateText(std::shared_ptr<const Font> sourceFont, std::string_view text);
};

}  // namespace Talvik::Utility
