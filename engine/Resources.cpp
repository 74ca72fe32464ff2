/*
 * Finds a text resource by trying a fixed list of extensions under the resources folder and
 * returning the first file that can be read.
 */
#include "engine/Resources.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/TextFile.h"

namespace engine {

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // Resource names are relative; refuse anything that climbs out of the folder.
    std::filesystem::path relative{std::string(path)};
    if (relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    const auto base = Application::resourcesPath() / relative;
    for (const char* ext : {".txt", ".xml", ".plist", ".json", ""}) {
        auto file = base;
        // Appends rather than replaces, so "level.1" becomes "level.1.txt". A failed read just
        // moves on to the next extension.
        file += ext;
        std::string ignored;
        if (auto text = TextFile::Read(file, kMaxFileBytes, ignored)) return text;
    }
    return std::nullopt;
}

}  // namespace engine
