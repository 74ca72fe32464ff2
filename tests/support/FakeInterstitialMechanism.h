#pragma once

#include <string>
#include <vector>

#include "sdk/host/InterstitialMechanism.h"

namespace outpost::testing {

/// An interstitial mechanism whose readiness the test sets and which writes down every show.
class FakeInterstitialMechanism : public Nym::InterstitialMechanism {
public:
    bool ready = false;
    std::vector<std::string> asked;
    std::vector<std::string> shown;

    bool IsInterstitialReady(const std::string& placement) override {
        asked.push_back(placement);
        return ready;
    }
    void ShowInterstitial(const std::string& placement) override { shown.push_back(placement); }
};

}  // namespace outpost::testing
