/*
 * Tests a keyed stopwatch that reports through the log. The tests start and end measurements
 * around real sleeps, then parse the logged line to check the numbers, or compare the message
 * given for a misuse.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "framework/utility/Performance.h"
#include "tests/framework/utility/LogCapture.h"

namespace {

using Talvik::Diagnostics::Performance;
using ::testing::ElementsAre;

// The negative defaults mark a line that did not parse, and they fail the lower bounds checked in
// the tests.
struct Measured {
    double seconds = -1;
    double frames = -1;
};

// The whole line must match, not just a part of it. The key goes into the pattern unescaped, so it
// must not contain characters special to regular expressions.
Measured ParseEnded(const std::string& key, const std::string& line) {
    std::smatch m;
    std::regex pattern("Execution of " + key + " ended\\. Measured time: ([0-9.e+-]+)\\. Approx: ([0-9.e+-]+) 60FPS frames");
    if (!std::regex_match(line, m, pattern)) return {};
    return {std::stod(m[1]), std::stod(m[2])};
}

TEST(Performance, EndLogsTheElapsedSecondsAndSixtyFpsFrames) {
    outpost::testing::LogCapture log;
    Performance::StartExecution("level load");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Performance::EndExecution("level load");

    auto lines = log.texts();
    ASSERT_EQ(lines.size(), 1u);
    Measured m = ParseEnded("level load", lines[0]);
    // A sleep lasts at least as long as asked, so 30 ms is a firm lower bound. The upper bound is
    // loose because a busy machine may oversleep.
    EXPECT_GE(m.seconds, 0.030);
    EXPECT_LT(m.seconds, 5.0);
    // At 0.030 s the line should give about 1.8 frames. The tolerance is relative, a thousandth of
    // the frames, to leave room for rounding in the printed numbers.
    EXPECT_NEAR(m.frames, m.seconds * 60.0, 1e-3 * m.frames);
    EXPECT_EQ(log.Count(engine::LogType::Log), 1u);
}

TEST(Performance, SecondStartKeepsTheFirstStartAndIsOnlyLogged) {
    outpost::testing::LogCapture log;
    Performance::StartExecution("queue");
    // The sleep lies between the two starts, so a second start that reset the clock would leave
    // far less than 0.030 s to report.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Performance::StartExecution("queue");
    Performance::EndExecution("queue");

    auto lines = log.texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "The key queue already is measured. ignoring");
    EXPECT_GE(ParseEnded("queue", lines[1]).seconds, 0.030);
}

TEST(Performance, EndingAKeyThatIsNotMeasuredOnlyLogs) {
    outpost::testing::LogCapture log;
    Performance::EndExecution("never started");
    Performance::StartExecution("once");
    Performance::EndExecution("once");
    // Drops the lines from the unknown key and from the proper measurement, so the one line
    // compared below belongs to the repeated end.
    log.Clear();
    Performance::EndExecution("once");
    EXPECT_THAT(log.texts(), ElementsAre("The key once already not being currently measured. ignoring"));
}

}  // namespace
