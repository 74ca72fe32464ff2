#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Subscription.h"
#include "sdk/privacy/ConsentStatus.h"

namespace Nym {

/// Stands between the game's design events and the game-analytics SDK: nothing reaches the SDK
/// (its initialisation included) before the Analytics consent is decided. Until then events wait,
/// in order, in the preference store, so a quit does not lose them; granted, they go out in that
/// order, then every later one at once; denied, they are dropped with one log line, and so is
/// every later one. Main thread only.
class DesignEventQueue {
public:
    static constexpr const char* kHeldKey = "NymSDK_held_design_events";
    /// Beyond this many waiting events the newest are dropped: a launch event must not be lost
    /// to a flood of mission events.
    static constexpr std::size_t kMaxHeld = 100;

    struct Sdk {
        std::function<void()> initialize;
        std::function<void(std::string_view)> newDesignEvent;
    };

    explicit DesignEventQueue(Sdk sdk);
    ~DesignEventQueue();
    DesignEventQueue(const DesignEventQueue&) = delete;
    DesignEventQueue& operator=(const DesignEventQueue&) = delete;

    /// Follows the consent service from now on; call once the framework has been started.
    void Attach();
    /// The game's request to start the SDK, carried out once consent is granted.
    void Initialize();
    void Send(std::string_view eventName);

    /// The events waiting, oldest first.
    static std::vector<std::string> Held();

private:
    void Decide(Talvik::Privacy::ConsentStatus status);
    void Deliver(std::string_view eventName);
    static Talvik::Privacy::ConsentStatus CurrentStatus();

    Sdk sdk_;
    bool initializeAsked_ = false;
    bool initialized_ = false;
    bool overflowLogged_ = false;
    Talvik::Privacy::ConsentStatus decided_ = Talvik::Privacy::ConsentStatus::Unknown;
    engine::Subscription consentChanged_;
    int coreReady_ = 0;  ///< handler id on the core's initialisation, 0 when none
};

}  // namespace Nym
