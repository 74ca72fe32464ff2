/*
 * Tests culture-aware casing and the detection of right-to-left text. Casing examples go through
 * ToCase and through the bidi variant, which must give the same result. Direction examples are
 * written in UTF-16 and converted by a local encoder, so that one table checks both encodings. The
 * last tests feed in malformed text and compare the error message, including its hex dump.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/utility/TextUtility.h"

namespace {

using Talvik::Utility::TextCaseFormat;
using Talvik::Utility::TextUtility;

// One input with its format and culture, and the exact UTF-8 text expected. The culture may be
// written with a hyphen or an underscore, as the "tr_TR" row shows.
struct CaseExample {
    const char* item;
    TextCaseFormat format;
    const char* culture;
    const char* expected;
};

// Sentence case trims the ends but keeps inner spacing: "  one. TWO.  " becomes "One. Two.". A
// letter directly after the full stop is raised too, with no space needed. Upper case can lengthen
// a text, as the German sharp s turns into two letters.
const CaseExample kCaseExamples[] = {
    {"MiXeD  case", TextCaseFormat::Raw, "tr-TR", "MiXeD  case"},
    // Turkish has a dotted and a dotless i in both cases.
    {"istanbul", TextCaseFormat::UpperCase, "tr-TR", "\u0130STANBUL"},
    {"istanbul", TextCaseFormat::UpperCase, "en-US", "ISTANBUL"},
    {"IRMAK D\u0130YARBAKIR", TextCaseFormat::LowerCase, "tr-TR", "\u0131rmak diyarbak\u0131r"},
    {"IRMAK", TextCaseFormat::LowerCase, "en-US", "irmak"},
    {"IRMAK", TextCaseFormat::LowerCase, "tr_TR", "\u0131rmak"},
    {"stra\u00DFe", TextCaseFormat::UpperCase, "de-DE", "STRASSE"},
    {"hello WORLD. second", TextCaseFormat::SentenceCase, "en-US", "Hello world. Second"},
    {"  one. TWO.  ", TextCaseFormat::SentenceCase, "en-US", "One. Two."},
    {"\u00E9LAN vital.\u00C9COLE", TextCaseFormat::SentenceCase, "fr-FR", "\u00C9lan vital.\u00C9cole"},
    {"i. ii", TextCaseFormat::SentenceCase, "tr-TR", "\u0130. \u0130i"},
    {"a..b.", TextCaseFormat::SentenceCase, "en-US", "A..B."},
    {".", TextCaseFormat::SentenceCase, "en-US", "."},
    {" \t ", TextCaseFormat::SentenceCase, "en-US", ""},
    {"", TextCaseFormat::SentenceCase, "en-US", ""},
    {"hELLO wORLD-wide web", TextCaseFormat::TitleCase, "en-US", "Hello World-Wide Web"},
    {"istanbul IRMAK", TextCaseFormat::TitleCase, "tr-TR", "\u0130stanbul Irmak"},
    {"istanbul IRMAK", TextCaseFormat::TitleCase, "en-US", "Istanbul Irmak"},
};

TEST(TextUtility, ToCaseFollowsTheFormatAndTheCulture) {
    for (const auto& c : kCaseExamples) {
        // The item alone is ambiguous, since "istanbul" and "IRMAK" occur under several cultures,
        // so the trace adds culture and format number.
        SCOPED_TRACE(std::string(c.item) + " / " + c.culture + " / " + std::to_string(static_cast<int>(c.format)));
        EXPECT_EQ(TextUtility::ToCase(c.item, c.format, c.culture), c.expected);
        // The bidi variant only cases, whichever way the text runs.
        EXPECT_EQ(TextUtility::GetNonWrappedVisualStringFromBdiString(c.item, true, c.format, c.culture), c.expected);
        EXPECT_EQ(TextUtility::GetNonWrappedVisualStringFromBdiString(c.item, false, c.format, c.culture), c.expected);
    }
}

TEST(TextUtility, SentenceCaseSplitsAtTheGivenDelimiter) {
    EXPECT_EQ(TextUtility::ToSentenceCase("first;SECOND; third;", U';', "en-US"), "First;Second; Third;");
    // With a semicolon as delimiter the full stop has no effect, so "SECOND" is only lowered and
    // stays inside the first sentence.
    EXPECT_EQ(TextUtility::ToSentenceCase("first. SECOND", U';', "en-US"), "First. second");
    // This overload takes no delimiter and splits at the full stop. The Turkish culture applies to
    // the raised letters, giving the dotted capital.
    EXPECT_EQ(TextUtility::ToSentenceCase("i. ii", "tr-TR"), "\u0130. \u0130i");
}

TEST(TextUtility, ToCaseRejectsAFormatOutsideTheEnumeration) {
    try {
        // The cast makes a value that no enumerator has, which ordinary calls cannot produce.
        TextUtility::ToCase("text", static_cast<TextCaseFormat>(7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Unsupported TextCaseFormat");
    }
}

struct DirectionExample {
    const char* name;
    std::u16string text;
    bool rightToLeft;
};

// Marks and digits from right-to-left scripts do not count by themselves: the Hebrew point is a
// non-spacing mark and the Arabic-Indic digits have a number class. One strong right-to-left
// character anywhere is enough, as "abc" followed by a Hebrew letter shows.
const DirectionExample kDirections[] = {
    {"latin", u"Hello", false},
    {"empty", u"", false},
    {"hebrew", u"\u05E9\u05DC\u05D5\u05DD", true},
    {"arabic", u"\u0645\u0631\u062D\u0628\u0627", true},
    {"latin then hebrew", u"abc \u05E9", true},
    {"syriac", u"\u0710", true},
    {"right-to-left mark", u"a\u200Fb", true},
    {"hebrew point only (non-spacing)", u"\u05B0", false},
    {"arabic-indic digits", u"\u0660\u0661", false},
    {"cypriot, supplementary", u"x\U00010800", true},
    {"old turkic, past the right-to-left span", u"\U00010C00", false},
    {"emoji", u"\U0001F600 ok", false},
};

// Encodes well-formed UTF-16 as UTF-8, written out here so that the test does not lean on the
// library it checks. A high surrogate must be followed by its low half, because the next unit is
// consumed without a check.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // For U+10800 the units are D802 and DC00: 0x10000 + (2 << 10) + 0 gives 0x10800, which
        // the last branch below writes as F0 90 A0 80.
        if (c >= 0xD800 && c <= 0xDBFF) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        // The length follows from the size of the code point: U+05E9 takes two bytes, D7 A9.
        // Shifts bind tighter than the masks, so each six-bit group is moved down before it is
        // masked.
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

TEST(TextUtility, RightToLeftMeansBidiClassROrAlInBothEncodings) {
    for (const auto& c : kDirections) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextUtility::IsAnyCharacterRightToLeft(std::u16string_view(c.text)), c.rightToLeft);
        // The temporary string lives until the end of the full expression, so the view into it
        // stays valid during the call.
        EXPECT_EQ(TextUtility::IsAnyCharacterRightToLeft(std::string_view(Utf8(c.text))), c.rightToLeft);
    }
}

TEST(TextUtility, CharacterCheckReadsTheWholeCodePointAtThePosition) {
    // Four units: the letter at 0, a surrogate pair at 1 and 2, and the Hebrew letter at 3.
    // Positions count units, not characters.
    std::u16string utf16 = u"a\U00010800\u05D0";
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(std::u16string_view(utf16), 0));
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(std::u16string_view(utf16), 1));
    // Position 2 is the low half of the pair. Pointing into the middle of a character is an error,
    // not a plain false.
    EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(std::u16string_view(utf16), 2), std::invalid_argument);
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(std::u16string_view(utf16), 3));
    EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(std::u16string_view(utf16), 4), std::out_of_range);

    // The bytes are 61 D7 90, so position 1 starts the Hebrew letter and position 2 falls on its
    // continuation byte.
    std::string utf8 = "a\u05D0";
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(std::string_view(utf8), 0));
    EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(std::string_view(utf8), 1));
    EXPECT_THROW(TextUtility::IsCharacterRAndAlCat(std::string_view(utf8), 2), std::invalid_argument);
    // Empty UTF-8 text answers false at position 0, unlike the UTF-16 call above, which throws at
    // the position equal to the length.
    EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(std::string_view(), 0));
}

struct BrokenText {
    const char* name;
    std::u16string text;
    const char* hexDump;
};

TEST(TextUtility, BrokenUtf16RaisesTheValidationErrorWithAHexDump) {
    // The dump prints each unit in upper-case hex without leading zeros, so U+05D0 appears as 5D0.
    // Hex escapes build the lone surrogates because universal character names may not denote them.
    const BrokenText cases[] = {
        {"lone high surrogate", u"ab\xD800", "61 62 D800"},
        {"lone low surrogate before hebrew", u"\xDC00\u05D0", "DC00 5D0"},
        {"high surrogate followed by a letter", u"\xD83Dx", "D83D 78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TextUtility::IsAnyCharacterRightToLeft(std::u16string_view(c.text));
            // A non-fatal failure, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // The start and the dump are matched separately, which leaves out the broken original
            // text between them and the exact wording at the end.
            EXPECT_THAT(message, ::testing::StartsWith("Exception in Right-To-Left text validation.\nOriginal string:\n"));
            EXPECT_THAT(message, ::testing::HasSubstr(std::string("\nHex string dump:\n") + c.hexDump +
                                                      "\nInner exception:\nFound a "));
        }
    }
}

TEST(TextUtility, BrokenUtf8RaisesTheSameErrorWithItsBytes) {
    try {
        // The first two bytes are plain letters. C3 announces a two-byte sequence but the text
        // ends, so the error names byte 2, counted from zero.
        TextUtility::IsAnyCharacterRightToLeft(std::string_view("ok\xC3"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Exception in Right-To-Left text validation.\nOriginal string:\nok\xC3\nHex string dump:\n"
                  "6F 6B C3\nInner exception:\nInvalid UTF-8 sequence at byte 2");
    }
}

}  // namespace
