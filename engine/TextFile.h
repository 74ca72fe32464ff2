#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Whole-file reads of outside input (assets, scripts). Only a regular file is read: a FIFO or
/// a device in an assets folder would block the reader or never end. A file larger than the
/// caller's cap is refused before its contents are read.
class TextFile {
public:
    /// The bytes of `file`, or nothing with `error` saying why: "there is no such file", "it is
    /// not a regular file", "it is larger than N bytes", "it cannot be read".
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);
    /// Whether `file` is a regular file (following links), without opening it.
    static bool IsRegular(const std::filesystem::path& file);
};

}  // namespace engine
