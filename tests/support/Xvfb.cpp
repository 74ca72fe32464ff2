/*
 * Lets a drawing test run on a machine without a display by starting the same executable again
 * under a virtual X server, filtered to the running test. In that child xvfb-run has set DISPLAY,
 * so the same check returns false there and the test body runs instead of starting yet another
 * process.
 */
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace outpost::testing {
namespace {

bool HaveDisplay() {
    // A DISPLAY that is set but empty counts as no display.
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Resolved here: in a child, /proc/self/exe would name the child.
std::string ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string ThisTestFilter() {
    // There is a current test only while one runs, so this must be called from inside a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
}

}  // namespace

ProcessResult RunUnderXvfb(const std::string& program, std::vector<std::string> args) {
    // All of this goes before the caller's arguments, which thus reach `program`. With `-a`
    // xvfb-run picks a free server number, so parallel runs do not collide.
    args.insert(args.begin(), {kNoLeakReport, "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", program});
    return RunProcess("/usr/bin/env", args);
}

bool RanUnderXvfb() {
    if (HaveDisplay()) return false;
    const auto run = RunUnderXvfb(ThisProgram(), {ThisTestFilter()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return true;
}

}  // namespace outpost::testing
