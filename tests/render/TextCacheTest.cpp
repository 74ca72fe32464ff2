/*
 * Checks when the text cache lays a text out, how long it keeps the texture, and how it shares the
 * font library with others. The fixture holds one label, one cache and a record of the ids of
 * destroyed textures. Get takes the text with a font size and a wrap width and returns its
 * texture, or null when there is nothing to draw; EndFrame then drops the texts not asked for
 * since the frame before ended.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "render/TextCache.h"
#include "tests/support/TestWorld.h"

namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        text = &engine::GameObject::Create("Label").AddComponent<engine::Text>();
        text->text = "Outpost ready";
    }

    outpost::testing::TestWorld world;
    render::TextCache cache;
    engine::Text* text = nullptr;
    std::vector<std::uint64_t> destroyed;
    // Declared last and so destroyed first: textures that go with the cache at the end of a test
    // no longer report to the list above.
    engine::Subscription destroyedTextures =
        engine::Texture::destroyed().Subscribe([this](std::uint64_t id) { destroyed.push_back(id); });
};

TEST_F(TextCacheTest, TextIsLaidOutAgainOnlyWhenWhatItShowsChanges) {
    const engine::Texture* texture = cache.Get(*text, 20, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->width(), texture->height());
    const auto version = texture->version();
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache.Get(*text, 20, 0), texture);
    EXPECT_EQ(cache.layouts(), 1u);
    EXPECT_EQ(texture->version(), version);

    struct Change {
        const char* what;
        void (*apply)(engine::Text&, int& size, int& wrap);
    };
    // The changes add up, since text, size and wrap width carry over from one entry to the next.
    // Each entry therefore differs from the one before in a single thing and must cost exactly one
    // layout, from 1 up to 5.
    const Change changes[] = {
        {"text", [](engine::Text& t, int&, int&) { t.text = "Outpost ready!"; }},
        {"size", [](engine::Text&, int& size, int&) { size = 24; }},
        {"wrap width", [](engine::Text&, int&, int& wrap) { wrap = 60; }},
        {"alignment", [](engine::Text& t, int&, int&) { t.alignment = engine::Text::Anchor::UpperRight; }},
    };
    int size = 20, wrap = 0;
    std::size_t expected = 1;
    for (const Change& change : changes) {
        change.apply(*text, size, wrap);
        EXPECT_EQ(cache.Get(*text, size, wrap), texture) << "the same texture is filled again";
        EXPECT_EQ(cache.layouts(), ++expected) << change.what;
        EXPECT_GT(texture->version(), version) << change.what;
    }
    text->color = engine::Color::red();  // tinted when drawn: no new layout
    cache.Get(*text, size, wrap);
    EXPECT_EQ(cache.layouts(), expected);
}

TEST_F(TextCacheTest, WrappingMakesNarrowTextTaller) {
    // The height is copied out, because the next Get fills the same texture again.
    const int oneLine = cache.Get(*text, 20, 0)->height();
    // More than one and a half times the height means that there are at least two lines.
    EXPECT_GT(cache.Get(*text, 20, 50)->height(), oneLine * 3 / 2);
}

TEST_F(TextCacheTest, TextsNotDrawnForAFrameAreForgottenWithTheirTextures) {
    // The id is kept instead of the pointer, since the texture is gone by the time it is compared.
    const std::uint64_t texture = cache.Get(*text, 20, 0)->id();
    cache.EndFrame();
    EXPECT_TRUE(destroyed.empty()) << "drawn this frame";
    // No Get came between the two calls, so this frame did not draw the text.
    cache.EndFrame();
    EXPECT_EQ(destroyed, (std::vector<std::uint64_t>{texture}));
    text->text.clear();
    EXPECT_EQ(cache.Get(*text, 20, 0), nullptr) << "nothing to draw for an empty text";
}

TEST_F(TextCacheTest, AFontThatCannotBeOpenedDrawsNothingAndSaysSo) {
    text->font = "fonts/missing.ttf";
    EXPECT_EQ(cache.Get(*text, 20, 0), nullptr);
    bool logged = false;
    for (const auto& line : world.log()) logged = logged || line.find("fonts/missing.ttf") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Caches and another user of the font library end in either order: whoever is left can still
// open fonts, and once they are all gone the library is as it was before them.
TEST_F(TextCacheTest, EachCacheQuitsOnlyTheFontLibraryItStarted) {
    // The library counts its initialisations, and TTF_WasInit returns that count.
    const int start = TTF_WasInit();
    ASSERT_GT(start, 0) << "the fixture's cache holds the library";
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first cache ends first" : "the second cache ends first");
        ASSERT_EQ(TTF_Init(), 0) << "another user of the library";
        auto first = std::make_unique<render::TextCache>();
        auto second = std::make_unique<render::TextCache>();
        ASSERT_NE(first->Get(*text, 20, 0), nullptr);
        (firstEndsFirst ? first : second).reset();
        // Whichever cache was not reset above.
        render::TextCache& left = first ? *first : *second;
        // A size not used before means the font has to be opened now, which fails if the other
        // cache shut the library down.
        EXPECT_NE(left.Get(*text, 21, 0), nullptr) << "the cache left opens a font of a new size";
        first.reset();
        second.reset();
        // Both caches have given back what they took, leaving the fixture's share and the one
        // taken in this loop.
        EXPECT_EQ(TTF_WasInit(), start + 1) << "the other user's initialisation stands";
        // Balances the TTF_Init above, so the next round starts from the same count.
        TTF_Quit();
    }
    EXPECT_EQ(TTF_WasInit(), start);
    EXPECT_NE(cache.Get(*text, 22, 0), nullptr) << "the fixture's cache still opens fonts";
}

}  // namespace
