#pragma once

#include <string>

#include "engine/Component.h"
#include "framework/core/Event.h"

namespace Nym {

/// Chooses and shows rewarded videos for the facade. Every show ends in exactly one of success,
/// cancel or failure, reported through the `On...` operations, which raise the event of the
/// same name.
class RewardedMechanism : public engine::Component {
public:
    virtual bool IsRewardedReady(const std::string& placement) = 0;
    virtual void ShowRewarded(const std::string& placement) = 0;
    virtual bool IsRewardedShowed() = 0;

    virtual void OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Raise(); }
    virtual void OnVideoDisplayEvent(const std::string& placement) { VideoDisplayEvent.Raise(placement); }
    virtual void OnVideoSuccessEvent() { VideoSuccessEvent.Raise(); }
    virtual void OnVideoFailEvent(const std::string& placement) { VideoFailEvent.Raise(placement); }
    virtual void OnVideoCanceledEvent() { VideoCanceledEvent.Raise(); }
    virtual void OnVideoClickEvent() { VideoClickEvent.Raise(); }

    Talvik::Event<> VideoCachedSuccessfulEvent;
    /// Carries the placement shown.
    Talvik::Event<std::string> VideoDisplayEvent;
    Talvik::Event<> VideoSuccessEvent;
    /// Carries the placement that could not be shown.
    Talvik::Event<std::string> VideoFailEvent;
    Talvik::Event<> VideoCanceledEvent;
    Talvik::Event<> VideoClickEvent;
};

}  // namespace Nym
