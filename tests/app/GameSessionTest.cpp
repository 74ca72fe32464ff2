/*
 * Drives GameSession through its life: refusals at the start, one game to a folder, an end that
 * saves and an end whose changes cannot be written. ProbeRun builds the options for a tiny scene,
 * and SavedInMainFile reads the store without going through the game. Claim and Start return no
 * value on success and an exit code on refusal; End takes the runner's code and returns the one to
 * exit with. A folder stays taken until the session object is destroyed, so a test that reuses one
 * closes a block first. Runs that depend on file permissions happen inside RunUnprivileged and
 * come back as one string.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "framework/core/Core.h"
#include "framework/utility/FrameHostService.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kProbeScene = "Probe";

// A session on the shipped assets that starts in a scene made here, so no level has to load.
outpost::GameSession::Options ProbeRun(const fs::path& dataDir) {
    engine::Debug::SetConsoleEnabled(false);
    outpost::GameSession::Options options;
    options.dataDir = dataDir;
    options.assetsDir = OUTPOST_SOURCE_DIR "/assets";
    options.batchMode = true;
    options.frameClock = true;
    options.privacyPopup = std::make_unique<platform::PolicyPopupPresenter>(
        platform::PrivacyPopupPolicy{platform::PrivacyPopupPolicy::Kind::Never, 0});
    // The scene holds one object and needs no level document. Its name has to match firstScene
    // below, or Start refuses the run as it does for "Nowhere".
    options.registerScenes = [](engine::SceneManager& scenes) {
        scenes.RegisterScene(kProbeScene, [](engine::Scene&) { engine::GameObject::Create("Probe"); });
    };
    options.firstScene = kProbeScene;
    return options;
}

void StepFrames(outpost::GameSession& session, int frames) {
    for (int i = 0; i < frames; ++i) session.engine().Tick(outpost::GameSession::kFrameSeconds);
}

// The value of `key` as the main file holds it, without the journal: what survives a lost WAL.
std::optional<int> SavedInMainFile(const fs::path& store, const std::string& key) {
    // SQLite may hand out a handle even when opening fails, so the close at the end runs on both
    // paths; on null it does nothing.
    sqlite3* db = nullptr;
    std::optional<int> value;
    // immutable=1 tells SQLite that the file cannot change, so it takes no locks and does not look
    // at the WAL. The parameter is read only because SQLITE_OPEN_URI is set.
    if (sqlite3_open_v2(("file:" + store.string() + "?immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // Without a row the result stays empty, so a key that is not in the file differs from
            // a stored 0.
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
        }
        // Comes before the close, since sqlite3_close refuses with SQLITE_BUSY while a statement
        // is still open. A null statement is accepted.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

TEST(GameSession, AnUnusableDataDirectoryIsRefusedWithExitTwoBeforeAnythingStarts) {
    outpost::testing::TempFolder dir("outpost-session");
    std::ofstream(dir.path / "a file") << "not a folder";
    struct Case {
        const char* name;
        fs::path folder;
        const char* reason;
    };
    // The last name has 500 letters, past the 255 bytes that common file systems allow for one
    // name.
    const Case cases[] = {
        {"no name", "", "cannot use the data directory ''"},
        {"a file", dir.path / "a file", "it is a file, not a folder"},
        {"below a file", dir.path / "a file" / "save", "a part of its path is a file"},
        {"too long", dir.path / std::string(500, 'x'), "characters long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream err;
        outpost::GameSession session(ProbeRun(c.folder), err);
        EXPECT_EQ(session.Start(), outpost::kExitUsage);
        EXPECT_THAT(err.str(),
                    HasSubstr("outpost: error: cannot use the data directory '" + c.folder.string() + "': "));
        EXPECT_THAT(err.str(), HasSubstr(c.reason));
        EXPECT_THAT(err.str(), HasSubstr(". Choose another folder with --data-dir.\n"));
        EXPECT_EQ(engine::Engine::Current(), nullptr) << "no game ran";
        EXPECT_FALSE(Talvik::Core::IsInitialized());
    }
}

TEST(GameSession, ASecondGameOnTheFolderIsRefusedWithExitThreeUntilTheFirstIsGone) {
    outpost::testing::TempFolder dir("outpost-session");
    {
        std::ostringstream firstErr;
        outpost::GameSession first(ProbeRun(dir.path), firstErr);
        ASSERT_EQ(first.Start(), std::nullopt) << firstErr.str();

        std::ostringstream err;
        outpost::GameSession second(ProbeRun(dir.path), err);
        EXPECT_EQ(second.Claim(), outpost::kExitDataInUse);
        EXPECT_THAT(err.str(),
                    HasSubstr("outpost: error: cannot use the data directory '" + dir.path.string() + "': "));
        EXPECT_THAT(err.str(), HasSubstr(". Quit that game first, or choose another folder with --data-dir.\n"));

        EXPECT_EQ(first.End(outpost::kExitOk), outpost::kExitOk);
        // Its saved game stays open until the session goes: still not for another game.
        std::ostringstream laterErr;
        EXPECT_EQ(outpost::GameSession(ProbeRun(dir.path), laterErr).Claim(), outpost::kExitDataInUse);
    }
    std::ostringstream err;
    outpost::GameSession next(ProbeRun(dir.path), err);
    EXPECT_EQ(next.Claim(), std::nullopt) << err.str();
}

TEST(GameSession, ACleanRunQuitsTheFrameworkLetsItsObjectsGoAndSavesToTheMainFile) {
    // The runner's own outcome comes back when everything was saved.
    for (const int runnerCode : {outpost::kExitOk, outpost::kExitFailed}) {
        SCOPED_TRACE(runnerCode);
        outpost::testing::TempFolder dir("outpost-session");
        std::ostringstream err;
        outpost::GameSession session(ProbeRun(dir.path), err);
        ASSERT_EQ(session.Start(), std::nullopt) << err.str();
        StepFrames(session, 3);
        EXPECT_EQ(session.engine().scenes().GetActiveScene().name(), kProbeScene);
        ASSERT_TRUE(Talvik::Core::IsInitialized());
        // A handle rather than a plain pointer: it turns false once the object is destroyed, so it
        // can still be tested after End.
        const engine::Handle<engine::GameObject> host =
            engine::GameObject::Find(Talvik::Utility::FrameHostService::kHostObjectName);
        ASSERT_TRUE(host);
        engine::Preferences::SetInt("ProbeValue", 7);
        const auto framesBefore = session.engine().time().frameCount;

        EXPECT_EQ(session.End(runnerCode), runnerCode);
        EXPECT_FALSE(Talvik::Core::IsInitialized());
        EXPECT_EQ(session.engine().time().frameCount, framesBefore + 1) << "one final frame";
        EXPECT_FALSE(host) << "the final frame destroyed the framework's objects";
        const fs::path wal = dir.path / "preferences.sqlite3-wal";
        // SQLite may delete the WAL on close or leave it empty after a checkpoint; both mean that
        // no change still waits there.
        EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "the journal is folded in";
        EXPECT_EQ(SavedInMainFile(dir.path / "preferences.sqlite3", "ProbeValue"), 7);
        EXPECT_EQ(err.str(), "");
    }
}

// Root may write any file, so the game runs as a user the read-only store keeps out.
TEST(GameSession, ChangesThatCannotBeWrittenEndTheRunWithExitOneAndSaySo) {
    outpost::testing::TempFolder dir("outpost-session");
    {
        std::ostringstream err;
        outpost::GameSession session(ProbeRun(dir.path), err);
        ASSERT_EQ(session.Start(), std::nullopt) << err.str();
        // This first run creates the store while it can still be written, so the second run fails
        // on saving and not on opening.
        ASSERT_EQ(session.End(outpost::kExitOk), outpost::kExitOk) << err.str();
    }
    // The folder is opened to everyone and only the file is locked, so the other user can enter
    // the folder and create files beside the store.
    fs::permissions(dir.path, fs::perms::all);
    // That user is not the owner and reads through the others bit; no write bit is left for
    // anyone.
    fs::permissions(dir.path / "preferences.sqlite3", fs::perms::owner_read | fs::perms::others_read);
    const std::string report = outpost::testing::RunUnprivileged([&] {
        std::ostringstream err;
        outpost::GameSession session(ProbeRun(dir.path), err);
        if (session.Start()) return "not started: " + err.str();
        engine::Preferences::SetInt("ProbeValue", 7);
        {
            // The batch lasts until the block closes and groups both keys, so the report names
            // them as one event, probe event (ProbeA, ProbeB), while ProbeValue, set outside it,
            // gets an entry of its own.
            engine::Preferences::Batch event("probe event");
            engine::Preferences::SetInt("ProbeA", 1);
            engine::Preferences::SetString("ProbeB", "2");
        }
        // Goes in as kExitOk and has to come out as 1, since the lost changes outweigh a good run.
        const int code = session.End(outpost::kExitOk);
        return std::to_string(code) + "\n" + err.str();
    });
    EXPECT_THAT(report, ::testing::StartsWith("1\n"));
    EXPECT_THAT(report, HasSubstr("changes were not saved to '" + (dir.path / "preferences.sqlite3").string() +
                                  "'; this session's progress is not kept.\n"));
    // The part before 'ProbeValue' is left open, since the session may have had changes of its own
    // refused earlier on the same line.
    EXPECT_THAT(report, ::testing::ContainsRegex("outpost: error: not saved: [^\n]*save 'ProbeValue'; "
                                                 "probe event \\(ProbeA, ProbeB\\)\n"));
}

// A store its player may not even read: run as a user other than its owner.
TEST(GameSession, ASavedGameThatCannotBeOpenedEndsWithExitOneBeforeTheFrameworkStarts) {
    outpost::testing::TempFolder dir("outpost-session");
    std::ofstream(dir.path / "preferences.sqlite3") << "";
    fs::permissions(dir.path, fs::perms::all);
    fs::permissions(dir.path / "preferences.sqlite3", fs::perms::none);
    const std::string report = outpost::testing::RunUnprivileged([&] {
        std::ostringstream err;
        outpost::GameSession session(ProbeRun(dir.path), err);
        const std::optional<int> refused = session.Start();
        // Starting here would be the failure; the session is still ended, and the text begins with
        // "started", which the check below rejects.
        if (!refused) {
            session.End(outpost::kExitOk);
            return "started\n" + err.str();
        }
        return std::to_string(*refused) + (Talvik::Core::IsInitialized() ? " framework up\n" : "\n") + err.str();
    });
    EXPECT_THAT(report, ::testing::StartsWith("1\n"));
    EXPECT_THAT(report, HasSubstr("outpost: error: the saved game in '" + dir.path.string() +
                                  "' cannot be opened (see above), so nothing could be kept.\n"));
}

TEST(GameSession, AFirstSceneThatDoesNotExistIsRefusedWithExitTwoBeforeTheFrameworkStarts) {
    outpost::testing::TempFolder dir("outpost-session");
    auto options = ProbeRun(dir.path);
    // Probe stays registered; only the name to start with changes, so the refusal comes from
    // looking up that name.
    options.firstScene = "Nowhere";
    std::ostringstream err;
    outpost::GameSession session(std::move(options), err);
    EXPECT_EQ(session.Start(), outpost::kExitUsage);
    EXPECT_THAT(err.str(),
                HasSubstr("outpost: error: there is no scene \"Nowhere\" in '" OUTPOST_SOURCE_DIR "/assets'\n"));
    EXPECT_FALSE(Talvik::Core::IsInitialized());
}

}  // namespace
