/*
 * Checks a text cache that turns a text, a size and a wrap width into a texture and reuses it
 * while nothing visible has changed. The fixture builds one label, and the tests drive it through
 * Get and EndFrame, reading the layout count and texture version to tell a reused result from a
 * refilled one. Textures the cache drops arrive through onForget in a list the tests compare.
 */
#include <gtest/gtest.h>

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
        cache.onForget = [this](const engine::Texture* t) { forgotten.push_back(t); };
    }

    outpost::testing::TestWorld world;
    render::TextCache cache;
    engine::Text* text = nullptr;
    std::vector<const engine::Texture*> forgotten;
};

TEST_F(TextCacheTest, TextIsLaidOutAgainOnlyWhenWhatItShowsChanges) {
    const engine::Texture* texture = cache.Get(*text, 20, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->width(), texture->height());
    const auto version = texture->version();
    // The first Get made the one layout; these five repeats must leave both the count and the
    // version as they were.
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache.Get(*text, 20, 0), texture);
    EXPECT_EQ(cache.layouts(), 1u);
    EXPECT_EQ(texture->version(), version);

    struct Change {
        const char* what;
        void (*apply)(engine::Text&, int& size, int& wrap);
    };
    const Change changes[] = {
        {"text", [](engine::Text& t, int&, int&) { t.text = "Outpost ready!"; }},
        {"size", [](engine::Text&, int& size, int&) { size = 24; }},
        {"wrap width", [](engine::Text&, int&, int& wrap) { wrap = 60; }},
        {"alignment", [](engine::Text& t, int&, int&) { t.alignment = engine::Text::Anchor::UpperRight; }},
    };
    // The changes add up: size stays 24 once set, and wrap stays 60. Four changes take the layout
    // count from 1 to 5.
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
    const int oneLine = cache.Get(*text, 20, 0)->height();
    // Half a line more than one line can only come from a second line: a height of 24 would need
    // more than 36.
    EXPECT_GT(cache.Get(*text, 20, 50)->height(), oneLine * 3 / 2);
}

TEST_F(TextCacheTest, TextsNotDrawnForAFrameAreForgottenWithTheirTextures) {
    const engine::Texture* texture = cache.Get(*text, 20, 0);
    cache.EndFrame();
    EXPECT_TRUE(forgotten.empty()) << "drawn this frame";
    // The first EndFrame closed the frame in which Get was called. This one closes a frame without
    // a Get, which is what makes the cache forget the text.
    cache.EndFrame();
    EXPECT_EQ(forgotten, (std::vector<const engine::Texture*>{texture}));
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

}  // namespace
