/*
 * Copies what is needed out of a font file through FreeType, then closes the library, so later
 * character lookups are a binary search in memory with no FreeType call.
 */
#include "framework/utility/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <utility>

#include "engine/TextFile.h"

namespace Talvik::Utility {
namespace {

std::vector<char32_t> UnicodeCharacters(FT_Face face) {
    std::vector<char32_t> characters;
    // A font without a Unicode map yields an empty list; Load still returns a font, and
    // HasCharacter then answers false for every character.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return characters;
    FT_UInt glyph = 0;
    // FreeType marks the end of the map by setting the glyph index to 0, so the loop tests that,
    // not the character code.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
        characters.push_back(static_cast<char32_t>(c));
    std::ranges::sort(characters);
    return characters;
}

}  // namespace

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& path) {
    // Opening a FIFO would wait for a writer forever.
    if (!engine::TextFile::IsRegular(path)) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    std::shared_ptr<const Font> font;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        // The family name belongs to the face, so it must be copied before FT_Done_Face.
        font = std::make_shared<const Font>(face->family_name ? face->family_name : "", path, UnicodeCharacters(face));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
}

Font::Font(std::string familyName, std::filesystem::path path, std::vector<char32_t> characters)
    : familyName_(std::move(familyName)), path_(std::move(path)), characters_(std::move(characters)) {
    // The constructor is public and accepts codes in any order, but binary_search needs them
    // sorted.
    std::ranges::sort(characters_);
}

bool Font::HasCharacter(char32_t c) const { return std::ranges::binary_search(characters_, c); }

}  // namespace Talvik::Utility
