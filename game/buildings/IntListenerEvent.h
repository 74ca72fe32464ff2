#pragma once

#include <vector>

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/Subscription.h"
#include "game/state/GameEvents.h"

namespace outpost {

/// Runs the calls set in the scene when its id is announced on the chunk channel.
class IntListenerEvent : public engine::Component {
public:
    int respondToID = 0;
    IntEvent* PurchaseChunkIDEvent = nullptr;
    engine::Callbacks eventToInvoke;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
