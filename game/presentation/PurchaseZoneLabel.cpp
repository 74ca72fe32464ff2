#include "game/presentation/PurchaseZoneLabel.h"

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/missions/PurchaseMissionController.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<PurchaseZoneLabel>("outpost::PurchaseZoneLabel")
                              .Field("purchase", &PurchaseZoneLabel::purchase)
                              .Field("label", &PurchaseZoneLabel::label);
}  // namespace

std::string PurchaseZoneLabel::Wording(const std::string& name, int price, CurrencyTypes currency) {
    return name + "\n" + std::to_string(price) + (currency == CurrencyTypes::MONEY ? " money" : " worker units");
}

// The name is the purchase object's, which a template instance only gets once it is placed.
void PurchaseZoneLabel::Start() {
    PurchaseMissionController* bought = purchase.get();
    engine::Text* text = label.get();
    if (bought && text) text->text = Wording(bought->gameObject().name(), bought->PurchaseCost(), bought->currencyType);
}

}  // namespace outpost
