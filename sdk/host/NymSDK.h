#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ListenerList.h"
#include "engine/Subscription.h"

namespace Nym {

class InterstitialMechanism;
class RewardedMechanism;

/// The game's single entry point to the publisher SDK: a component on its own object that
/// survives scene loads, reached through static operations.
class NymSDK : public engine::Component {
public:
    /// A notification without data. Subscribing, unsubscribing and raising are safe from any
    /// thread; a subscription ended while another thread runs its handler returns once that call
    /// has, so the handler's owner may go right after.
    class Event {
    public:
        Event() = default;
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

        engine::Subscription Subscribe(std::function<void()> handler) {
            return engine::Subscription(list_, list_->Add(std::move(handler)));
        }
        void Raise() const {
            auto list = list_;
            list->Raise();
        }
        std::size_t Count() const { return list_->Count(); }

    private:
        using List = engine::ListenerList<void(), engine::ListenerThreads::Any>;
        std::shared_ptr<List> list_ = std::make_shared<List>("a NymSDK event");
    };

    /// Builds the SDK's object tree once per run; later calls, and calls after the facade was
    /// destroyed, return at once.
    static void StartNymSDK();
    /// The running instance, started on first access; null once the facade was destroyed.
    static NymSDK* Instance();
    static bool WasDestroyed();

    // Ads. The game's placements go through these only; with no mechanism installed (or the
    // facade gone) nothing is ready and nothing is shown.
    static bool IsInterstitialReady(const std::string& placement);
    static void ShowInterstitial(const std::string& placement);
    static bool IsRewardedReady(const std::string& placement);
    static void ShowRewarded(const std::string& placement);
    static bool IsRewardedShowed();
    /// Switches interstitials off for this run; `pernament` also keeps them off after restarts.
    static void DisableAds(bool pernament);

    // Remote configuration, as the game sees it.
    /// The remote value for `key`, or the empty text before a fetch or when the key is absent.
    static std::string GetRemoteParameter(const std::string& key);
    /// A remote-configuration fetch has ended, with success or failure.
    static bool RemoteConfigFetched();
    /// Hears every successful remote-configuration fetch.
    static engine::Subscription SubscribeRemoteConfigFetched(std::function<void()> handler);

    /// Takes the mechanisms the facade forwards to and raises its events from. Either may be null.
    void SetMechanisms(InterstitialMechanism* interstitial, RewardedMechanism* rewarded);

    void OnDestroy() override;

    static Event VideoSuccessEvent;
    static Event VideoFailEvent;
    static Event VideoCancelEvent;
    static Event VideoDisplayEvent;
    static Event VideoClickEvent;
    static Event InterstitialCloseEvent;
    static Event InterstitialDisplayEvent;
    static Event InterstitialClickEvent;
    static Event InterstitialFailEvent;
    static Event InitializationStartEvent;
    static Event BannerDisplayEvent;
    static Event BackFromBackgroundEvent;
    static Event LoginInGCSuccessfullEvent;
    static Event LoginInGCFailEvent;
    static Event LoggedOutGC;
    static Event FbInitComplete;

    bool noAds = false;

private:
    void SetAdEvents();

    engine::Handle<InterstitialMechanism> interstitialMechanism_;
    engine::Handle<RewardedMechanism> rewardedMechanism_;
    std::vector<engine::Subscription> mechanismSubscriptions_;
};

}  // namespace Nym
