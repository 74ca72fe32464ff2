#include "framework/logging/MessageArgs.h"

#include <gtest/gtest.h>

using Talvik::FilteredLogger::LogArg;
using Talvik::FilteredLogger::MessageArgs;

namespace {

enum class Unit { Banner = 2 };

struct FormatCase {
    const char* name;
    const char* format;
    std::vector<LogArg> args;
    const char* expected;
};

class MessageArgsFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MessageArgsFormat, FormatsLikeCompositeFormatting) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(MessageArgs::With(c.format, c.args).GetMessage(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Logger, MessageArgsFormat,
    ::testing::Values(
        FormatCase{"NoArgumentsLeavesBracesAlone", "{0} {{x}} {", {}, "{0} {{x}} {"},
        FormatCase{"OneToThreeArguments", "{0}/{1}/{2}", {1, "two", 3.5}, "1/two/3.5"},
        FormatCase{"ReusedAndReordered", "{1}{0}{1}", {"a", "b"}, "bab"},
        FormatCase{"ArrayOfMoreThanThree", "{0}{1}{2}{3}{4}", {1, 2, 3, 4, 5}, "12345"},
        FormatCase{"EscapedBraces", "{{{0}}}", {7}, "{7}"},
        FormatCase{"MissingArgumentKeptAsWritten", "{0} and {3}", {1}, "1 and {3}"},
        FormatCase{"NotAPlaceholder", "{x} {0", {1}, "{x} {0"},
        FormatCase{"ZeroPattern", "{0:00}:{1:00}", {5, 42}, "05:42"},
        FormatCase{"FixedAndPaddedDigits", "{0:F2} {1:D4} {2:X}", {2.5, 7, 255}, "2.50 0007 FF"},
        FormatCase{"Alignment", "[{0,4}][{1,-3}]", {"ab", 1}, "[  ab][1  ]"},
        FormatCase{"ValueKinds", "{0} {1} {2} {3} {4}", {true, 'c', -3, 0.25f, Unit::Banner}, "True c -3 0.25 2"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MessageArgs, CountsArgumentsOrMarksAnArray) {
    std::vector<LogArg> three{1, 2, 3}, four{1, 2, 3, 4};
    EXPECT_EQ(MessageArgs::With("f", three).argsCount, 3);
    EXPECT_EQ(MessageArgs::With("f", four).argsCount, MessageArgs::UseParameters);
}

}  // namespace
