#pragma once

#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"

namespace outpost::testing {

/// An `env` argument for programs that open the graphics: Mesa's and D-Bus's own start-up
/// allocations are never freed, and they are not ours to report.
inline constexpr const char* kNoLeakReport = "ASAN_OPTIONS=detect_leaks=0";

/// Runs `program` with `args` on a virtual X server of 1280×800 pixels (Mesa draws there in
/// software), with `kNoLeakReport`.
ProcessResult RunUnderXvfb(const std::string& program, std::vector<std::string> args);

/// Drawing needs a display: without one, runs the calling test again in a process of its own
/// under Xvfb, expects it to pass and returns true; the caller then returns, the child's result
/// being the test's. With a display it returns false and the test goes on.
bool RanUnderXvfb();

}  // namespace outpost::testing
