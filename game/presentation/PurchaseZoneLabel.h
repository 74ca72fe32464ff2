#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "game/state/CurrencyTypes.h"

namespace outpost {

class PurchaseMissionController;

/// The sign over a purchase zone: what it buys, its price and the currency it is paid in.
class PurchaseZoneLabel : public engine::Component {
public:
    engine::Handle<PurchaseMissionController> purchase;  ///< set in the scene
    engine::Handle<engine::Text> label;                  ///< set in the scene

    void Start() override;

    /// "Supply depot\n50 money"
    static std::string Wording(const std::string& name, int price, CurrencyTypes currency);
};

}  // namespace outpost
