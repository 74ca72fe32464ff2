/*
 * Holds the tree-less document parser to the behaviour of the JSON tree's parser. The first tests
 * feed texts to ParsedDocument and compare acceptance, values, order and nesting depth with what
 * the tree gives or the limit allows. The later ones read through DocumentValue, a common face for
 * a parsed value and a tree's value, and run the same expectations on both. The boundary cases
 * matter most: numbers past 64 bits, repeated keys, odd bytes at either end of the text and
 * nesting at exactly the limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/documents/DocumentJson.h"
#include "engine/documents/DocumentLimits.h"
#include "engine/documents/ParsedDocument.h"

namespace {

using engine::DocumentJson;
using engine::DocumentValue;
using engine::ParsedDocument;

// Nested(2) is "[[]]", so `levels` is the JSON depth of the text.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Documents are read without the tree, yet must take exactly the texts the tree's parser takes
// and see the same values in the same order.
TEST(ParsedDocument, TakesWhatTheTreesParserTakesWithTheSameValues) {
    // The explicit length of 4 keeps the zero byte after "[1]" in the string, and the tree's
    // parser takes that byte as the end of input. With a repeated key the last value wins but
    // stays in the first one's place, so {"k": 1, "k": 2, "j": 3} reads as {"k": 2, "j": 3}.
    const std::vector<std::string> texts{
        R"({"b": 1, "a": [true, false, null], "c": {"d": "e"}})",
        R"([0, -0, 7, -7, 9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808])",
        R"([0.5, 1e2, 1E-3, -2.5e+10, 1.0, 3.0e0])",
        // Past 64 bits the tree keeps a double; the fast parser refuses these on its own.
        R"([18446744073709551616, -9223372036854775809, 123456789012345678901234567890])",
        R"(["", "a\u0000b", "\u00e9\ud83d\ude00", "tab\there", "quote\" slash\\ \/"])",
        "\xEF\xBB\xBF{\"bom\": true}",
        std::string("[1]\0", 4),
        R"({"k": 1, "k": 2, "j": 3})",
        R"({"outer": {"k": "first", "x": 0, "k": "last"}, "list": [{"a": 1, "a": {"b": 2}}]})",
        "{}", "[]", "[[]]", "{\"\": {}}", " \n\t 42 \r\n", "\"top\"", "null",
        Nested(engine::DocumentLimits::kMaxJsonDepth),
        // A value inside the innermost list is no level of its own.
        std::string(64, '[') + "1" + std::string(64, ']'),
        "{\"a\": " + std::string(62, '[') + "\"x\"" + std::string(62, ']') + "}",
    };
    for (const std::string& text : texts) {
        const DocumentJson tree = DocumentJson::parse(text);
        ParsedDocument parsed;
        ASSERT_TRUE(parsed.Parse(text, engine::DocumentLimits::kMaxJsonDepth)) << text;
        EXPECT_EQ(parsed.root().ToJson(), tree) << text;
        // Needed besides the equality above, because the tree's comparison treats 1 and 1.0 as
        // equal while their dumped texts differ.
        EXPECT_EQ(parsed.root().dump(), tree.dump()) << text;
    }
}

TEST(ParsedDocument, RefusesWhatTheTreesParserRefusesAndTextNestedTooDeep) {
    // The control character's text is joined from two literals because "\x01b" would be read as
    // one longer hex escape. The nested texts are valid JSON and are refused for depth alone: an
    // object around 64 lists is 65 levels, as are 65 lists with a number inside.
    const std::vector<std::string> texts{
        "",       " ",     "[1,]",       "{\"a\" 1}",       "[01]",   "[1.]",  "[NaN]",       "[\"\\x\"]",
        "[\"\xff\"]", "[\"\\ud800\"]", "[1] x", "[1]]", "[tru]", "{\"a\": 1,}", "[1e400]",
        std::string("[\"a\x01") + "b\"]",
        Nested(engine::DocumentLimits::kMaxJsonDepth + 1),
        "{\"a\": " + Nested(engine::DocumentLimits::kMaxJsonDepth) + "}",
        std::string(65, '[') + "1" + std::string(65, ']'),
        std::string(65, '[') + std::string(65, ']'),
    };
    for (const std::string& text : texts) {
        ParsedDocument parsed;
        EXPECT_FALSE(parsed.Parse(text, engine::DocumentLimits::kMaxJsonDepth)) << text;
    }
}

TEST(ParsedDocument, OneDocumentParsedAgainHoldsOnlyTheNewText) {
    ParsedDocument parsed;
    // A long text comes first and a short one second, so anything left over from the first would
    // show in the dump.
    ASSERT_TRUE(parsed.Parse(R"({"objects": [{"name": "a long name that fills the buffer"}, 1, 2, 3]})", 64));
    ASSERT_TRUE(parsed.Parse(R"({"x": "y"})", 64));
    EXPECT_EQ(parsed.root().dump(), R"({"x":"y"})");
    // The failed parse comes before the move on purpose: neither a refusal nor being moved from
    // may stop the same document from parsing again.
    ASSERT_FALSE(parsed.Parse("[", 64));
    ParsedDocument moved = std::move(parsed);
    ASSERT_TRUE(parsed.Parse("[1]", 64));  // a moved-from document parses again
    EXPECT_EQ(parsed.root().dump(), "[1]");
}

// One row of the table below: the answers expected from the is_ questions in the order they are
// asked. A non-negative integer sets both `integer` and `unsignedInteger`, and is_number has no
// column because it follows from `integer` or `floating`.
struct Kinds {
    const char* text;
    bool null, boolean, integer, unsignedInteger, floating, string, array, object;
    const char* typeName;
};

// Readers ask these of both kinds of value: a document's, and a tree made in code.
TEST(DocumentValue, SaysTheSameKindOfAParsedValueAndOfATreesValue) {
    // How a number is written decides its kind: 3.0 is floating although it is whole, and -3 is an
    // integer but not an unsigned one. The type name does not tell them apart and is "number" for
    // each.
    const std::vector<Kinds> table{
        {"null", true, false, false, false, false, false, false, false, "null"},
        {"true", false, true, false, false, false, false, false, false, "boolean"},
        {"3", false, false, true, true, false, false, false, false, "number"},
        {"-3", false, false, true, false, false, false, false, false, "number"},
        {"18446744073709551615", false, false, true, true, false, false, false, false, "number"},
        {"3.0", false, false, false, false, true, false, false, false, "number"},
        {"\"3\"", false, false, false, false, false, true, false, false, "string"},
        {"[3]", false, false, false, false, false, false, true, false, "array"},
        {"{\"3\": 3}", false, false, false, false, false, false, false, true, "object"},
    };
    for (const Kinds& k : table) {
        const DocumentJson tree = DocumentJson::parse(k.text);
        ParsedDocument parsed;
        ASSERT_TRUE(parsed.Parse(k.text, 64));
        // Both values refer to what was parsed above, so `tree` and `parsed` must outlive the
        // loop.
        for (const DocumentValue value : {DocumentValue(tree), parsed.root()}) {
            EXPECT_EQ(value.is_null(), k.null) << k.text;
            EXPECT_EQ(value.is_boolean(), k.boolean) << k.text;
            EXPECT_EQ(value.is_number_integer(), k.integer) << k.text;
            EXPECT_EQ(value.is_number_unsigned(), k.unsignedInteger) << k.text;
            EXPECT_EQ(value.is_number_float(), k.floating) << k.text;
            EXPECT_EQ(value.is_number(), k.integer || k.floating) << k.text;
            EXPECT_EQ(value.is_string(), k.string) << k.text;
            EXPECT_EQ(value.is_array(), k.array) << k.text;
            EXPECT_EQ(value.is_object(), k.object) << k.text;
            EXPECT_STREQ(value.type_name(), k.typeName) << k.text;
        }
    }
}

TEST(DocumentValue, ReadsItemsMembersAndScalarsAlikeFromBothKinds) {
    const char* text = R"({"list": [1, -2, 2.5, "x", [], {}], "map": {"b": true, "a": null}, "big": 18446744073709551615})";
    const DocumentJson tree = DocumentJson::parse(text);
    ParsedDocument parsed;
    ASSERT_TRUE(parsed.Parse(text, 64));
    for (const DocumentValue root : {DocumentValue(tree), parsed.root()}) {
        const DocumentValue list = root.at("list");
        EXPECT_EQ(list.size(), 6u);
        std::vector<std::string> items;
        for (DocumentValue item : list.items()) items.push_back(item.dump());
        EXPECT_EQ(items, (std::vector<std::string>{"1", "-2", "2.5", "\"x\"", "[]", "{}"}));
        EXPECT_EQ(list.items().begin() == list.items().end(), false);
        std::vector<std::string> keys;
        // Members come in the order of the text, b before a, not sorted by key.
        for (const auto& [key, value] : root.at("map").members()) keys.emplace_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
        EXPECT_TRUE(root.at("map").at("b").boolean());
        // The largest unsigned 64-bit value does not fit a signed one, so it has to be read
        // through the unsigned accessor to stay exact.
        EXPECT_EQ(root.at("big").unsignedInteger(), 18446744073709551615u);
        EXPECT_EQ(root.Find("missing"), std::nullopt);
        EXPECT_FALSE(list.contains("1"));  // a list has no members
        // Walking a value as the wrong kind of container gives an empty range instead of an error,
        // so a reader may loop without asking for the kind first. Scalars and at() are stricter,
        // as the next test shows.
        EXPECT_EQ(list.members().begin() == list.members().end(), true);
        EXPECT_EQ(root.at("map").items().begin() == root.at("map").items().end(), true);
    }
}

TEST(DocumentValue, ReadingTheWrongKindThrowsAsTheTreeDoes) {
    ParsedDocument parsed;
    ASSERT_TRUE(parsed.Parse(R"({"s": "text", "n": 1})", 64));
    const DocumentValue root = parsed.root();
    EXPECT_THROW((void)root.at("s").boolean(), DocumentJson::type_error);
    EXPECT_THROW((void)root.at("s").number(), DocumentJson::type_error);
    EXPECT_THROW((void)root.at("n").text(), DocumentJson::type_error);
    // A missing key in an object is out_of_range, whereas asking a number for a member is a
    // type_error. Using the tree's exception types lets one handler serve both kinds of value.
    EXPECT_THROW((void)root.at("missing"), DocumentJson::out_of_range);
    EXPECT_THROW((void)root.at("n").at("x"), DocumentJson::type_error);
}

}  // namespace
