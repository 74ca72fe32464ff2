#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Text resources shipped under the application's resources folder.
class Resources {
public:
    /// A larger resource, or anything but a regular file, is no resource.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    /// The text of `path` (without extension; ".txt", ".xml", ".plist" and ".json" are tried,
    /// then the name as given), or nothing when there is no such resource.
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace engine
