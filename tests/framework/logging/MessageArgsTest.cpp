/*
 * Checks how MessageArgs turns a format string and its arguments into text. A table of cases runs
 * through With and GetMessage, covering placeholders, alignment, numeric formats and malformed
 * input, and a separate test covers the stored argument count.
 */
#include "framework/logging/MessageArgs.h"

#include <cmath>

#include <gtest/gtest.h>

using Talvik::FilteredLogger::LogArg;
using Talvik::FilteredLogger::MessageArgs;

namespace {

// Has an explicit value so the expected text "2" shows that an enum prints as its number.
enum class Unit { Banner = 2 };

struct FormatCase {
    const char* name;
    const char* format;
    std::vector<LogArg> args;
    const char* expected;
};

// Found by the test framework through argument-dependent lookup, so failures show the case name.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class MessageArgsFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MessageArgsFormat, FormatsLikeCompositeFormatting) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(MessageArgs::With(c.format, c.args).GetMessage(), c.expected);
}

// With no arguments the format is returned untouched, doubled braces included. With arguments,
// "{{{0}}}" and 7 read as an escaped brace, the value and another escaped brace, giving "{7}".
// Doubles keep 15 significant digits, so 999999999999999.9 rounds up to 1E+15. Floats keep 7:
// 16777217 is not representable, is stored as 16777216 and prints as 1.677722E+07. Hexadecimal
// follows the argument's width, so a short of -2 gives FFFE.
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
        FormatCase{"ValueKinds", "{0} {1} {2} {3} {4}", {true, 'c', -3, 0.25f, Unit::Banner}, "True c -3 0.25 2"},
        FormatCase{"DoubleInFixedFormWithinItsRange", "{0} {1} {2} {3}", {1e6, 0.0001, 999999999999999.0, -2.5},
                   "1000000 0.0001 999999999999999 -2.5"},
        FormatCase{"DoubleInExponentFormOutsideItsRange", "{0} {1} {2} {3}", {1e20, 1e-5, 1e15, -1.5e-300},
                   "1E+20 1E-05 1E+15 -1.5E-300"},
        FormatCase{"DoubleRoundedToFifteenDigits", "{0} {1} {2}", {0.1 + 0.2, 1.0 / 3, 123456789012345678.0},
                   "0.3 0.333333333333333 1.23456789012346E+17"},
        FormatCase{"ZeroAndRoundingIntoTheNextPowerOfTen", "{0} {1} {2}", {0.0, 999999999999999.9, 0.00001234},
                   "0 1E+15 1.234E-05"},
        FormatCase{"FloatRoundedToSevenDigits", "{0} {1} {2} {3}", {0.1f, 1.0f / 3, 1234567.0f, 16777217.0f},
                   "0.1 0.3333333 1234567 1.677722E+07"},
        FormatCase{"NotANumberAndInfinities", "{0} {1} {2}", {std::nan(""), -HUGE_VAL, HUGE_VALF},
                   "NaN -Infinity Infinity"},
        FormatCase{"BlanksAroundTheAlignment", "[{0, 5}][{1 ,-3}][{2, 4 :D2}]", {"ab", 1, 7}, "[   ab][1  ][  07]"},
        FormatCase{"HexadecimalInTheArgumentsOwnWidth", "{0:X} {1:X} {2:x} {3:X4} {4:X}",
                   {-1, static_cast<short>(-2), -1LL, static_cast<signed char>(-1), 255u},
                   "FFFFFFFF FFFE ffffffffffffffff 00FF FF"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MessageArgs, CountsArgumentsOrMarksAnArray) {
    std::vector<LogArg> three{1, 2, 3}, four{1, 2, 3, 4};
    EXPECT_EQ(MessageArgs::With("f", three).argsCount, 3);
    // Up to three arguments are counted; four give the marker value instead, so argsCount is not a
    // length in that case.
    EXPECT_EQ(MessageArgs::With("f", four).argsCount, MessageArgs::UseParameters);
}

}  // namespace
