#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace outpost {

/// Writes RGBA pixels (bottom row first, as OpenGL reads them) as a PNG file.
class PngWriter {
public:
    /// False with `error` set when the file cannot be written.
    static bool Write(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string* error);
};

}  // namespace outpost
