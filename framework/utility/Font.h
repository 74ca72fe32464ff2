#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Talvik::Utility {

/// A font file's character map, read once at load. Immutable, so it is shared across threads.
class Font {
public:
    /// Reads the Unicode character map of the font file at `path`; null when it cannot be read.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& path);

    Font(std::string familyName, std::filesystem::path path, std::vector<char32_t> characters);

    const std::string& familyName() const { return familyName_; }
    const std::filesystem::path& path() const { return path_; }
    /// Whether the font's own character map has a glyph for `c`.
    bool HasCharacter(char32_t c) const;

private:
    std::string familyName_;
    std::filesystem::path path_;
    std::vector<char32_t> characters_;  // sorted
};

}  // namespace Talvik::Utility
