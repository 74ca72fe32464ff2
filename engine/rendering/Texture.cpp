/*
 * Gives a texture its pixels, either by painting a `.json` description during construction or by
 * taking a caller's buffer, both through `SetPixels`; any other name leaves the size at zero and
 * the pixels empty.
 */
#include "engine/rendering/Texture.h"

#include <cassert>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/TextFile.h"
#include "engine/rendering/TexturePainter.h"

namespace engine {

Texture::Texture(std::string name) : name_(std::move(name)) {
    if (!name_.ends_with(".json")) return;
    const auto file = std::filesystem::path(Application::dataPath()) / name_;
    if (const auto text = TextFile::Read(file, TexturePainter::kMaxFileBytes, problem_)) {
        try {
            auto painted = TexturePainter::Paint(*text);
            SetPixels(painted.width, painted.height, std::move(painted.pixels));
            return;
        } catch (const std::exception& e) {
            problem_ = e.what();
        }
    }
    // An unreadable file and a description that throws both end up here, since a successful paint
    // has already returned.
    Debug::LogError("Texture " + name_ + " (" + file.string() + "): " + problem_);
    SetPixels(1, 1, {255, 255, 255, 255});
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    assert(width >= 0 && height >= 0 && rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Rises even when the new bytes equal the old ones.
    ++version_;
}

}  // namespace engine
