/*
 * Copies the pixels into an SDL surface in reverse row order and lets SDL_image save it.
 */
#include "app/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace outpost {

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string* error) {
    // The format names a packed 32-bit value; on a little-endian machine its bytes lie as R, G, B,
    // A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const auto row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // The surface may pad its rows, so the target steps by pitch.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    &rgba[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace outpost
