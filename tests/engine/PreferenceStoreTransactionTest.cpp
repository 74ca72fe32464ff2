/*
 * Checks that changes grouped in a transaction reach the SQLite file together or not at all. The
 * tests write through the store or the static preferences in front of it, then read the file over
 * a second connection, which sees only what was committed. Cases that kill the process, limit its
 * file size or drop its privileges run in a child, which hands its findings back as text for the
 * parent to compare. The store must be opened and given its first rows before a limit or a
 * read-only mode is put in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The console is muted from construction to destruction, so errors a test provokes on purpose do
// not clutter its output.
struct PreferenceStoreTransactionTest : ::testing::Test {
    PreferenceStoreTransactionTest() { Debug::SetConsoleEnabled(false); }
    ~PreferenceStoreTransactionTest() override { Debug::SetConsoleEnabled(true); }
    fs::path File() const { return dir.path / "preferences.sqlite3"; }
    outpost::testing::TempFolder dir{"outpost-transaction"};
};

// What another program reading the file sees: only committed rows.
std::optional<long long> CommittedInt(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<long long> value;
    // Read-only mode never creates the file, so a missing one gives an empty result like a missing
    // row does.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &row, nullptr);
        sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC);
        // If the query could not be prepared, row is still null; stepping it then returns an error
        // code instead of a row, and finalizing null does nothing.
        if (sqlite3_step(row) == SQLITE_ROW) value = sqlite3_column_int64(row, 0);
        sqlite3_finalize(row);
    }
    // Runs after a failed open too, since SQLite usually hands out a handle even then; closing
    // null is a no-op.
    sqlite3_close(db);
    return value;
}

TEST_F(PreferenceStoreTransactionTest, NestedScopesCommitOnceWhenTheOutermostEndsAndReadsSeeTheirOwnChanges) {
    auto store = PreferenceStore::Open(File());
    ASSERT_NE(store, nullptr);
    {
        PreferenceStore::Transaction outer(*store, "outer");
        store->SetInt("a", 1);
        {
            PreferenceStore::Transaction inner(*store, "inner");
            store->SetInt("b", 2);
            EXPECT_EQ(store->GetInt("b"), 2) << "the pending change is read back";
        }
        // The store itself already reads 2 for this key, so only the second connection can tell
        // pending from committed.
        EXPECT_EQ(CommittedInt(File(), "b"), std::nullopt) << "the inner scope joined the outer one";
        store->SetInt("a", 3);
        EXPECT_EQ(store->GetInt("a"), 3);
        EXPECT_EQ(CommittedInt(File(), "a"), std::nullopt);
    }
    EXPECT_EQ(CommittedInt(File(), "a"), 3);
    EXPECT_EQ(CommittedInt(File(), "b"), 2);
    store->SetInt("alone", 4);
    EXPECT_EQ(CommittedInt(File(), "alone"), 4) << "a set outside a scope commits at once again";
    EXPECT_EQ(store->FailedWrites(), 0u);
}

TEST_F(PreferenceStoreTransactionTest, PreferencesBatchGroupsTheCurrentStoreAndIsHarmlessWithoutOne) {
    auto store = PreferenceStore::Open(File());
    ASSERT_NE(store, nullptr);
    Preferences::SetStore(store.get());
    {
        Preferences::Batch batch("event");
        Preferences::SetInt("a", 1);
        // Opened halfway through and destroyed before the first batch, so the commit falls to the
        // first one at the closing brace.
        Preferences::Batch joined("part of it");
        Preferences::SetString("b", "two");
        EXPECT_EQ(Preferences::GetString("b"), "two");
        EXPECT_EQ(CommittedInt(File(), "a"), std::nullopt);
    }
    EXPECT_EQ(CommittedInt(File(), "a"), 1);
    // The preferences were given a plain pointer, so they are detached while the store still
    // exists.
    Preferences::SetStore(nullptr);
    Preferences::Batch nothing("no store");
    EXPECT_EQ(Preferences::GetInt("a", -1), -1);
}

// The child is killed right after its `killAfter`-th write (or after the event when it has fewer):
// the next open finds every change of the event or none of them.
TEST_F(PreferenceStoreTransactionTest, AProcessKilledBetweenTheWritesOfAnEventKeepsAllOrNone) {
    const std::vector<std::string> keys = {"a", "b", "c"};
    // The event makes three writes, so rounds 1 to 3 die inside it and round 4 never reaches its
    // count and dies after the commit.
    for (int killAfter = 1; killAfter <= 4; ++killAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killAfter));
        const std::string report = outpost::testing::RunInChild([&]() -> std::string {
            auto store = PreferenceStore::Open(File());
            if (!store) return "no store";
            // Set before the hook is installed, so it does not count as a write; its committed
            // value shows the parent that this round's child got as far as the event.
            store->SetInt("round", killAfter);
            int writes = 0;
            store->SetAfterWrite([&](std::string_view) {
                if (++writes == killAfter) std::raise(SIGKILL);
            });
            {
                PreferenceStore::Transaction event(*store, "event");
                store->SetInt("a", killAfter);
                {
                    PreferenceStore::Transaction part(*store, "part");
                    store->SetInt("b", killAfter);
                }
                store->SetInt("c", killAfter);
            }
            // Round 4 ends here, killed without running the store's destructor, so the event must
            // already be in the file.
            std::raise(SIGKILL);
            return "not killed";
        });
        EXPECT_EQ(report, " [the child process failed]");
        EXPECT_EQ(CommittedInt(File(), "round"), killAfter);
        // Round 3 is not whole: the kill follows the write of c, but the scope that commits has
        // not ended yet.
        const bool whole = killAfter > 3;
        for (const auto& key : keys) {
            const std::optional<long long> value = CommittedInt(File(), key.c_str());
            if (whole) {
                EXPECT_EQ(value, killAfter) << key;
            } else {
                // Earlier rounds that got killed left nothing either.
                EXPECT_EQ(value, std::nullopt) << key;
            }
        }
    }
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

/// Collects error lines while alive.
struct ErrorLines {
    std::vector<std::string> lines;
    // Declared after the lines it fills, so it is destroyed first. It captures this, so a copy of
    // the struct would still report into the original.
    Debug::Listening listening = Debug::Listen([this](LogType type, std::string_view message, const Object*) {
        if (type == LogType::Error) lines.emplace_back(message);
    });
};

// A write refused halfway through an event (the disk filled while the event spilled to the
// journal) drops the event whole: the changes after it are not written on their own.
TEST_F(PreferenceStoreTransactionTest, AFullDiskRefusesAWholeEventAndNamesItWithItsKeys) {
    // The signal setting and the size limit hold for the whole process, and a lowered hard limit
    // cannot be raised again without privilege, hence the child.
    const std::string report = outpost::testing::RunInChild([&]() -> std::string {
        auto store = PreferenceStore::Open(File());
        if (!store) return "no store";
        store->SetInt("kept", 1);
        auto sizeOf = [](const fs::path& file) {
            std::error_code absent;
            const std::uintmax_t size = fs::file_size(file, absent);
            return absent ? 0 : size;
        };
        // The limit applies to each file separately, so it starts from the larger of the two; a
        // missing write-ahead log counts as 0.
        const rlim_t size = std::max(sizeOf(File()), sizeOf(File().string() + "-wal"));
        // Files may not grow beyond 64 KiB more: the disk is full from there.
        std::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the process.
        const rlimit limit{size + 64 * 1024, size + 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
        ErrorLines errors;
        {
            PreferenceStore::Transaction event(*store, "mission 3 completed");
            store->SetInt("a", 1);
            store->SetString("big", std::string(3 << 20, 'x'));  // more than the page cache holds
            // Comes after the failure. SQLite may roll back a transaction by itself on such an
            // error, and a later write would then be committed alone.
            store->SetInt("c", 3);
        }
        store->SetInt("after", 4);
        return "failed " + std::to_string(store->FailedWrites()) + ": " + store->RefusedSummary() + "\n" +
               Lines(errors.lines);
    });
    EXPECT_THAT(report, StartsWith("failed 1: mission 3 completed (a, big, c)\nPreferences: could not save"));
    // One line break ends the summary and one ends the single error, so a second logged error
    // would make it 3.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << "one logged error: " << report;
    EXPECT_EQ(CommittedInt(File(), "kept"), 1);
    EXPECT_EQ(CommittedInt(File(), "after"), 4) << "the store goes on after a refused event";
    for (const char* key : {"a", "big", "c"}) EXPECT_EQ(CommittedInt(File(), key), std::nullopt) << key;
}

// Root may write any file, so the child drops to a user the read-only file keeps out.
TEST_F(PreferenceStoreTransactionTest, RefusedChangesAreNamedOnceEachWithHowOften) {
    {
        // This store is closed before the permissions change, leaving a file with one row for the
        // child to open.
        auto store = PreferenceStore::Open(File());
        ASSERT_NE(store, nullptr);
        store->SetInt("kept", 1);
    }
    // The folder is opened to everyone, so it is the file's own mode that refuses the writes.
    fs::permissions(dir.path, fs::perms::all);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string report = outpost::testing::RunUnprivileged([this] {
        ErrorLines errors;
        auto store = PreferenceStore::Open(File());
        if (!store) return "no store: " + Lines(errors.lines);
        // Each round is refused twice, once for the lone save and once for the event, whose
        // repeated a is listed once. Two rounds make 4 and the delete makes 5; the empty
        // transaction adds nothing.
        for (int round = 0; round < 2; ++round) {
            store->SetInt("a", round);
            PreferenceStore::Transaction event(*store, "mission 3 completed");
            store->SetInt("a", round);
            store->SetInt("b", round);
            store->SetInt("a", round);
        }
        { PreferenceStore::Transaction nothingWritten(*store, "nothing"); }
        store->DeleteKey("kept");
        std::string text = "failed " + std::to_string(store->FailedWrites()) + ": " + store->RefusedSummary() + "\n";
        // Twenty new keys bring the failures to 25 and the distinct entries from 3 to 23. The
        // summary names 16 of them and folds the rest into "and 7 more".
        for (int i = 0; i < 20; ++i) store->SetInt("key " + std::to_string(i), i);
        const std::string summary = store->RefusedSummary();
        // Keeps only what follows the last semicolon and its space. The error count covers the
        // child's whole run: 25 refusals, one logged line.
        text += "failed " + std::to_string(store->FailedWrites()) + ", " +
                summary.substr(summary.rfind(';') + 2) + ", errors " + std::to_string(errors.lines.size());
        return text;
    });
    EXPECT_EQ(report,
              "failed 5: save 'a' 2 times; mission 3 completed (a, b) 2 times; delete 'kept'\n"
              "failed 25, and 7 more, errors 1");
}

}  // namespace
}  // namespace engine
