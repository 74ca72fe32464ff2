#include "game/buildings/CurrencyUIController.h"

#include <string>

#include "engine/documents/ComponentRegistration.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using C = CurrencyUIController;
const auto registration = engine::RegisterComponent<C>("outpost::CurrencyUIController")
                              .Field("type", &C::type)
                              .Field("textLabel", &C::textLabel)
                              .Field("UpdateCurrencyIndicatorEvent", &C::UpdateCurrencyIndicatorEvent);
}  // namespace

void CurrencyUIController::Awake() {
    if (!UpdateCurrencyIndicatorEvent) return;
    subscriptions_.push_back(UpdateCurrencyIndicatorEvent->Subscribe([this](int, int) { UpdateText(); }));
}

void CurrencyUIController::UpdateText() {
    engine::Text* label = textLabel.get();
    if (!label) return;
    label->text = std::to_string(SaveSystem::Instance()->GetCurrencyAmount(type));
}

}  // namespace outpost
