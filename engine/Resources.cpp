#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"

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
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

}  // namespace engine
