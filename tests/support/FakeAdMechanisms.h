#pragma once

#include "engine/GameObject.h"
#include "sdk/host/NymSDK.h"
#include "tests/support/FakeInterstitialMechanism.h"
#include "tests/support/FakeRewardedMechanism.h"

namespace outpost::testing {

/// Fake interstitial and rewarded mechanisms on children of the facade's object, handed to the
/// facade as a start-up would. Call it while building a scene.
struct FakeAdMechanisms {
    FakeInterstitialMechanism* interstitial = nullptr;
    FakeRewardedMechanism* rewarded = nullptr;

    static FakeAdMechanisms Install() {
        Nym::NymSDK* facade = Nym::NymSDK::Instance();
        auto& parent = facade->gameObject();
        FakeAdMechanisms installed;
        installed.interstitial = &engine::GameObject::Create("InterstitialMechanism", &parent)
                                      .AddComponent<FakeInterstitialMechanism>();
        installed.rewarded =
            &engine::GameObject::Create("RewardedMechanism", &parent).AddComponent<FakeRewardedMechanism>();
        facade->SetMechanisms(installed.interstitial, installed.rewarded);
        return installed;
    }
};

}  // namespace outpost::testing
