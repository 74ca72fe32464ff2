#include "game/buildings/BuyButtonData.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/documents/RecordRegistration.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace outpost {
namespace {
using B = BuyButtonData;
const auto registration = engine::RegisterRecord<B>("outpost::BuyButtonData")
                              .Field("button", &B::button)
                              .Field("buttonCostText", &B::buttonCostText)
                              .Field("previousLevel", &B::previousLevel)
                              .Field("nextLevel", &B::nextLevel)
                              .Field("priceTag", &B::priceTag)
                              .Field("buttonAd", &B::buttonAd);

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void BuyButtonData::SetInteractable(bool interactable) const {
    if (!button) return;
    if (auto* selectable = button->GetComponent<engine::Selectable>()) selectable->interactable = interactable;
}

void BuyButtonData::ShowAdOffer(bool offer) const {
    if (priceTag) priceTag->SetActive(!offer);
    if (buttonAd) buttonAd->SetActive(offer);
}

void BuyButtonData::SetCost(int cost) const { SetText(buttonCostText, std::to_string(cost)); }

void BuyButtonData::SetLevels(const std::string& previous, const std::string& next) const {
    SetText(previousLevel, previous);
    SetText(nextLevel, next);
}

}  // namespace outpost
