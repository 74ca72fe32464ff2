#pragma once

#include <set>
#include <string>
#include <vector>

#include "sdk/host/RewardedMechanism.h"

namespace outpost::testing {

/// A rewarded mechanism ready for the placements the test lists, writing down every show; the
/// test reports the outcome through the `On...` operations.
class FakeRewardedMechanism : public Nym::RewardedMechanism {
public:
    std::set<std::string> readyFor;
    std::vector<std::string> shown;

    bool IsRewardedReady(const std::string& placement) override { return readyFor.contains(placement); }
    void ShowRewarded(const std::string& placement) override { shown.push_back(placement); }
    bool IsRewardedShowed() override { return !shown.empty(); }
};

}  // namespace outpost::testing
