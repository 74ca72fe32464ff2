/*
 * Exercises the choice between a source font and the default font when a text holds characters the
 * source cannot show. The tests share a fixture that loads a monospaced source font, resets the
 * static default font path and captures the log, because the fallback shows itself both in the
 * returned font and in a warning.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/utility/FontUtility.h"
#include "tests/framework/utility/LogCapture.h"

namespace {

using Talvik::Utility::Font;
using Talvik::Utility::FontUtility;
using ::testing::ElementsAre;

constexpr const char* kMonoPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

/// DejaVu Sans is the default font; the mono cut of the same package lacks Hebrew, so it serves
/// as a source font that needs the fallback.
class FontFallback : public ::testing::Test {
protected:
    // The path is reset first because it is static state that an earlier test may have changed.
    // The log is cleared last, so lines written while the fonts load do not count in a test.
    void SetUp() override {
        FontUtility::SetDefaultFontPath(FontUtility::kDefaultFontPath);
        mono = Font::Load(kMonoPath);
        ASSERT_TRUE(mono) << "fonts-dejavu-core is not installed";
        ASSERT_TRUE(FontUtility::DefaultFont());
        log.Clear();
    }
    // One test points the path at a file that does not exist, and that setting must not reach
    // later tests.
    void TearDown() override { FontUtility::SetDefaultFontPath(FontUtility::kDefaultFontPath); }

    std::shared_ptr<const Font> mono;
    outpost::testing::LogCapture log;
};

TEST_F(FontFallback, DefaultFontIsDejaVuSansReadFromItsCharacterMap) {
    auto font = FontUtility::DefaultFont();
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_EQ(font, FontUtility::DefaultFont()) << "read once, then shared";
    struct {
        char32_t c;
        bool has;
    } const cases[] = {{U'A', true}, {U'\u00E9', true}, {U'\u0416', true}, {U'\u05D0', true},
                       {0x0378, false} /* unassigned */, {0x4E2D, false} /* CJK */, {0x10FFFD, false}};
    // The font's own lookup and the utility must agree here, since none of these characters is one
    // that the utility accepts regardless of the font.
    for (auto c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(font->HasCharacter(c.c), c.has);
        EXPECT_EQ(FontUtility::FontHasCharacter(*font, c.c), c.has);
    }
}

TEST_F(FontFallback, LayoutCharactersCountAsPresentEvenWhenTheFontLacksThem) {
    for (char32_t c : {U'\t', U'\n', U'\r', char32_t{0x7F}, char32_t{0xA0}, char32_t{0x2019}}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(FontUtility::FontHasCharacter(*mono, c));
    }
    EXPECT_FALSE(mono->HasCharacter(U'\t')) << "the font itself has no tab, so the rule above matters";
}

TEST_F(FontFallback, TextTheFontCanShowKeepsTheSourceFontWithoutLogging) {
    // Comparing shared pointers checks identity: the source font itself comes back, not another
    // font with the same contents.
    EXPECT_EQ(FontUtility::ValidateText(mono, "Hello,\tworld\u2019s end\n"), mono);
    // Supplementary characters are not checked (the mono cut has no emoji).
    EXPECT_EQ(FontUtility::ValidateText(mono, "ok \U0001F600"), mono);
    EXPECT_EQ(FontUtility::ValidateText(mono, ""), mono);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FontFallback, FirstMissingCharacterIsLoggedOnceAndTheDefaultFontAnswers) {
    // The Hebrew letter U+05D0 is 1488 in decimal, the number in the message. U+05D1 is absent
    // from the font too, yet it adds no second line, because reporting stops at the first
    // character.
    EXPECT_EQ(FontUtility::ValidateText(mono, "ab \u05D0\u05D1"), FontUtility::DefaultFont());
    EXPECT_THAT(log.texts(), ElementsAre("Unsupported character \u05D0 (1488) in text \"ab \u05D0\u05D1\""));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(FontFallback, NoSourceFontGetsTheDefaultFont) {
    EXPECT_EQ(FontUtility::ValidateText(nullptr, "abc"), FontUtility::DefaultFont());
}

TEST_F(FontFallback, AnUnreadableDefaultFontIsNullAndLogged) {
    // SetUp has already read the real default font, so this passes only if a new path makes the
    // next DefaultFont call load again instead of returning the earlier result.
    FontUtility::SetDefaultFontPath("/nonexistent/font.ttf");
    EXPECT_EQ(FontUtility::DefaultFont(), nullptr);
    EXPECT_THAT(log.texts(), ElementsAre("The default font could not be read from \"/nonexistent/font.ttf\""));
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

}  // namespace
