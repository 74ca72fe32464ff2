#pragma once

#include <filesystem>
#include <iosfwd>

namespace outpost {

/// `outpost --check-assets`: loads every scene and template document of an assets folder, and
/// checks what else the game reads at start (the start scenes, the configuration nodes, the
/// materials), printing each error; content authors run it before committing.
class AssetCheck {
public:
    /// Returns the process exit code: 0 when every document loads.
    static int Run(const std::filesystem::path& assetsDir, std::ostream& out);
};

}  // namespace outpost
