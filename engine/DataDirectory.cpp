/*
 * Claims a folder for one running process and reports a refusal as a reason rather than an
 * exception. The path is made absolute, measured, created if missing and probed with a temporary
 * file; only then is the lock file opened and locked without waiting. The winner writes its
 * process id into that file, and a loser reads it back to name the holder. The open descriptor
 * carries the lock, so it passes to the returned object and is closed on a lost race.
 */
#include "engine/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Claimed = DataDirectory::Claimed;
using Problem = DataDirectory::Problem;

Claimed Unusable(std::string reason) { return {nullptr, Problem::Unusable, std::move(reason)}; }

std::string Errno(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Creating a file is the only sure test: permissions, read-only mounts and quotas all show here.
std::string CannotWriteIn(const fs::path& folder) {
    // mkstemp fills in the X's in place, so unlink below gets the name really created.
    std::string probe = (folder / ".outpost-write-test-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) return Errno("files cannot be created in it");
    close(fd);
    unlink(probe.c_str());
    return {};
}

// Empty when the holder has locked the file but not yet written its id; the message then leaves
// the number out.
std::string Holder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    const std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : "";
    return pid.empty() ? "another Outpost is using it" : "another Outpost (process " + pid + ") is using it";
}

void WriteHolder(int fd) {
    const std::string pid = std::to_string(getpid());
    // Emptied first: writing 678 over 12345 would otherwise read back as 67845.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

Claimed DataDirectory::Claim(const fs::path& folder) {
    if (folder.empty()) return Unusable("no folder was given");
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    if (ec) return Unusable("its full path cannot be found: " + ec.message());
    if (absolute.native().size() > kMaxPathLength) {
        return Unusable("its full path is " + std::to_string(absolute.native().size()) + " characters long; at most " +
                        std::to_string(kMaxPathLength) + " fit");
    }
    const auto status = fs::status(absolute, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return Unusable("it is a file, not a folder");
    fs::create_directories(absolute, ec);
    if (ec == std::errc::not_a_directory) return Unusable("a part of its path is a file, not a folder");
    if (ec) return Unusable("it cannot be created: " + ec.message());
    if (std::string problem = CannotWriteIn(absolute); !problem.empty()) return Unusable(problem);

    const fs::path lockFile = absolute / kLockFileName;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this process closed its own.
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Left by another user of the folder: a lock needs no write access, only the holder's note does.
    if (fd < 0 && errno == EACCES) fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Unusable(Errno("its lock file " + lockFile.string() + " cannot be opened"));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        // Built before close, since Holder still reads through fd and Errno needs the errno flock
        // left.
        Claimed claimed{nullptr, held ? Problem::InUse : Problem::Unusable,
                        held ? Holder(fd) : Errno("its lock file " + lockFile.string() + " cannot be locked")};
        close(fd);
        return claimed;
    }
    WriteHolder(fd);
    return {std::unique_ptr<DataDirectory>(new DataDirectory(absolute, fd)), Problem::None, {}};
}

// Closing gives up the lock; the file itself stays for the next claim.
DataDirectory::~DataDirectory() { close(lockFd_); }

}  // namespace engine
