/*
 * Feeds option values at and just past their limits to CommandLine::Parse within the test process.
 * Parse() here adds the program name, runs the parser and keeps its result together with the error
 * text. A refusal shows as an exit code in the result, an accepted line as none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitCode.h"

namespace {

using outpost::CommandLine;

struct Parsed {
    CommandLine line;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "outpost");
    std::vector<const char*> argv;
    // The pointers refer to the strings in `args`, so `args` must not change from here until
    // parsing is done.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed parsed{CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err), ""};
    parsed.err = err.str();
    return parsed;
}

struct Bound {
    const char* option;
    const char* value;
    bool accepted;
};

// Each bounded option takes its last value and refuses the first one past it, at both ends.
TEST(CommandLineLimits, EachBoundedOptionTakesItsLastValueAndRefusesTheNext) {
    // 31536000 is 365 days of 86400 seconds. Doubles of that size lie about 3.7e-9 apart, so
    // 31536000.00000001 stays above the limit instead of rounding to it. 4294967295 is the largest
    // 32-bit unsigned value; one more would wrap to 0 if it were cut to 32 bits. nan needs its own
    // case because it compares false with every bound.
    const Bound bounds[] = {
        {"--seconds", "31536000", true},
        {"--seconds", "31536000.00000001", false},
        {"--seconds", "31536001", false},
        {"--seconds", "0", true},
        {"--seconds", "1e-300", true},
        {"--seconds", "-1e-300", false},
        {"--seconds", "-1", false},
        {"--seed", "4294967295", true},
        {"--seed", "4294967296", false},
        {"--seed", "0", true},
        {"--seed", "-1", false},
        {"--seed", "1.5", false},
        {"--privacy-popup", "accept-after:0", true},
        {"--privacy-popup", "accept-after:1e300", true},
        {"--privacy-popup", "accept-after:-1e-300", false},
        {"--privacy-popup", "accept-after:-1", false},
        {"--privacy-popup", "accept-after:inf", false},
        {"--privacy-popup", "accept-after:nan", false},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(std::string(b.option) + " " + b.value);
        const Parsed parsed = Parse({"--headless", b.option, b.value});
        if (b.accepted) {
            EXPECT_FALSE(parsed.line.exitCode.has_value()) << parsed.err;
        } else {
            // If the value was wrongly accepted there is no exit code, and -1 makes the comparison
            // fail without reading an empty optional.
            EXPECT_EQ(parsed.line.exitCode.value_or(-1), static_cast<int>(outpost::kExitUsage));
            EXPECT_THAT(parsed.err, ::testing::HasSubstr(b.option));
        }
    }
}

TEST(CommandLineLimits, TheLastValuesReachTheRunAsGiven) {
    Parsed parsed = Parse({"--headless", "--seconds", "31536000", "--seed", "4294967295", "--privacy-popup", "accept-after:2.5"});
    ASSERT_FALSE(parsed.line.exitCode.has_value()) << parsed.err;
    EXPECT_EQ(parsed.line.options.seconds, 31536000.0);
    EXPECT_EQ(parsed.line.options.seed, 4294967295u);
    EXPECT_EQ(parsed.line.options.privacyPopup.seconds, 2.5);
    EXPECT_TRUE(parsed.line.secondsGiven);

    // Zero has to arrive as a given value and not be taken for "not given", which would bring in
    // the default length.
    parsed = Parse({"--headless", "--seconds", "0", "--seed", "0"});
    ASSERT_FALSE(parsed.line.exitCode.has_value()) << parsed.err;
    EXPECT_EQ(parsed.line.options.seconds, 0.0);
    EXPECT_EQ(parsed.line.options.seed, 0u);
}

TEST(CommandLineLimits, ARefusedSecondsValueNamesTheRange) {
    const Parsed parsed = Parse({"--headless", "--seconds", "31536001"});
    EXPECT_THAT(parsed.err, ::testing::HasSubstr("expected a number of seconds from 0 to 31536000 (one year), not \"31536001\""));
}

}  // namespace
