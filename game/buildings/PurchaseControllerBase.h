#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "game/buildings/BuyButtonData.h"
#include "game/buildings/RewardedAdPlacement.h"
#include "game/state/CurrencyTypes.h"
#include "game/state/GameEvents.h"

namespace outpost {

class BuildingBase;
class SaveData;

/// Base of the building panels: shows the selected building's level and the price of the next,
/// sells the upgrade for money, or offers it for a rewarded ad when the player is a little short.
class PurchaseControllerBase : public engine::Component {
public:
    engine::Handle<engine::GameObject> SelectedBuilding;
    CurrencyTypes currencyType = CurrencyTypes::MONEY;  ///< what purchases are charged in
    SceneObjectEvent* OpenBuildingUIEvent = nullptr;
    SceneObjectEvent* BuildingFreeUpgradeEvent = nullptr;
    IntPairEvent* UpdateCurrencyIndicatorEvent = nullptr;
    BuyButtonData upgradeButton;

    /// How far short of a price the player may be and still be offered an ad for it.
    static constexpr int kAdWindow = 5000;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

    /// Shows (or hides) the panel for `building` and refreshes its buttons.
    virtual void ActivateUI(engine::Handle<engine::GameObject> building, bool enable);
    /// Closes the panel through the same toggle the building uses.
    void CloseUI();
    /// Buys the next level, or asks for a rewarded ad when the money does not reach it.
    void UpgradeBuilding();
    /// A rewarded ad granted a level; only the building this panel shows is raised here.
    void BuildingFreeUpgradeCallback(engine::Handle<engine::GameObject> building);
    virtual void RefreshButtons() { RefreshUpgradeButton(); }

protected:
    /// The price of going up from `level` in this panel's table; none at the maximum level.
    virtual std::optional<int> UpgradeCost(const SaveData& /*tables*/, int /*level*/) const { return std::nullopt; }
    /// Called when an upgrade is asked for without the money for it.
    virtual void ShortOfMoney() {}
    void RefreshUpgradeButton();
    /// `upgradeCost` of row `level`; none past the last row, where the building is at its maximum.
    template <class Row>
    static std::optional<int> CostAt(const std::vector<Row>& rows, int level) {
        if (level < 0 || level >= static_cast<int>(rows.size())) return std::nullopt;
        return rows[static_cast<std::size_t>(level)].upgradeCost;
    }
    BuildingBase* Building() const;
    /// The level's tables; null, with an error in the log, when the scene has none.
    const SaveData* Tables() const;
    /// Availability reads the money balance, whatever `currencyType` charges.
    static int Money();
    /// Takes `price` in `currencyType` and tells the balance displays.
    void Charge(int price);
    static bool RewardedReady(RewardedAdPlacement placement);

    std::vector<engine::Subscription> subscriptions_;

private:
    std::optional<int> CurrentUpgradeCost() const;
};

}  // namespace outpost
