/*
 * Takes one game from claiming its data directory to the final save. Start claims the folder if
 * Claim has not done so, configures the application, builds the engine, then connects the
 * plug-ins, loads the framework and requests the first scene. SceneArrived tells whether that
 * scene came, ReportMissingScene words the failure, and End shuts the framework down and flushes
 * the save. phase_ holds the order New, Claimed, Started, Ended. Claim and Start return an exit
 * code when refused and nullopt to go on.
 */
#include "app/GameSession.h"

#include <cassert>
#include <ostream>

#include "app/AutoWorker.h"
#include "app/ExitCode.h"
#include "app/FrameworkStartup.h"
#include "app/PublisherConnection.h"
#include "engine/Application.h"
#include "engine/DataDirectory.h"
#include "engine/Engine.h"
#include "engine/FindObjects.h"
#include "engine/HeadlessClock.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "game/state/DesignEvents.h"
#include "game/state/LevelLoader.h"
#include "game/state/SaveSystem.h"
#include "platform/analytics/DesignEventSdk.h"
#include "platform/plugins/IPrivacyPopupPresenter.h"
#include "platform/plugins/LocalePlugin.h"
#include "platform/plugins/PrivacyPopupPlugin.h"
#include "platform/plugins/RemoteConfigPlugin.h"
#include "sdk/host/DesignEventQueue.h"
#include "tools/publisher-emulator/PublisherEmulator.h"

