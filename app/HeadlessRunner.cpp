/*
 * Plays the game without a window: claims the data directory, builds an engine on a manual clock,
 * ticks it a fixed number of times and prints what became of the session. Run holds the claim
 * while RunClaimed sets up the platform plug-ins, the framework and the loader scene, in that
 * order. The report is printed while the scene and the services are still up; shutdown and the
 * last save follow. The exit code is decided at the very end.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <string>

#include "app/AutoWorker.h"
#include "app/ExitCode.h"
#include "app/FrameworkStartup.h"
#include "app/PlayerMessages.h"
#include "engine/Application.h"
#include "engine/DataDirectory.h"
#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/HeadlessClock.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "game/missions/MissionController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/DesignEvents.h"
#include "game/state/Epoch.h"
#include "game/state/LevelLoader.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "platform/analytics/DesignEventSdk.h"
#include "platform/plugins/LocalePlugin.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "sdk/privacy/IConsentService.h"

namespace outpost {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// The loader hands over to the level at the end of its first frame; a level missing by the end of
// the second never comes.
constexpr std::uint64_t kLevelLoadFrames = 2;

// Tells a directory in use by another game apart from other refusals, in the advice as well as in
// the exit code.
int RefuseDataDir(const std::filesystem::path& folder, const engine::DataDirectory::Claimed& claimed,
                  std::ostream& err) {
    const bool inUse = claimed.problem == engine::DataDirectory::Problem::InUse;
    err << "outpost: error: cannot use the data directory '" << folder.string() << "': " << claimed.reason << ". "
        << (inUse ? "Quit that game first, or choose" : "Choose") << " another folder with --data-dir.\n";
    return inUse ? kExitDataInUse : kExitUsage;
}

// Stamps count seconds from 2021-01-01 00:00:00 UTC.
std::string UtcTime(std::int32_t stamp) {
    // The sum is made in 64 bits because a large stamp added to the origin would not fit in 32. A
    // stamp of 86400 prints as 2021-01-02 00:00:00 UTC.
    const auto seconds = static_cast<std::time_t>(static_cast<std::int64_t>(Epoch::kOriginUnixSeconds) + stamp);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Gives the stored number, "unreadable" when the key exists but yields no integer, or "none" when
// there is no such key.
std::string SavedInt(const std::string& key) {
    if (auto value = engine::Preferences::TryGetInt(key)) return std::to_string(*value);
    return engine::Preferences::HasKey(key) ? "unreadable" : "none";
}

// These are the amounts the running game holds in memory.
void PrintBalances(std::ostream& out, const SaveSystem& save) {
    out << "balances: MONEY " << save.GetCurrencyAmount(CurrencyTypes::MONEY) << ", WORKER_UNITS "
        << save.GetCurrencyAmount(CurrencyTypes::WORKER_UNITS) << ", Total_WORKER_UNITS " << save.GetTotalWorkUnits()
        << '\n';
}

// What the next launch will read, which differs from the balances above when writes failed.
void PrintSavedBalances(std::ostream& out) {
    out << "saved balances: MONEY " << SavedInt(CurrencyKey(CurrencyTypes::MONEY)) << ", WORKER_UNITS "
        << SavedInt(CurrencyKey(CurrencyTypes::WORKER_UNITS)) << ", Total_WORKER_UNITS "
        << SavedInt("Total_" + CurrencyKey(CurrencyTypes::WORKER_UNITS)) << '\n';
}

// Lists each mission found in the scene and joins it to the saved records by mission ID. A mission
// without a record shows only whether it is open or closed.
void PrintMissions(std::ostream& out, const SaveData& data) {
    out << "missions (stamps count seconds from 2021-01-01 00:00:00 UTC):\n";
    for (const auto* mission : engine::FindObjectsOfType<MissionController>(true)) {
        if (mission->MissionID() == 0) {  // its chunk has not been switched on: nothing numbered it
            out << "  " << mission->gameObject().name() << ": locked\n";
            continue;
        }
        out << "  #" << mission->MissionID() << ' ' << mission->gameObject().name() << ": "
            << (mission->MissionEnabled() ? "open" : "closed");
        for (const auto& record : data.AllMissions.missionData) {
            if (record.missionID != mission->MissionID()) continue;
            out << ", saved " << (record.missionCompleted ? "completed" : "not completed") << " (stamp "
                << record.timeStamp << " = " << UtcTime(record.timeStamp) << ")";
        }
        // Either routine means that the mission is waiting to be restarted.
        if (mission->IsRoutineRunning("RestartMission") || mission->IsRoutineRunning("RestartMissionCustomTimed"))
            out << ", waiting for its replay";
        out << '\n';
    }
}

// Prints nothing when the scene has no commander, and passes over empty places in the squad.
void PrintSquad(std::ostream& out) {
    const auto* commander = engine::FindObjectOfType<CharacterTargetMover>();
    if (!commander) return;
    const engine::Vector3 at = commander->transform().position();
    out << "commander at x " << std::fixed << std::setprecision(1) << at.x << ", z " << at.z << '\n';
    out << "squad:";
    for (const auto& member : commander->FollowingPlayers())
        if (member) out << ' ' << member->gameObject().name();
    out << '\n';
}

void PrintUnsaved(std::ostream& out, const engine::PreferenceStore& store) {
    if (store.FailedWrites() == 0) return;
    out << "not saved: " << store.FailedWrites() << " changes could not be written to '" << store.File().string()
        << "'\n";
}

}  // namespace

int HeadlessRunner::Run(std::ostream& out) { return Run(out, std::cerr); }

// messages and claimed are locals here so that both outlive the engine, which RunClaimed creates
// and destroys.
int HeadlessRunner::Run(std::ostream& out, std::ostream& err) {
    PlayerMessages messages(err);
    const auto claimed = engine::DataDirectory::Claim(options_.dataDir);
    if (!claimed.directory) return RefuseDataDir(options_.dataDir, claimed, err);
    return RunClaimed(claimed.directory->path(), out, err);
}

// Expects a directory that is already claimed. The order of the steps matters: the engine comes
// before the plug-ins, the plug-ins before the framework that calls them, and the framework before
// the first scene.
int HeadlessRunner::RunClaimed(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    platform::DesignEventSdk::Reset();  // a run is a launch of its own
    DesignEvents::Connect({&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    engine::Application::Configure({options_.assetsDir, dataDir, dataDir / "cache"}, true);
    engine::EngineOptions engineOptions;
    engineOptions.clock = std::make_unique<engine::HeadlessClock>();
    engineOptions.seed = options_.seed;
    engine::Engine engine(std::move(engineOptions));
    // The code further down dereferences preferences(), so the run must stop here without a store.
    // The framework has not started yet and needs no shutdown.
    if (!engine.preferences()) {
        err << "outpost: error: the saved game in '" << dataDir.string()
            << "' cannot be opened (see above), so nothing could be kept.\n";
        return kExitFailed;
    }

    // Declared after the engine, so both plug-ins are destroyed before it, yet they are still
    // there when the framework quits.
    platform::PrivacyPopupPlugin privacyPopup(std::make_unique<platform::PolicyPopupPresenter>(options_.privacyPopup));
    platform::LocalePlugin locale(platform::LocalePlugin::FromEnvironment());
    FrameworkStartup::OnApplicationLoad();
    if (options_.autowork) AutoWorker::Spawn();
    engine.scenes().LoadScene(LevelLoader::kLoaderScene);
    RunFrames(engine);
    const std::uint64_t frames = engine.time().frameCount;  // the frames that ran, not the ones planned
    // A run shorter than two frames cannot tell whether a level would have come, so it is not
    // reported as a failure. With 0.01 seconds, one frame runs and the loader scene is accepted as
    // the end state.
    const bool failedToLoad = frames >= kLevelLoadFrames && !LevelLoaded();
    // Must come before OnApplicationQuit: the summary reads live scene objects, and PrintConsent
    // needs a service that quitting uninstalls.
    PrintSummary(out, frames);
    out << "privacy popup: shown " << privacyPopup.timesShown() << ", accepted " << privacyPopup.timesAccepted()
        << '\n';
    PrintConsent(out);
    FrameworkStartup::OnApplicationQuit();
    engine.Tick(kFrameSeconds);  // lets the framework's objects go
    engine::Preferences::Save();  // the process ends next: flush to disk

    // Tested only after shutdown and saving, so a failed run is closed down like a good one. A
    // missing level is reported ahead of lost writes, as both give the same exit code.
    if (failedToLoad) {
        err << "outpost: error: no level could be loaded, the game is still in \""
            << engine.scenes().GetActiveScene().name() << "\". The messages above say why; check the scene documents in '"
            << (options_.assetsDir / "scenes").string() << "' (outpost --check-assets lists their errors).\n";
        return kExitFailed;
    }
    // The count is read again after the final Save, because writes can also fail after the summary
    // was printed.
    if (const auto lost = engine.preferences()->FailedWrites(); lost > 0) {
        err << "outpost: error: " << lost << " changes were not saved to '" << engine.preferences()->File().string()
            << "'; this session's progress is not kept.\n";
        return kExitFailed;
    }
    return kExitOk;
}

void HeadlessRunner::RunFrames(engine::Engine& engine) const {
    // Rounded, not truncated, since a quotient may land just under a whole number. 2 seconds give
    // 120 frames, and 0.01 seconds give 0.6, which rounds to 1.
    const auto frames = static_cast<std::uint64_t>(std::llround(options_.seconds / kFrameSeconds));
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Game time, so the stick waits while the game is paused (the consent popup pauses it).
        if (options_.stick) options_.stick->Apply(engine.time().time, engine.input());
        // The stick is set before the tick, so the frame about to run already sees it.
        engine.Tick(kFrameSeconds);
        // Checked once, right after the second tick (i is 1). Leaving early is why the caller asks
        // the engine for the frame count.
        if (i + 1 == kLevelLoadFrames && !LevelLoaded()) return;  // idling in the loader helps nobody
    }
}

// Leaving the loader scene is not enough: the new scene must also contain a SaveSystem. It asks
// the current engine, so it can only be called while one exists.
bool HeadlessRunner::LevelLoaded() {
    return engine::Engine::Current()->scenes().GetActiveScene().name() != LevelLoader::kLoaderScene &&
           engine::FindObjectOfType<SaveSystem>() != nullptr;
}

void HeadlessRunner::PrintConsent(std::ostream& out) {
    using Talvik::Privacy::ConsentType;
    auto* consent = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
    // Without a consent service the line is left out altogether.
    if (!consent) return;
    out << "consent:";
    for (ConsentType type : Talvik::Privacy::kSingleConsentTypes)
        out << ' ' << ToString(type) << ' ' << ToString(consent->GetConsentStatus(type));
    out << '\n';
}

// Derives game time from the frames that ran, so 90 frames print as 1.5 s. It needs a current
// engine with an open preference store.
void HeadlessRunner::PrintSummary(std::ostream& out, std::uint64_t frames) const {
    auto& engine = *engine::Engine::Current();
    out << "Outpost: " << std::fixed << std::setprecision(1) << static_cast<double>(frames) * kFrameSeconds
        << " s of game time (" << frames << " frames) in \"" << engine.scenes().GetActiveScene().name() << "\"\n";
    out << "design events:";
    for (const auto& name : platform::DesignEventSdk::EventNames()) out << ' ' << name;
    out << '\n';
    PrintUnsaved(out, *engine.preferences());
    SaveSystem* save = engine::FindObjectOfType<SaveSystem>();
    // The stored balances can be read without a level, so they are printed even when the rest of
    // the summary has no data.
    if (!save || !save->saveData) {
        out << "no level with saved state is loaded\n";
        PrintSavedBalances(out);
        return;
    }
    const SaveData& data = *save->saveData;
    PrintBalances(out, *save);
    PrintSavedBalances(out);
    // A rank at or past the end of the table has no name and prints as "?".
    const auto& ranks = data.playerDamageModifierPerRank.data;
    out << "rank: " << data.playerRank << ' '
        << (data.playerRank < static_cast<int>(ranks.size()) ? ranks[static_cast<std::size_t>(data.playerRank)].rankName
                                                            : std::string("?"))
        << '\n';
    PrintSquad(out);
    PrintMissions(out, data);
}

}  // namespace outpost
