/*
 * Plays one game session without a window and prints a report taken from the live game. Run starts
 * the session, ticks the planned frames with any scripted stick applied before each one, prints
 * the summary and the consent state, and ends the session last. That order matters, because the
 * printers look up the engine, its objects, its preferences and a service while the session is
 * still up. Game state goes to `out`, while start-up refusals and a missing scene are told on
 * `err`.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <string>

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "engine/AdvertisingIdentifier.h"
#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "game/missions/MissionController.h"
#include "game/squad/CharacterTargetMover.h"
#include "game/squad/PlayerAIController.h"
#include "game/state/Epoch.h"
#include "game/state/LevelLoader.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "platform/analytics/DesignEventSdk.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "sdk/privacy/IConsentService.h"

namespace outpost {
namespace {
constexpr double kFrameSeconds = GameSession::kFrameSeconds;
// Stamps count seconds from 2021-01-01 00:00:00 UTC.
std::string UtcTime(std::int32_t stamp) {
    // Adds in 64 bits, since the origin plus a late stamp can pass the 32-bit range. A stamp of
    // 86400 prints as 2021-01-02 00:00:00 UTC.
    const auto seconds = static_cast<std::time_t>(static_cast<std::int64_t>(Epoch::kOriginUnixSeconds) + stamp);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Keeps three cases apart: a stored number, a key that exists but yields no integer
// ("unreadable"), and a key that is not there ("none").
std::string SavedInt(const std::string& key) {
    if (auto value = engine::Preferences::TryGetInt(key)) return std::to_string(*value);
    return engine::Preferences::HasKey(key) ? "unreadable" : "none";
}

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

void PrintMissions(std::ostream& out, const SaveData& data) {
    out << "missions (stamps count seconds from 2021-01-01 00:00:00 UTC):\n";
    for (const auto* mission : engine::FindObjectsOfType<MissionController>(true)) {
        if (mission->MissionID() == 0) {  // its chunk has not been switched on: nothing numbered it
            out << "  " << mission->gameObject().name() << ": locked\n";
            continue;
        }
        out << "  #" << mission->MissionID() << ' ' << mission->gameObject().name() << ": "
            << (mission->MissionEnabled() ? "open" : "closed");
        // Goes through the whole list without stopping at a match, so two records with one ID
        // would both be printed, and a mission without a record gets no saved part.
        for (const auto& record : data.AllMissions.missionData) {
            if (record.missionID != mission->MissionID()) continue;
            out << ", saved " << (record.missionCompleted ? "completed" : "not completed") << " (stamp "
                << record.timeStamp << " = " << UtcTime(record.timeStamp) << ")";
        }
        if (mission->IsRoutineRunning("RestartMission") || mission->IsRoutineRunning("RestartMissionCustomTimed"))
            out << ", waiting for its replay";
        out << '\n';
    }
}

// Prints nothing without a commander in the scene, and passes over empty slots in the squad. The
// fixed one-decimal format set here stays on the stream for whatever is printed next.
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
        << "': " << store.RefusedSummary() << '\n';
}

}  // namespace

int HeadlessRunner::Run(std::ostream& out) { return Run(out, std::cerr); }

int HeadlessRunner::Run(std::ostream& out, std::ostream& err) {
    GameSession::Options session;
    session.dataDir = options_.dataDir;
    session.assetsDir = options_.assetsDir;
    session.seed = options_.seed;
    session.batchMode = true;
    session.frameClock = true;
    session.autowork = options_.autowork;
    session.privacyPopup = std::make_unique<platform::PolicyPopupPresenter>(options_.privacyPopup);
    GameSession game(std::move(session), err);
    if (auto refused = game.Start()) return *refused;

    engine::Engine& engine = game.engine();
    RunFrames(game);
    const std::uint64_t frames = engine.time().frameCount;  // the frames that ran, not the ones planned
    PrintSummary(out, frames);
    out << "privacy popup: shown " << game.privacyPopup().timesShown() << ", accepted "
        << game.privacyPopup().timesAccepted() << '\n';
    PrintConsent(out);
    // A run of fewer than two frames ends before the scene is due, so it is not blamed for a
    // missing one: 0.01 s rounds to 1 frame and still asks for kExitOk.
    if (frames >= GameSession::kSceneLoadFrames && !game.SceneArrived()) {
        // Before the shut-down, so that a note of changes it could not save comes after it.
        game.ReportMissingScene();
        return game.End(kExitFailed);
    }
    return game.End(kExitOk);
}

void HeadlessRunner::RunFrames(GameSession& game) const {
    engine::Engine& engine = game.engine();
    // Rounds instead of truncating, because the quotient of two doubles may fall just short of a
    // whole number. 60 s gives 3600 frames, and 0.02 s, or 1.2 frames, gives 1.
    const auto frames = static_cast<std::uint64_t>(std::llround(options_.seconds / kFrameSeconds));
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Game time, so the stick waits while the game is paused (the consent popup pauses it).
        if (options_.stick) options_.stick->Apply(engine.time().time, engine.input());
        engine.Tick(kFrameSeconds);
        // The check is made at one frame only, the one with i = 1, when i + 1 reaches 2. After the
        // early return Run finds the same scene missing and reports it.
        if (i + 1 == GameSession::kSceneLoadFrames && !game.SceneArrived()) return;  // idling in the loader helps nobody
    }
}

void HeadlessRunner::PrintConsent(std::ostream& out) {
    using Talvik::Privacy::ConsentStatus;
    using Talvik::Privacy::ConsentType;
    // Without a registered consent service the whole section is left out, the device's part
    // included.
    auto* consent = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
    if (!consent) return;
    out << "consent:";
    for (ConsentType type : Talvik::Privacy::kSingleConsentTypes) {
        if (type == ConsentType::AdvertisingIdentifier) continue;  // not the player's answer: below
        out << ' ' << ToString(type) << ' ' << ToString(consent->GetConsentStatus(type));
    }
    out << '\n';
    // The player is never asked for this one: the device's tracking switch answers it.
    const ConsentStatus status = consent->GetConsentStatus(ConsentType::AdvertisingIdentifier);
    const engine::AdvertisingIdentifier::Settings device = engine::AdvertisingIdentifier::Current();
    out << "advertising identifier: asked of the device, not the player; ";
    // Support is tested first, then an Unknown status, so the device's tracking setting is quoted
    // only once an answer exists. The status in brackets comes from the consent service, which
    // lets a reader compare the two.
    if (!device.supported)
        out << "the device has no such request";
    else if (status == ConsentStatus::Unknown)
        out << "no answer yet";
    else
        out << "it answered tracking " << (device.limitAdTracking ? "limited" : "allowed");
    out << " (" << ToString(status) << ")\n";
}

void HeadlessRunner::PrintSummary(std::ostream& out, std::uint64_t frames) const {
    auto& engine = *engine::Engine::Current();
    out << "Outpost: " << std::fixed << std::setprecision(1) << static_cast<double>(frames) * kFrameSeconds
        << " s of game time (" << frames << " frames) in \"" << engine.scenes().GetActiveScene().name() << "\"\n";
    out << "design events:";
    for (const auto& name : platform::DesignEventSdk::EventNames()) out << ' ' << name;
    out << '\n';
    // Printed ahead of the level check, so lost changes are reported even when no level is loaded.
    PrintUnsaved(out, *engine.preferences());
    SaveSystem* save = engine::FindObjectOfType<SaveSystem>();
    if (!save || !save->saveData) {
        out << "no level with saved state is loaded\n";
        // Saved balances come from the preferences, not from a scene object, so they can be shown
        // without a level.
        PrintSavedBalances(out);
        return;
    }
    const SaveData& data = *save->saveData;
    PrintBalances(out, *save);
    PrintSavedBalances(out);
    const auto& ranks = data.playerDamageModifierPerRank.data;
    // The rank is an index into the table, and one at or past its end prints "?": with 5 entries,
    // rank 4 has a name and rank 5 has not.
    out << "rank: " << data.playerRank << ' '
        << (data.playerRank < static_cast<int>(ranks.size()) ? ranks[static_cast<std::size_t>(data.playerRank)].rankName
                                                            : std::string("?"))
        << '\n';
    PrintSquad(out);
    PrintMissions(out, data);
}

}  // namespace outpost