namespace outpost {

// The stream is kept by reference and has to outlive the session. The argument is moved from here,
// so the body must read options_, not options.
GameSession::GameSession(Options options, std::ostream& err)
    : options_(std::move(options)), err_(err), messages_(err) {
    assert(options_.privacyPopup && "the game asks for consent on a fresh save: something must show the popup");
}

// A session whose Start was refused is still New or Claimed, so it may be destroyed without End.
GameSession::~GameSession() {
    assert(phase_ != Phase::Started && "a started session ends with End, which saves");
    if (designEvents_) DesignEvents::Disconnect();  // the sink points into this session
}

const std::filesystem::path& GameSession::dataDir() const {
    assert(directory_ && "the data directory is known once claimed");
    return directory_->path();
}

// May be called ahead of Start, for a caller that needs dataDir early. A refusal leaves phase_ at
// New. A folder in use gives exit code 3, any other problem 2.
std::optional<int> GameSession::Claim() {
    assert(phase_ == Phase::New && "a session claims its folder once");
    auto claimed = engine::DataDirectory::Claim(options_.dataDir);
    if (!claimed.directory) {
        const bool inUse = claimed.problem == engine::DataDirectory::Problem::InUse;
        err_ << "outpost: error: cannot use the data directory '" << options_.dataDir.string()
             << "': " << claimed.reason << ". " << (inUse ? "Quit that game first, or choose" : "Choose")
             << " another folder with --data-dir.\n";
        return inUse ? kExitDataInUse : kExitUsage;
    }
    directory_ = std::move(claimed.directory);
    phase_ = Phase::Claimed;
    return std::nullopt;
}

void GameSession::Configure(const std::filesystem::path& dataDir) const {
    platform::DesignEventSdk::Reset();  // a run is a launch of its own
    engine::Application::Configure({options_.assetsDir, dataDir, dataDir / "cache"}, options_.batchMode);
}

std::optional<int> GameSession::Start() {
    if (phase_ == Phase::New) {
        if (auto refused = Claim()) return refused;
    }
    assert(phase_ == Phase::Claimed && "a session starts once");
    // Has to come before the framework loads, which reads Application::dataPath() to find the
    // localization folder.
    Configure(dataDir());
    engine::EngineOptions engineOptions;
    if (options_.frameClock) engineOptions.clock = std::make_unique<engine::HeadlessClock>();
    engineOptions.seed = options_.seed;
    engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
    // End uses preferences() without a null test and relies on this refusal.
    if (!engine_->preferences()) {
        err_ << "outpost: error: the saved game in '" << dataDir().string()
             << "' cannot be opened (see above), so nothing could be kept.\n";
        return kExitFailed;
    }
    // phase_ moves to Started only once this succeeds; after a refusal End must not be called.
    if (auto refused = StartGame()) return refused;
    phase_ = Phase::Started;
    return std::nullopt;
}

std::optional<int> GameSession::StartGame() {
    auto& scenes = engine_->scenes();
    // Runs before the HasScene test, so a scene registered here can be named as the first one.
    if (options_.registerScenes) options_.registerScenes(scenes);
    // A scene the runner names must exist before anything runs; the loader's own failure shows
    // as no level coming.
    const std::string first = options_.firstScene.value_or(LevelLoader::kLoaderScene);
    if (options_.firstScene && !scenes.HasScene(first)) {
        err_ << "outpost: error: there is no scene \"" << first << "\" in '" << options_.assetsDir.string() << "'\n";
        return kExitUsage;
    }
    // Moves the presenter out of options_, which no longer holds it afterwards; this step cannot
    // be repeated.
    privacyPopupPlugin_ = std::make_unique<platform::PrivacyPopupPlugin>(std::move(options_.privacyPopup));
    locale_ = std::make_unique<platform::LocalePlugin>(platform::LocalePlugin::FromEnvironment());
    publisher_ = std::make_unique<PublisherConnection>(options_.assetsDir);
    // Needs publisher_ first, as the address is built on its base URL. The cache file lives in the
    // claimed data directory.
    remoteConfig_ = std::make_unique<platform::RemoteConfigPlugin>(
        publisher_->baseUrl() + publisher::PublisherEmulator::kRemoteConfigRoute, dataDir() / "remote-config-cache.json");
    // The game sends its launch event before anyone is asked for consent; it waits here.
    designEvents_ = std::make_unique<Nym::DesignEventQueue>(
        Nym::DesignEventQueue::Sdk{&platform::DesignEventSdk::Initialize, &platform::DesignEventSdk::NewDesignEvent});
    // The callbacks hold a bare pointer to the queue, so they must be disconnected before
    // designEvents_ is destroyed.
    DesignEvents::Connect({[queue = designEvents_.get()] { queue->Initialize(); },
                           [queue = designEvents_.get()](std::string_view name) { queue->Send(name); }});
    // The plug-ins the services call have to exist by now, so their construction stays above this
    // line.
    FrameworkStartup::OnApplicationLoad();
    designEvents_->Attach();
    // The bot's object is marked to survive scene loads, so it can be spawned before the first
    // scene is requested.
    if (options_.autowork) AutoWorker::Spawn();
    // Returning nullopt does not promise that the scene loaded; SceneArrived answers that.
    scenes.LoadScene(first);
    return std::nullopt;
}

bool GameSession::SceneArrived() const {
    const std::string& active = engine_->scenes().GetActiveScene().name();
    if (options_.firstScene) return active == *options_.firstScene;
    // Leaving the loader is not enough: a level counts only with a SaveSystem in it. A scene named
    // by the runner is matched by name alone, so it may lack one.
    return active != LevelLoader::kLoaderScene && engine::FindObjectOfType<SaveSystem>() != nullptr;
}

// Writes the error to the stream and returns a version of it for the caller to show: what failed,
// where to look, then the last errors logged.
std::vector<std::string> GameSession::ReportMissingScene() {
    const std::string active = engine_->scenes().GetActiveScene().name();
    const std::string what = options_.firstScene ? "the scene \"" + *options_.firstScene + "\" could not be loaded"
                                                 : "no level could be loaded, the game is still in \"" + active + "\"";
    const std::string where = (options_.assetsDir / "scenes").string();
    err_ << "outpost: error: " << what << ". The messages above say why; check the scene documents in '" << where
         << "' (outpost --check-assets lists their errors).\n";
    std::vector<std::string> lines{"Outpost cannot start: " + what + ".", "Check the scene documents in '" + where +
                                                                              "' (outpost --check-assets lists their errors)."};
    for (std::string& error : messages_.LastErrors()) lines.push_back(std::move(error));
    return lines;
}

int GameSession::End(int code) {
    assert(phase_ == Phase::Started && "only a started session ends");
    // Set first, so the destructor's assertion also holds when the save fails below.
    phase_ = Phase::Ended;
    FrameworkStartup::OnApplicationQuit();
    engine_->Tick(kFrameSeconds);  // lets the framework's objects go
    engine::Preferences::Save();   // the process ends next: flush to disk
    // Asked after Save, so writes that fail in the final flush count too. Lost changes override
    // the run's own result: code 0 with 2 failed writes returns 1.
    if (const auto lost = engine_->preferences()->FailedWrites(); lost > 0) {
        err_ << "outpost: error: " << lost << " changes were not saved to '" << engine_->preferences()->File().string()
             << "'; this session's progress is not kept.\n";
        err_ << "outpost: error: not saved: " << engine_->preferences()->RefusedSummary() << "\n";
        return kExitFailed;
    }
    return code;
}

}  // namespace outpost
