/*
 * Pins down how JSON text nested too deeply is refused: the scan gives the offset of the first
 * bracket past a limit, and the parse throws the library's own parse error for such text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/JsonDepth.h"

namespace {

using engine::JsonDepth;

TEST(JsonDepth, FindsTheFirstBracketPastTheLimitAndIgnoresBracketsInTexts) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::size_t beyond;
    };
    // Expected values are zero-based offsets: in the nested object with limit 3, the brackets at
    // 0, 6 and 12 use up the limit and the one at 16 is the first beyond it.
    for (const Case& c : std::vector<Case>{
             {"[[[]]]", 3, JsonDepth::npos},
             {"[[[[]]]]", 3, 3},
             {R"({"a": {"b": [1, {"c": 2}]}})", 4, JsonDepth::npos},
             {R"({"a": {"b": [1, {"c": 2}]}})", 3, 16},
             {"[[], [], [[]]]", 3, JsonDepth::npos},  // siblings do not add up
             {R"(["[[[[", "{{{{"])", 1, JsonDepth::npos},
             {R"(["\"[[[["])", 1, JsonDepth::npos},     // an escaped quote does not end the text
             {R"(["\\", [[]]])", 2, 8},                  // an escaped backslash does not escape the quote
             {"]]][[[[", 3, 6},                          // stray closers do not make room
             {"", 0, JsonDepth::npos},
             {"7", 0, JsonDepth::npos},
             {"[", 0, 0},
         }) {
        EXPECT_EQ(JsonDepth::FirstBeyond(c.text, c.limit), c.beyond) << c.text << " within " << c.limit;
    }
}

TEST(JsonDepth, ParseRefusesDeepTextWithTheLibrarysParseErrorAndParsesTheRest) {
    EXPECT_EQ(JsonDepth::Parse<nlohmann::json>("[[1]]", 2), nlohmann::json::parse("[[1]]"));
    try {
        (void)JsonDepth::Parse<nlohmann::ordered_json>(std::string(100000, '[') + std::string(100000, ']'), 32);
        FAIL() << "a list 100,000 deep was parsed";
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // The bracket at offset 32 is the first past 32 levels; the error counts bytes from one,
        // hence 33.
        EXPECT_EQ(e.byte, 33u);
        EXPECT_NE(std::string(e.what()).find("nested deeper than 32 levels"), std::string::npos) << e.what();
    }
    // One level is well within the limit of 4, so this error comes from the unfinished list, not
    // from its depth.
    EXPECT_THROW((void)JsonDepth::Parse<nlohmann::json>("[1,", 4), nlohmann::json::parse_error);
}

}  // namespace
