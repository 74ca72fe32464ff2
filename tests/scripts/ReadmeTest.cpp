/*
 * Extracts the test commands from the README with a regular expression and asks each named program
 * to list what its filter selects, without running those tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/ProcessRun.h"

namespace {

// Every "build/ci/tests/<program> --gtest_filter='<pattern>'" the README shows must run tests.
TEST(Readme, ItsSingleTestExamplesSelectTests) {
    std::ifstream in(OUTPOST_SOURCE_DIR "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex example(R"(build/ci/tests/(\w+) --gtest_filter='([^']+)')");
    int examples = 0;
    for (std::sregex_iterator it(readme.begin(), readme.end(), example), end; it != end; ++it) {
        ++examples;
        const std::string program = std::string(OUTPOST_TESTS_BINARY_DIR "/") + (*it)[1].str();
        const auto listed =
            outpost::testing::RunProcess(program, {"--gtest_list_tests", "--gtest_filter=" + (*it)[2].str()});
        // A filter that matches nothing still lists with exit code 0, so the output has to be
        // checked as well.
        EXPECT_EQ(listed.exitCode, 0) << program;
        // Test names are the indented lines of the list.
        EXPECT_THAT(listed.out, ::testing::ContainsRegex("\n  [A-Za-z]")) << (*it)[0].str() << " selects no test";
    }
    // Without this, a README whose commands no longer fit the expression would pass with the loop
    // never entered.
    EXPECT_GT(examples, 0) << "the README shows no example";
}

}  // namespace
