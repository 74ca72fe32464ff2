/*
 * Renders a full-window image through the whole renderer and checks that a texture built at the
 * address of a destroyed one shows its own pixels. Textures come either from pixels in memory or
 * from PNG files that the test writes itself, and the cases pair the two kinds in each order. Open
 * has to succeed before anything is drawn, and the asset folder has to be configured before a file
 * texture is made. The result is the centre pixel of the frame, compared exactly.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/rendering/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "render/Renderer.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Texture;
using Rgba = std::array<std::uint8_t, 4>;

constexpr int kSize = 32;
// Channels are either 0 or 255 and the alpha is full, which lets the drawn colour be compared
// without a tolerance.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// Writes a one-pixel PNG of `colour`.
void WritePng(const std::filesystem::path& file, Rgba colour) {
    std::filesystem::create_directories(file.parent_path());
    // The surface uses the bytes of `colour` without copying them, so they must outlive it. The
    // pitch is 4 bytes, one pixel; on a little-endian machine this format is red, green, blue,
    // alpha in memory.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(colour.data(), 1, 1, 32, 4, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// A texture made in place, from pixels or as a file texture to decode, and the colour it shows.
struct Made {
    const char* what;
    // Constructs the texture in the given storage. The caller ends its life with an explicit
    // destructor call, never with delete.
    std::function<Texture*(void* storage)> make;
    Rgba colour;
};

Made Pixels(Rgba colour) {
    // Captures the colour by value, because the function is called long after the parameter is
    // gone.
    return {"pixels", [colour](void* storage) {
                auto* texture = new (storage) Texture();
                texture->SetPixels(1, 1, {colour.begin(), colour.end()});
                return texture;
            },
            colour};
}

Made File(const char* name, Rgba colour) {
    // Keeps just the pointer to the name, so it has to be a string that outlives the case, such as
    // a literal.
    return {"a file", [name](void* storage) { return new (storage) Texture(name); }, colour};
}

class RendererTest : public ::testing::Test {
protected:
    // Called once the test runs where it can draw.
    ::testing::AssertionResult Open() {
        gl = std::make_unique<outpost::testing::GlWindow>(kSize, kSize);
        if (!gl->ok()) return ::testing::AssertionFailure() << "no OpenGL 3.3 core context: " << SDL_GetError();
        renderer = std::make_unique<render::Renderer>();
        return ::testing::AssertionSuccess();
    }
    void TearDown() override {
        // The renderer is released before the window, while its OpenGL context is still there.
        renderer.reset();
        gl.reset();
    }
    // A screen-filling image; what it shows is up to the test.
    engine::RawImage& FullScreenImage() {
        auto& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        auto& picture = engine::GameObject::Create("Picture", &canvas);
        picture.AddComponent<engine::RectTransform>().Stretch();
        return picture.AddComponent<engine::RawImage>();
    }
    Rgba DrawnCentre() {
        renderer->Render(kSize, kSize);
        const auto pixels = renderer->ReadPixels(kSize, kSize);
        // Four bytes a pixel, row after row: (16 × 32 + 16) × 4 = 2112.
        const std::size_t at = (kSize / 2 * kSize + kSize / 2) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    outpost::testing::TestWorld world;
    std::unique_ptr<outpost::testing::GlWindow> gl;
    std::unique_ptr<render::Renderer> renderer;
};

// The storage is the same each time, so the second texture has the first one's address.
TEST_F(RendererTest, ATextureMadeWhereAFreedOneLivedIsDrawnWithItsOwnPixels) {
    if (outpost::testing::RanUnderXvfb()) return;
    ASSERT_TRUE(Open());
    const auto assets = world.dataDir() / "assets";
    WritePng(assets / "textures/red.png", kRed);
    WritePng(assets / "textures/green.png", kGreen);
    // File textures are named relative to the asset folder, so "textures/red.png" finds the file
    // written above.
    engine::Application::Configure({assets, world.dataDir(), world.dataDir() / "cache"}, true);
    struct Case {
        Made first, second;
    };
    const Case cases[] = {
        {Pixels(kRed), Pixels(kGreen)},
        {File("textures/red.png", kRed), File("textures/green.png", kGreen)},
        {File("textures/red.png", kRed), Pixels(kBlue)},
        {Pixels(kYellow), File("textures/green.png", kGreen)},
    };
    engine::RawImage& image = FullScreenImage();
    alignas(Texture) std::byte storage[sizeof(Texture)];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first.what) + ", then " + c.second.what);
        Texture* first = c.first.make(storage);
        image.texture = first;
        EXPECT_EQ(DrawnCentre(), c.first.colour);
        // The image still points at this storage, but nothing is rendered until it has been given
        // the second texture.
        first->~Texture();
        Texture* second = c.second.make(storage);
        ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
        image.texture = second;
        EXPECT_EQ(DrawnCentre(), c.second.colour);
        // Taken off the image before it is destroyed, so that the image is not left pointing at
        // storage without a texture.
        image.texture = nullptr;
        second->~Texture();
    }
}

}  // namespace
