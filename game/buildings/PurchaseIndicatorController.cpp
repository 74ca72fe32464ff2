/*
 * Keeps a label at the amount still owed on one price, using only the figures each event carries.
 * The subscription made in `Awake` leads to a callback that drops ids other than `indicatorID`, so
 * several indicators can listen to the same event. The label keeps its earlier text until a
 * matching event arrives.
 */
#include "game/buildings/PurchaseIndicatorController.h"

#include <string>

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using P = PurchaseIndicatorController;
const auto registration = engine::RegisterComponent<P>("outpost::PurchaseIndicatorController")
                              .Field("textLabel", &P::textLabel)
                              .Field("indicatorID", &P::indicatorID)
                              .Field("UpdatePurchaseCurrencyEvent", &P::UpdatePurchaseCurrencyEvent);
}  // namespace

void PurchaseIndicatorController::Awake() {
    if (!UpdatePurchaseCurrencyEvent) return;
    subscriptions_.push_back(UpdatePurchaseCurrencyEvent->Subscribe(
        [this](int id, int value, int price) { UpdatePurchaseCurrencyEventCallback(id, value, price); }));
}

void PurchaseIndicatorController::UpdatePurchaseCurrencyEventCallback(int id, int value, int price) {
    engine::Text* label = textLabel.get();
    if (id != indicatorID || !label) return;
    // Widened before subtracting so that extreme ints cannot overflow. A price of 500 with 120
    // paid in shows 380.
    label->text = std::to_string(static_cast<long long>(price) - value);
}

}  // namespace outpost
