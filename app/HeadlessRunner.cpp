#include "app/HeadlessRunner.h"

#include <cmath>
#include <iomanip>
#include <ostream>

#include "app/AutoWorker.h"
#include "app/FrameworkStartup.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/HeadlessClock.h"
#include "engine/Preferences.h"
#include "framework/core/Core.h"
#include "game/missions/MissionController.h"
#include "game/state/DesignEvents.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"
#include "levels/GameScenes.h"
#include "platform/analytics/DesignEventSdk.h"
#include "platform/plugins/LocalePlugin.h"
#include "platform/plugins/PolicyPopupPresenter.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "sdk/privacy/IConsentService.h"

namespace outpost {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}  // namespace

int HeadlessRunner::Run(std::ostream& out) {
    std::filesystem::create_directories(options_.dataDir);
    platform::DesignEventSdk::Reset();  // a run is a launch of its own
    DesignEvents::Connect({&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    engine::Application::Configure({options_.assetsDir, options_.dataDir, options_.dataDir / "cache"}, true);
    engine::EngineOptions engineOptions;
    engineOptions.clock = std::make_unique<engine::HeadlessClock>();
    engineOptions.seed = options_.seed;
    engine::Engine engine(std::move(engineOptions));
    if (!engine.preferences()) return 1;

    platform::PrivacyPopupPlugin privacyPopup(std::make_unique<platform::PolicyPopupPresenter>(options_.privacyPopup));
    platform::LocalePlugin locale(platform::LocalePlugin::FromEnvironment());
    FrameworkStartup::OnApplicationLoad();
    GameScenes::Register(engine.scenes());
    if (options_.autowork) {
        auto& bot = engine::GameObject::Create("AutoWorker");
        bot.AddComponent<AutoWorker>();
        engine::DontDestroyOnLoad(bot);
    }
    engine.scenes().LoadScene("Loader");
    const auto frames = static_cast<std::uint64_t>(std::llround(options_.seconds / kFrameSeconds));
    for (std::uint64_t i = 0; i < frames; ++i) engine.Tick(kFrameSeconds);
    PrintSummary(out, frames);
    out << "privacy popup: shown " << privacyPopup.timesShown() << ", accepted " << privacyPopup.timesAccepted()
        << '\n';
    PrintConsent(out);
    FrameworkStartup::OnApplicationQuit();
    engine.Tick(kFrameSeconds);  // lets the framework's objects go
    return 0;
}

void HeadlessRunner::PrintConsent(std::ostream& out) {
    using Talvik::Privacy::ConsentType;
    auto* consent = Talvik::Core::GetService<Talvik::Privacy::IConsentService>();
    if (!consent) return;
    out << "consent:";
    for (ConsentType type : Talvik::Privacy::kSingleConsentTypes)
        out << ' ' << ToString(type) << ' ' << ToString(consent->GetConsentStatus(type));
    out << '\n';
}

void HeadlessRunner::PrintSummary(std::ostream& out, std::uint64_t frames) const {
    auto& scene = engine::Engine::Current()->scenes().GetActiveScene();
    out << "Outpost: " << std::fixed << std::setprecision(1) << static_cast<double>(frames) * kFrameSeconds
        << " s of game time (" << frames << " frames) in \"" << scene.name() << "\"\n";
    out << "design events:";
    for (const auto& name : platform::DesignEventSdk::EventNames()) out << ' ' << name;
    out << '\n';
    SaveSystem* save = engine::FindObjectOfType<SaveSystem>();
    if (!save || !save->saveData) {
        out << "no level with saved state is loaded\n";
        return;
    }
    const SaveData& data = *save->saveData;
    out << "balances: MONEY " << save->GetCurrencyAmount(CurrencyTypes::MONEY) << ", WORKER_UNITS "
        << save->GetCurrencyAmount(CurrencyTypes::WORKER_UNITS) << ", Total_WORKER_UNITS " << save->GetTotalWorkUnits()
        << '\n';
    const auto& ranks = data.playerDamageModifierPerRank.data;
    out << "rank: " << data.playerRank << ' '
        << (data.playerRank < static_cast<int>(ranks.size()) ? ranks[static_cast<std::size_t>(data.playerRank)].rankName
                                                            : std::string("?"))
        << '\n';
    out << "missions:\n";
    for (const auto* mission : engine::FindObjectsOfType<MissionController>(true)) {
        out << "  #" << mission->MissionID() << ' ' << mission->gameObject().name() << ": "
            << (mission->MissionEnabled() ? "open" : "closed");
        for (const auto& record : data.AllMissions.missionData) {
            if (record.missionID != mission->MissionID()) continue;
            out << ", saved " << (record.missionCompleted ? "completed" : "not completed") << " (stamp " << record.timeStamp
                << ")";
        }
        if (mission->IsRoutineRunning("RestartMission") || mission->IsRoutineRunning("RestartMissionCustomTimed"))
            out << ", waiting for its replay";
        out << '\n';
    }
}

}  // namespace outpost
