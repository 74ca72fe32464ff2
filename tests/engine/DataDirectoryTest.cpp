/*
 * Exercises the claim on a data folder: creating it, locking it to one holder, and refusing with a
 * problem code and a readable reason. Claim returns a result whose directory pointer is null on
 * refusal; while that object lives the folder stays held, and resetting it lets the next claim
 * through. The tests work below a temporary root, and two of them need a second process, one to
 * lose its write rights and one to compete for the lock.
 */
#include "engine/DataDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/Unprivileged.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Problem = DataDirectory::Problem;

class DataDirectoryTest : public ::testing::Test {
protected:
    outpost::testing::TempFolder folder_{"outpost-data"};
    const fs::path& root_ = folder_.path;
};

TEST_F(DataDirectoryTest, AMissingFolderIsCreatedAndLockedWithTheHoldersProcessId) {
    const fs::path folder = root_ / "a" / "b";
    auto claimed = DataDirectory::Claim(folder);
    ASSERT_NE(claimed.directory, nullptr) << claimed.reason;
    EXPECT_EQ(claimed.problem, Problem::None);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(claimed.directory->path(), fs::absolute(folder));
    std::ifstream lock(folder / DataDirectory::kLockFileName);
    std::string pid;
    lock >> pid;
    EXPECT_EQ(pid, std::to_string(getpid()));
    // The write test leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Names of ordinary length that add up to more than a store path may hold.
fs::path LongPath() {
    // Nine names of 50 characters and 8 separators make 458, over the limit of 400 even before the
    // root is put in front, while each name alone is short enough for common file systems.
    fs::path path;
    for (int i = 0; i < 9; ++i) path /= std::string(50, static_cast<char>('a' + i));
    return path;
}

TEST_F(DataDirectoryTest, AFolderThatCannotHoldTheSaveIsRefusedWithTheReason) {
    std::ofstream(root_ / "file") << "x";
    struct Case {
        const char* name;
        fs::path folder;
        const char* reason;
    };
    // The two length cases fail differently: the first on the total, with a message that states
    // the limit, the second on a single name of 300 characters, where the text is the system's own
    // error message.
    const Case cases[] = {
        {"empty", fs::path(), "no folder was given"},
        {"a file", root_ / "file", "it is a file, not a folder"},
        {"under a file", root_ / "file" / "save", "a part of its path is a file"},
        {"too long", root_ / LongPath(), "characters long; at most 400 fit"},
        {"a name too long", root_ / std::string(300, 'y'), "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto claimed = DataDirectory::Claim(c.folder);
        EXPECT_EQ(claimed.directory, nullptr);
        EXPECT_EQ(claimed.problem, Problem::Unusable);
        EXPECT_THAT(claimed.reason, HasSubstr(c.reason));
    }
}

// Root may write anywhere, so the child drops to a user the folder keeps out.
TEST_F(DataDirectoryTest, AFolderThatCannotBeWrittenOrCreatedIsRefused) {
    const fs::path folder = root_ / "read only";
    fs::create_directories(folder);
    // Others keep read and search rights on root_, so the child can reach the inner folder and
    // fails there, not on the way.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string report = outpost::testing::RunUnprivileged([&] {
        std::string lines;
        for (const fs::path& f : {folder, folder / "new"}) {
            auto claimed = DataDirectory::Claim(f);
            // The lambda hands back only text, so the enum travels as a number; the expected
            // report uses the same cast.
            lines += std::to_string(static_cast<int>(claimed.problem)) + " " + claimed.reason + "\n";
        }
        return lines;
    });
    const std::string unusable = std::to_string(static_cast<int>(Problem::Unusable));
    EXPECT_EQ(report, unusable + " files cannot be created in it: Permission denied\n" + unusable +
                          " it cannot be created: Permission denied\n");
}

TEST_F(DataDirectoryTest, ASecondClaimIsRefusedUntilTheFirstEnds) {
    auto first = DataDirectory::Claim(root_);
    ASSERT_NE(first.directory, nullptr) << first.reason;
    auto second = DataDirectory::Claim(root_);
    EXPECT_EQ(second.directory, nullptr);
    EXPECT_EQ(second.problem, Problem::InUse);
    EXPECT_EQ(second.reason, "another Outpost (process " + std::to_string(getpid()) + ") is using it");
    // The lock goes with the directory object; first itself stays in scope with a null pointer.
    first.directory.reset();
    auto third = DataDirectory::Claim(root_);
    EXPECT_NE(third.directory, nullptr) << third.reason;
}

TEST_F(DataDirectoryTest, AnotherProcessIsRefusedWhileTheFolderIsHeld) {
    auto held = DataDirectory::Claim(root_);
    ASSERT_NE(held.directory, nullptr) << held.reason;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto claimed = DataDirectory::Claim(root_);
        // Leaving through _exit keeps the child from running the remaining tests and the
        // destructors of held and the fixture. Its verdict travels in the exit status: 0 when the
        // folder was in use.
        _exit(claimed.problem == Problem::InUse ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process got the folder";
}

}  // namespace
}  // namespace engine
