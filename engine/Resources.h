#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Text resources shipped under the application's resources folder.
class Resources {
public:
    /// The text of `path` (without extension; ".txt", ".xml", ".plist" and ".json" are tried,
    /// then the name as given), or nothing when there is no such resource.
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace engine
