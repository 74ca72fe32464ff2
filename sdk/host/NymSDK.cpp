/*
 * Gives the game static calls and events for ads and remote configuration, backed by one component
 * per engine run. StartNymSDK creates that component and SetMechanisms installs the ad mechanisms;
 * until then readiness queries answer false and shows do nothing. Calls go down through Active()
 * to a mechanism, and outcomes come back as process-wide events raised by the lambdas in
 * SetAdEvents. OnDestroy latches wasDestroyed, after which neither Instance nor Active yields the
 * facade again in that run.
 */
#include "sdk/host/NymSDK.h"

#include <cassert>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Preferences.h"
#include "sdk/host/FirebaseRemoteConfig.h"
#include "sdk/host/InterstitialMechanism.h"
#include "sdk/host/RewardedMechanism.h"

namespace Nym {
namespace {
// Belongs to one run of the engine; a new engine (a restart in tests) starts clean.
struct HostState {
    // Set by OnDestroy and not cleared again in this run, so a late call during shutdown cannot
    // build a second facade.
    bool wasDestroyed = false;
    engine::Handle<NymSDK> instance;
};

HostState& state() {
    engine::Engine* running = engine::Engine::Current();
    assert(running && "the SDK runs inside a running engine");
    return running->Subsystem<HostState>();
}

// The facade's instance while it is active; readiness and show operations answer through it.
NymSDK* Active() {
    auto& s = state();
    // Unlike Instance(), this does not start the facade, so a readiness query builds no objects.
    return s.wasDestroyed ? nullptr : s.instance.get();
}
}  // namespace

// Process-wide, as subscribers may come from any thread and any engine.
NymSDK::Event NymSDK::VideoSuccessEvent;
NymSDK::Event NymSDK::VideoFailEvent;
NymSDK::Event NymSDK::VideoCancelEvent;
NymSDK::Event NymSDK::VideoDisplayEvent;
NymSDK::Event NymSDK::VideoClickEvent;
NymSDK::Event NymSDK::InterstitialCloseEvent;
NymSDK::Event NymSDK::InterstitialDisplayEvent;
NymSDK::Event NymSDK::InterstitialClickEvent;
NymSDK::Event NymSDK::InterstitialFailEvent;
NymSDK::Event NymSDK::InitializationStartEvent;
NymSDK::Event NymSDK::BannerDisplayEvent;
NymSDK::Event NymSDK::BackFromBackgroundEvent;
NymSDK::Event NymSDK::LoginInGCSuccessfullEvent;
NymSDK::Event NymSDK::LoginInGCFailEvent;
NymSDK::Event NymSDK::LoggedOutGC;
NymSDK::Event NymSDK::FbInitComplete;

void NymSDK::StartNymSDK() {
    auto& s = state();
    if (s.wasDestroyed || !engine::Application::isPlaying() || s.instance) return;
    auto& object = engine::GameObject::Create("NymSDK");
    auto& facade = object.AddComponent<NymSDK>();
    s.instance = facade;
    engine::DontDestroyOnLoad(object);
    // Only the exact value 1 counts; an unset preference reads as 0 and leaves interstitials on.
    if (engine::Preferences::GetInt("NymSDK_NO_ADS", 0) == 1) facade.noAds = true;
}

NymSDK* NymSDK::Instance() {
    auto& s = state();
    if (s.wasDestroyed) return nullptr;
    // StartNymSDK declines outside play mode; the handle then stays empty and null is returned.
    if (!s.instance) StartNymSDK();
    return s.instance.get();
}

bool NymSDK::WasDestroyed() { return state().wasDestroyed; }

bool NymSDK::IsInterstitialReady(const std::string& placement) {
    NymSDK* facade = Active();
    InterstitialMechanism* mechanism = facade ? facade->interstitialMechanism_.get() : nullptr;
    return mechanism && mechanism->IsInterstitialReady(placement);
}

void NymSDK::ShowInterstitial(const std::string& placement) {
    NymSDK* facade = Active();
    if (!facade || facade->noAds) return;
    if (InterstitialMechanism* mechanism = facade->interstitialMechanism_.get()) mechanism->ShowInterstitial(placement);
}

bool NymSDK::IsRewardedReady(const std::string& placement) {
    NymSDK* facade = Active();
    RewardedMechanism* mechanism = facade ? facade->rewardedMechanism_.get() : nullptr;
    return mechanism && mechanism->IsRewardedReady(placement);
}

// Rewarded videos stay available under no-ads: the player asks for them.
void NymSDK::ShowRewarded(const std::string& placement) {
    NymSDK* facade = Active();
    if (!facade) return;
    if (RewardedMechanism* mechanism = facade->rewardedMechanism_.get()) mechanism->ShowRewarded(placement);
}

bool NymSDK::IsRewardedShowed() {
    NymSDK* facade = Active();
    RewardedMechanism* mechanism = facade ? facade->rewardedMechanism_.get() : nullptr;
    return mechanism && mechanism->IsRewardedShowed();
}

void NymSDK::DisableAds(bool pernament) {
    // Written before Instance() runs: if that call starts the facade, StartNymSDK already reads
    // the 1, and if the facade is gone the choice still holds for the next run.
    if (pernament) engine::Preferences::SetInt("NymSDK_NO_ADS", 1);
    // Goes through Instance() rather than Active(), so the flag has a facade to sit on even when
    // this is the first SDK call.
    if (NymSDK* facade = Instance()) facade->noAds = true;
}

std::string NymSDK::GetRemoteParameter(const std::string& key) { return FirebaseRemoteConfig::GetValueForKey(key); }

bool NymSDK::RemoteConfigFetched() { return FirebaseRemoteConfig::firebaseConfigFetched(); }

engine::Subscription NymSDK::SubscribeRemoteConfigFetched(std::function<void()> handler) {
    // Attaches to the static event itself, so a handler can be registered before the component or
    // the facade exists.
    return FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Subscribe(std::move(handler));
}

void NymSDK::SetMechanisms(InterstitialMechanism* interstitial, RewardedMechanism* rewarded) {
    interstitialMechanism_ = interstitial;
    rewardedMechanism_ = rewarded;
    SetAdEvents();
}

// The mechanisms' outcomes become the facade's events, which is all the game hears of them.
void NymSDK::SetAdEvents() {
    // Old subscriptions go first; otherwise a second SetMechanisms call with the same mechanism
    // would raise each facade event twice per outcome.
    mechanismSubscriptions_.clear();
    auto& subs = mechanismSubscriptions_;
    if (InterstitialMechanism* m = interstitialMechanism_.get()) {
        subs.push_back(m->InterstitialCloseEvent.Subscribe([] { InterstitialCloseEvent.Raise(); }));
        // The placement is dropped, since the facade's events carry no data.
        subs.push_back(m->InterstitialDisplayEvent.Subscribe([](std::string) { InterstitialDisplayEvent.Raise(); }));
        subs.push_back(m->InterstitialClickEvent.Subscribe([] { InterstitialClickEvent.Raise(); }));
        subs.push_back(m->InterstitialFailEvent.Subscribe([] { InterstitialFailEvent.Raise(); }));
    }
    if (RewardedMechanism* m = rewardedMechanism_.get()) {
        subs.push_back(m->VideoCanceledEvent.Subscribe([] { VideoCancelEvent.Raise(); }));
        subs.push_back(m->VideoClickEvent.Subscribe([] { VideoClickEvent.Raise(); }));
        subs.push_back(m->VideoSuccessEvent.Subscribe([] { VideoSuccessEvent.Raise(); }));
        subs.push_back(m->VideoFailEvent.Subscribe([](std::string) { VideoFailEvent.Raise(); }));
        subs.push_back(m->VideoDisplayEvent.Subscribe([](std::string) { VideoDisplayEvent.Raise(); }));
    }
}

void NymSDK::OnDestroy() {
    // Ends the forwarding, so a mechanism that outlives the facade no longer raises the static
    // events through it.
    mechanismSubscriptions_.clear();
    state().wasDestroyed = true;
}

}  // namespace Nym
