#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <regex>
#include <string>

#include "engine/PreferenceStore.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/SaveSystem.h"
#include "tests/support/MissionFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using outpost::CurrencyTypes;
using outpost::testing::MissionFixture;
using outpost::testing::TestWorld;

/// Plays in a child process on the save in `dir`, then kills it, unless `play` had it killed
/// sooner (see `KillAfterWrites`): a crash at that point of the game.
void PlayAndKill(const fs::path& dir, const std::function<void(TestWorld&)>& play) {
    outpost::testing::RunInChild([&]() -> std::string {
        TestWorld world({.dataDir = dir});
        play(world);
        std::raise(SIGKILL);
        return {};
    });
}

/// Kills the process right after its `killAfter`-th write to the store from now on.
void KillAfterWrites(TestWorld& world, int killAfter) {
    world.engine().preferences()->SetAfterWrite([killAfter, writes = 0](std::string_view) mutable {
        if (++writes == killAfter) std::raise(SIGKILL);
    });
}

/// What the next launch reads of the keys a completion writes.
std::string SavedCompletion(const fs::path& dir) {
    auto store = engine::PreferenceStore::Open(dir / "preferences.sqlite3");
    if (!store) return "no store";
    const bool completed = store->GetString("MissionsData").find("\"missionCompleted\":true") != std::string::npos;
    return std::string(completed ? "closed" : "open") +
           ", WORKER_UNITS " + std::to_string(store->GetInt("WORKER_UNITS")) +
           ", Total_WORKER_UNITS " + std::to_string(store->GetInt("Total_WORKER_UNITS")) + ", PlayerRank " +
           std::to_string(store->GetInt("PlayerRank"));
}

// A closed mission never replays: a crash must not keep it closed with its reward unpaid, nor
// keep the balance apart from its total and the rank it bought.
TEST(MissionKilledMidSave, ACompletionIsStoredWholeOrNotAtAllAtEveryWrite) {
    outpost::testing::TempFolder dir("outpost-killed");
    const std::string before = "open, WORKER_UNITS 0, Total_WORKER_UNITS 0, PlayerRank 0";
    const std::string after = "closed, WORKER_UNITS 12, Total_WORKER_UNITS 12, PlayerRank 1";
    int boundaries = 0;
    for (int killAfter = 1; killAfter <= 12; ++killAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killAfter));
        PlayAndKill(dir.path, [killAfter](TestWorld& world) {
            MissionFixture<outpost::MissionController> f{world, 7};
            f.mission->missionFinalValue = 5;
            f.mission->missionRewardsData = {&f.pickup, 12, outpost::MissionType::NO_MISSION};
            f.Enable();
            KillAfterWrites(world, killAfter);
            f.StartWork();
            world.StepFrames(10);
        });
        const std::string saved = SavedCompletion(dir.path);
        if (saved == after) break;
        EXPECT_EQ(saved, before);
        if (saved != before) break;
        boundaries += 1;
    }
    EXPECT_EQ(SavedCompletion(dir.path), after);
    EXPECT_EQ(boundaries, 4) << "the record, the balance, its total and the rank are four writes";
}

// The disk fills up before the completion: nothing of it is kept, and the session says which
// event was lost with the keys it would have written.
TEST(MissionKilledMidSave, ACompletionRefusedByAFullDiskIsNamedAndLeavesTheMissionOpen) {
    outpost::testing::TempFolder dir("outpost-full");
    const std::string report = outpost::testing::RunInChild([&]() -> std::string {
        TestWorld world({.dataDir = dir.path});
        MissionFixture<outpost::MissionController> f{world, 7};
        f.mission->missionFinalValue = 5;
        f.mission->missionRewardsData = {&f.pickup, 12, outpost::MissionType::NO_MISSION};
        f.Enable();
        auto sizeOf = [](const fs::path& file) {
            std::error_code absent;
            const std::uintmax_t size = fs::file_size(file, absent);
            return absent ? 0 : size;
        };
        const fs::path file = dir.path / "preferences.sqlite3";
        const rlim_t full = std::max(sizeOf(file), sizeOf(file.string() + "-wal"));
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{full, full};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
        f.StartWork();
        world.StepFrames(10);
        const auto* store = world.engine().preferences();
        return std::to_string(store->FailedWrites()) + ": " + store->RefusedSummary();
    });
    EXPECT_EQ(report, "1: mission 7 completed (MissionsData, WORKER_UNITS, Total_WORKER_UNITS, PlayerRank)");
    EXPECT_EQ(SavedCompletion(dir.path), "open, WORKER_UNITS 0, Total_WORKER_UNITS 0, PlayerRank 0");
}

// Money charged is stored with the mission that took it: whatever the crash point, the balance and
// the paid-in amount the next launch reads add up to what the player had.
TEST(MissionKilledMidSave, APurchaseKilledAtAnyWriteKeepsEveryCoinChargedWithItsMission) {
    constexpr int kMoney = 35;
    std::vector<int> paidInSeen;
    for (int killAfter = 1; killAfter <= 10; ++killAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killAfter));
        outpost::testing::TempFolder dir("outpost-killed");
        PlayAndKill(dir.path, [killAfter](TestWorld& world) {
            MissionFixture<outpost::PurchaseMissionController> f{world, 21};
            f.mission->purchaseCost = 50;
            f.game.save->SetCurrencyAmount(CurrencyTypes::MONEY, kMoney);
            f.mission->EnableMissionEventCallback(21);
            KillAfterWrites(world, killAfter);
            f.StartWork();
            world.StepSeconds(1);
        });
        auto store = engine::PreferenceStore::Open(dir.path / "preferences.sqlite3");
        ASSERT_NE(store, nullptr);
        std::smatch paid;
        const std::string record = store->GetString("MissionsData");
        const std::regex progress("\"missionProgress\":([0-9]+)");
        const int paidIn = std::regex_search(record, paid, progress) ? std::stoi(paid[1]) : 0;
        EXPECT_EQ(store->GetInt("MONEY") + paidIn, kMoney) << record;
        paidInSeen.push_back(paidIn);
    }
    // Three steps of 10, and one more of 10 that the last 5 may start.
    EXPECT_THAT(paidInSeen, ::testing::ElementsAre(0, 0, 10, 10, 20, 20, 30, 30, 40, 40));
}

}  // namespace
