#include "game/buildings/CurrencyIndicatorController.h"

#include <cstdlib>
#include <string>

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using C = CurrencyIndicatorController;
const auto registration = engine::RegisterComponent<C>("outpost::CurrencyIndicatorController")
                              .Field("textLabel", &C::textLabel)
                              .Field("indicatorID", &C::indicatorID)
                              .Field("UpdateCurrencyIndicatorEvent", &C::UpdateCurrencyIndicatorEvent);

// At least two digits, the sign in front of them: 7 -> "07", -7 -> "-07".
std::string TwoDigits(int value) {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}
}  // namespace

void CurrencyIndicatorController::Awake() {
    if (!UpdateCurrencyIndicatorEvent) return;
    subscriptions_.push_back(UpdateCurrencyIndicatorEvent->Subscribe(
        [this](int value, int id) { UpdateCurrencyIndicatorEventCallback(value, id); }));
}

void CurrencyIndicatorController::UpdateCurrencyIndicatorEventCallback(int value, int id) {
    engine::Text* label = textLabel.get();
    if (id != indicatorID || !label) return;
    label->text = TwoDigits(value);
}

}  // namespace outpost
