/*
 * Turns a block of pixels into a PNG in memory and then writes those bytes to disk. Encode flips
 * the rows into an SDL surface and lets SDL_image stream the PNG into a byte vector through
 * MemorySink. WriteWhole runs only if that worked, so a failed encoding never opens or empties the
 * target file.
 */
#include "app/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace outpost {
namespace {

// The encoder writes into memory, so that every failure of the file itself is seen here: the
// library's own file writer does not report a write that a full disk cut short.
SDL_RWops* MemorySink(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return nullptr;
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &bytes;
    sink->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    sink->seek = [](SDL_RWops* rw, Sint64, int whence) -> Sint64 {
        // Only telling the position is needed: the encoder streams forward.
        auto& out = *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        // Bytes are only appended, so the position is the size; a seek from the start is refused
        // with -1.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(out.size()) : -1;
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size * count);
        // SDL expects the number of objects written, not bytes.
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        // Frees only the SDL_RWops; the vector belongs to the caller, who reads it afterwards.
        SDL_FreeRW(rw);
        return 0;
    };
    return sink;
}

bool Encode(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png,
            std::string* error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const auto row = static_cast<std::size_t>(width) * 4;
    // Turns the picture upright, since the input has its bottom row first: with a height of 3,
    // surface row 0 takes input row 2. Rows are copied one by one because the surface's pitch may
    // be wider than width × 4.
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    &rgba[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    SDL_RWops* sink = MemorySink(png);
    // The final 1 hands the sink over to be closed by the call, so it is not freed here.
    const bool ok = sink && IMG_SavePNG_RW(surface, sink, 1) == 0 && !png.empty();
    if (!ok && error) *error = sink ? IMG_GetError() : SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

std::string Errno(int cause) { return std::error_code(cause, std::generic_category()).message(); }

bool WriteWhole(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Errno(errno);
        return false;
    }
    std::size_t done = 0;
    int cause = 0;
    while (done < bytes.size()) {
        // May write only part of the rest, so the loop goes on from `done`; an interrupted call is
        // repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk.
            cause = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!cause && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) cause = errno;  // EINVAL: not a file
    if (::close(fd) != 0 && !cause) cause = errno;
    if (!cause) return true;
    // A cut-short picture is worse than none: it looks like a screenshot and is not one.
    std::error_code ignored;
    // Only a regular file is removed, so a device given as the target stays in place.
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    if (error) *error = Errno(cause);
    return false;
}

}  // namespace

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string* error) {
    std::vector<std::uint8_t> png;
    return Encode(width, height, rgba, png, error) && WriteWhole(file, png, error);
}

}  // namespace outpost
