/*
 * Checks how long the GL names handed out by the texture cache live. A readable texture has its
 * own name until the texture is destroyed, while textures that cannot be read share one white name
 * that outlasts them.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <SDL.h>

#include <memory>

#include "engine/rendering/Texture.h"
#include "render/TextureCache.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Texture;

// Each texture's GL copy goes with it; the plain white of textures that cannot be read stays.
TEST(TextureCache, ATexturesGlCopyIsDeletedWithIt) {
    if (outpost::testing::RanUnderXvfb()) return;
    outpost::testing::TestWorld world;
    outpost::testing::GlWindow gl(8, 8);
    ASSERT_TRUE(gl.ok()) << SDL_GetError();
    render::TextureCache cache;
    const GLuint white = cache.Get(nullptr);

    auto drawn = std::make_unique<Texture>();
    drawn->SetPixels(1, 1, {10, 20, 30, 255});
    auto missing = std::make_unique<Texture>("textures/missing.png");
    const GLuint name = cache.Get(drawn.get());
    EXPECT_EQ(cache.Get(missing.get()), white) << "a texture that cannot be read draws white";
    EXPECT_NE(name, white);
    EXPECT_TRUE(glIsTexture(name));
    // The unreadable texture takes an entry too, though it draws with the shared white, and asking
    // with null takes none: drawn and missing make 2.
    EXPECT_EQ(cache.size(), 2u);

    drawn.reset();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(cache.size(), 1u);
    missing.reset();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_TRUE(glIsTexture(white));
    EXPECT_EQ(cache.Get(nullptr), white);
}

}  // namespace
