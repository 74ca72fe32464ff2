#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// The folder that keeps the player's data, checked and held by one running game: a second game
/// on the same folder is refused, so two runs cannot overwrite each other's progress. The hold
/// is an advisory lock on a file inside the folder and ends with this object (or the process).
class DataDirectory {
public:
    /// The store's files go inside with names up to ~50 characters, and SQLite takes paths up to
    /// 512; this leaves room for both.
    static constexpr std::size_t kMaxPathLength = 400;
    static constexpr const char* kLockFileName = "outpost.lock";

    enum class Problem {
        None,
        Unusable,  ///< missing name, too long, not a folder, cannot be created or written
        InUse,     ///< another process holds it
    };
    struct Claimed {
        std::unique_ptr<DataDirectory> directory;  ///< null unless problem is None
        Problem problem = Problem::None;
        std::string reason;  ///< what is wrong, for a message that names the folder
    };

    /// Creates `folder` if needed, checks that files can be made in it and locks it.
    static Claimed Claim(const std::filesystem::path& folder);

    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;
    ~DataDirectory();

    const std::filesystem::path& path() const { return path_; }

private:
    DataDirectory(std::filesystem::path path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

    std::filesystem::path path_;
    int lockFd_;
};

}  // namespace engine
