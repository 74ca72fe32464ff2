#pragma once

#include <string>

#include "engine/Component.h"
#include "framework/core/Event.h"

namespace Nym {

/// Chooses and shows interstitials for the facade, and reports what became of them through its
/// events, which the facade forwards to the game.
class InterstitialMechanism : public engine::Component {
public:
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    Talvik::Event<> InterstitialCloseEvent;
    /// Carries the placement shown.
    Talvik::Event<std::string> InterstitialDisplayEvent;
    Talvik::Event<> InterstitialClickEvent;
    Talvik::Event<> InterstitialFailEvent;
};

}  // namespace Nym
