/*
 * Decodes an image into a flat byte vector so that tests can ask about single pixels, areas of
 * similar colour and variety of colour. The constructor does all the SDL work and frees its
 * surfaces; the queries read only the copy. If loading fails, the size stays 0 by 0 and the
 * counting methods return 0 for their default area.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace outpost::testing {

struct Rgb {
    int r, g, b;
};

/// A PNG's pixels, (0, 0) at the top left as image viewers show it.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        // The format names a packed 32-bit value; on a little-endian machine its bytes lie in
        // memory as R, G, B, A, the order `At` reads.
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        if (!rgba) return;
        width = rgba->w;
        height = rgba->h;
        for (int y = 0; y < height; ++y) {
            // Rows lie `pitch` bytes apart, which may exceed width * 4. Leaving out the padding
            // lets `At` compute an index from the width alone.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            pixels.insert(pixels.end(), row, row + width * 4);
        }
        SDL_FreeSurface(rgba);
    }
    Rgb At(int x, int y) const {
        // In a picture 10 wide, (3, 2) gives (2 * 10 + 3) * 4 = 92. The coordinates must lie
        // inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The area excludes x1 and y1, and a negative end means the picture's edge. The tolerance is
    // inclusive and applies to each channel separately.
    int CountNear(Rgb colour, int tolerance, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
        int count = 0;
        for (int y = y0; y < (y1 < 0 ? height : y1); ++y) {
            for (int x = x0; x < (x1 < 0 ? width : x1); ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                    std::abs(p.b - colour.b) <= tolerance)
                    ++count;
            }
        }
        return count;
    }
    std::size_t DistinctColours() const {
        std::set<int> seen;
        // Samples every second pixel both ways, about a quarter of the picture, so the result is a
        // lower bound.
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2) {
                const Rgb p = At(x, y);
                seen.insert(p.r << 16 | p.g << 8 | p.b);
            }
        return seen.size();
    }

    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace outpost::testing
