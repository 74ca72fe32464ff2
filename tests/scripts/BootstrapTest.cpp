/*
 * Runs the real bootstrap script against a temporary folder of linked system tools and small fake
 * ones, then examines its exit code and error output. The folder is the whole PATH, so the outcome
 * doesn't depend on which packages the machine has.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct FakeBin : outpost::testing::TempFolder {
    FakeBin() : TempFolder("outpost-bin") {}
    void Link(const char* tool) {
        for (const char* dir : {"/usr/bin", "/bin"}) {
            if (fs::exists(fs::path(dir) / tool)) {
                fs::create_symlink(fs::path(dir) / tool, path / tool);
                // Stops at the first match, because where both folders hold the tool a second
                // create_symlink would fail on the existing name.
                return;
            }
        }
        ADD_FAILURE() << "no " << tool << " on this machine";
    }
    void Script(const char* name, const std::string& body) {
        std::ofstream(path / name) << "#!/bin/sh\n" << body << "\n";
        // A newly written file isn't executable, so the shell couldn't run it without this.
        fs::permissions(path / name, fs::perms::owner_all);
    }
};

// A user without root on a machine without sudo, where no package is installed yet: only the
// tools the script needs before installing are on the PATH.
TEST(Bootstrap, WithoutRootAndWithoutSudoItSaysWhatToInstallAndStops) {
    FakeBin bin;
    for (const char* tool : {"bash", "dirname", "grep"}) bin.Link(tool);
    bin.Script("id", "echo 1000");
    // Failing for whatever package is queried makes each one look uninstalled.
    bin.Script("dpkg-query", "exit 1");
    bin.Script("cmake", "touch \"$0.ran\"");
    const auto result = outpost::testing::RunProcess(OUTPOST_SOURCE_DIR "/scripts/bootstrap", {"ci"},
                                                     std::vector<std::string>{"PATH=" + bin.path.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("installing them needs root and sudo is not installed; run this script as root"));
    EXPECT_THAT(result.err, HasSubstr("apt-get install cmake ninja-build g++"));
    // Bash prints this for a missing tool, so the check guards the list linked above.
    EXPECT_THAT(result.err, ::testing::Not(HasSubstr("command not found")));
    EXPECT_FALSE(fs::exists(bin.path / "cmake.ran")) << "it went on to configure";
}

}  // namespace
