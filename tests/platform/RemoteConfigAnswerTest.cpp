/*
 * Checks the parser with two tables: texts that must yield an ordered list of key and value
 * strings, and texts that must yield an error and no entries. Lists are compared whole, so both
 * the order and the exact text of a value count.
 */
#include "platform/plugins/RemoteConfigAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::RemoteConfigAnswer;
using Entries = RemoteConfigAnswer::Entries;

TEST(RemoteConfigAnswer, TakesEachMemberAsTextInTheAnswersOrder) {
    struct Case {
        const char* text;
        Entries expected;
    };
    // A string loses its quotes and escapes, while other values keep their JSON text: -3 becomes
    // "-3" and a nested object stays one string.
    const Case cases[] = {
        {"{}", {}},
        {R"({"z":"1","a":"2"})", {{"z", "1"}, {"a", "2"}}},
        {R"({"n":-3,"f":0.5,"t":false,"u":null})", {{"n", "-3"}, {"f", "0.5"}, {"t", "false"}, {"u", "null"}}},
        {R"({"o":{"k":"v","k2":[]}})", {{"o", R"({"k":"v","k2":[]})"}}},
        {R"({"o":{"k":1},"p":{"k":2}})", {{"o", R"({"k":1})"}, {"p", R"({"k":2})"}}},  // inner keys may repeat
        {"{\"\xc3\xa9\":\"\\u00e9\"}", {{"\xc3\xa9", "\xc3\xa9"}}},
        {R"({"":""})", {{"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = RemoteConfigAnswer::Parse(c.text);
        // Stops the test here on failure, because the next line dereferences entries.
        ASSERT_TRUE(result.entries) << result.error;
        EXPECT_EQ(*result.entries, c.expected);
    }
}

TEST(RemoteConfigAnswer, RefusesWhatIsNotOneObjectOfDistinctKeys) {
    struct Case {
        std::string text;
        std::string errorHas;
    };
    // Duplicates are found even when another key stands between them. The last value alone has
    // kMaxBytes characters, so its key, quotes and braces push the text over the limit.
    const Case cases[] = {
        {"", "parse error"},
        {"[]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {R"({"a":"1"} {"b":"2"})", "parse error"},
        {R"({"a":"1","b":"2","a":"3"})", "the key \"a\" is given twice"},
        {R"({"a":{"x":1},"a":{"y":2}})", "the key \"a\" is given twice"},
        {R"({"":"1","b":"2","":"3"})", "the key \"\" is given twice"},
        {"{\"a\":\"\xff\"}", "parse error"},
        {R"({"a":1e400})", "number overflow"},
        {"{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}", "nested deeper than 32 levels"},
        {"{\"a\":\"" + std::string(RemoteConfigAnswer::kMaxBytes, 'x') + "\"}", "larger than"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, as the last row is too long to print.
        SCOPED_TRACE(c.text.substr(0, 60));
        auto result = RemoteConfigAnswer::Parse(c.text);
        EXPECT_FALSE(result.entries);
        EXPECT_NE(result.error.find(c.errorHas), std::string::npos) << result.error;
    }
}

}  // namespace
