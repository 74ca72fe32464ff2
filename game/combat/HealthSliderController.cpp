#include "game/combat/HealthSliderController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using H = HealthSliderController;
const auto registration = engine::RegisterComponent<H>("outpost::HealthSliderController")
                              .Field("slider", &H::slider)
                              .Field("healthLabel", &H::healthLabel)
                              .Field("owner", &H::owner)
                              .Field("CharacterHealthDecreasedEvent", &H::CharacterHealthDecreasedEvent)
                              .Field("reversed", &H::reversed);
}  // namespace

void HealthSliderController::Awake() {
    if (!CharacterHealthDecreasedEvent) return;
    subscriptions_.push_back(CharacterHealthDecreasedEvent->Subscribe(
        [this](engine::Handle<engine::GameObject> changed, int value) { CharacterHealthDecreasedEventCallback(changed, value); }));
}

void HealthSliderController::Initialize(int maxValue, engine::GameObject& newOwner) {
    owner = &newOwner;
    maxValue_ = maxValue;
    currentValue = maxValue;
    // Full health by the same rule as every later change: an unreversed bar starts empty, so it
    // does not jump from full to nearly empty at the first hit.
    Show();
}

void HealthSliderController::CharacterHealthDecreasedEventCallback(engine::Handle<engine::GameObject> changed, int value) {
    if (!owner || changed.get() != owner.get()) return;
    // In 64 bits: a huge heal or hit must not wrap around.
    const long long next = std::min<long long>(maxValue_, static_cast<long long>(currentValue) - value);
    currentValue = static_cast<int>(std::max<long long>(next, std::numeric_limits<int>::min()));
    Show();
}

void HealthSliderController::Show() {
    // A bar without a maximum has nothing to show a share of: it reads as empty health.
    const float left = maxValue_ > 0 ? static_cast<float>(currentValue) / static_cast<float>(maxValue_) : 0.0f;
    if (engine::Image* image = slider.get()) image->fillAmount = reversed ? left : 1.0f - left;
    if (engine::Text* label = healthLabel.get()) label->text = std::to_string(currentValue);
}

}  // namespace outpost
