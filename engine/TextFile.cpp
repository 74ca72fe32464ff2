#include "engine/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace engine {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> TextFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    // Non-blocking, so opening a FIFO returns at once; fstat then tells what was opened.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? "there is no such file" : "it cannot be opened";
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(d.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] { error = "it is larger than " + std::to_string(maxBytes) + " bytes"; };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        tooLarge();
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    // The file may grow while it is read: at most one byte past the cap is asked for.
    for (;;) {
        if (filled == text.size()) text.resize(std::min(maxBytes + 1, text.size() + 4096));
        const ssize_t got = ::read(d.fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "it cannot be read";
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled > maxBytes) {
            tooLarge();
            return std::nullopt;
        }
    }
    text.resize(filled);
    return text;
}

bool TextFile::IsRegular(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace engine
