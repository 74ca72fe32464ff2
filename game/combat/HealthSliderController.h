#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/IKillable.h"

namespace outpost {

/// The health bar over a troop or an enemy. Follows the health changes the shared health channel
/// carries for its owner; the owner hides the bar at death, so the bar itself never stops at 0.
/// A reversed bar shows the health left; an unreversed one fills up as health is lost.
class HealthSliderController : public engine::Component {
public:
    engine::Handle<engine::Image> slider;  ///< filled image showing the bar
    engine::Handle<engine::Text> healthLabel;
    engine::Handle<engine::GameObject> owner;
    SceneObjectIntEvent* CharacterHealthDecreasedEvent = nullptr;
    bool reversed = false;
    int currentValue = 0;

    /// Shows `owner` at full health out of `maxValue`.
    void Initialize(int maxValue, engine::GameObject& newOwner);
    engine::GameObject* Owner() const { return owner.get(); }
    int MaxValue() const { return maxValue_; }

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }
    void CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> changed, int value);

private:
    void Show();

    int maxValue_ = 0;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
