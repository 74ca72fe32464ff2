#pragma once

#include <string>

#include "engine/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace outpost {

/// The parts of one buy button of a panel, set in the scene.
struct BuyButtonData {
    engine::Handle<engine::GameObject> button;  ///< carries the clickable button
    engine::Handle<engine::Text> buttonCostText;
    engine::Handle<engine::Text> previousLevel;
    engine::Handle<engine::Text> nextLevel;
    engine::Handle<engine::GameObject> priceTag;  ///< shown with a money price
    engine::Handle<engine::GameObject> buttonAd;  ///< shown when the purchase is offered for an ad

    void SetInteractable(bool interactable) const;
    /// Shows either the price tag or the ad badge.
    void ShowAdOffer(bool offer) const;
    void SetCost(int cost) const;
    void SetLevels(const std::string& previous, const std::string& next) const;
};

}  // namespace outpost
