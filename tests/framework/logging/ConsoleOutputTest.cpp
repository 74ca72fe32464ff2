/*
 * Checks that the console output prints one line per call to standard output for a single
 * severity, and nothing for None or All. Each case logs once with a context and once without, then
 * compares the whole captured text.
 */
#include "framework/logging/ConsoleOutput.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/Object.h"

using Talvik::FilteredLogger::ConsoleOutput;
using Talvik::FilteredLogger::Severity;

namespace {

struct SeverityCase {
    const char* name;
    Severity severity;
    bool written;
};

// GoogleTest finds this through the argument's namespace and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SeverityCase& c, std::ostream* os) { *os << c.name; }

class ConsoleOutputSeverity : public ::testing::TestWithParam<SeverityCase> {};

TEST_P(ConsoleOutputSeverity, WritesTheMessageAsOneLineAndIgnoresTheContext) {
    const SeverityCase& c = GetParam();
    ConsoleOutput output;
    engine::Object context;
    ::testing::internal::CaptureStdout();
    // The {0} has to come out unchanged: the output receives a finished message and must not
    // format it again.
    output.Log("[plover] queue {0} ready", 1, c.severity, &context);
    output.Log("second", 1, c.severity);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, c.written ? "[plover] queue {0} ready\nsecond\n" : "");
}

// All is a filter mask covering several severities, not the severity of one entry, so it is
// expected to print nothing, just like None.
INSTANTIATE_TEST_SUITE_P(Logger, ConsoleOutputSeverity,
                         ::testing::Values(SeverityCase{"Info", Severity::Info, true},
                                           SeverityCase{"Warning", Severity::Warning, true},
                                           SeverityCase{"Error", Severity::Error, true},
                                           SeverityCase{"None", Severity::None, false},
                                           SeverityCase{"All", Severity::All, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
