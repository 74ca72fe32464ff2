#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace outpost::testing {

/// A fresh folder under the temporary folder, removed with everything in it when this ends.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "outpost") : path(Make(prefix)) {}
    ~TempFolder() {
        std::error_code ignored;  // a test may have made parts of it unreadable
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path path;

private:
    static std::filesystem::path Make(std::string_view prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        return pattern;
    }
};

}  // namespace outpost::testing
