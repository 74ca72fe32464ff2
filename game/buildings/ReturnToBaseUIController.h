#pragma once

#include <string>
#include <vector>

#include "game/buildings/PurchaseControllerBase.h"

namespace engine {
class Text;
}

namespace outpost {

/// The return-to-base point's panel: its upgrade, and while open the cool-down left as
/// minutes and seconds.
class ReturnToBaseUIController : public PurchaseControllerBase {
public:
    BoolEvent* RTBEvent = nullptr;
    engine::Handle<engine::GameObject> ReturnToBaseUI;
    engine::Handle<engine::Text> respawnTimeLabel;
    engine::Handle<engine::GameObject> respawnTimeLabelContainer;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void RespawnEventCallback(bool showUI);
    /// Raises `RTBEvent`: the control a scene binds to call an evacuation.
    void Evacuate(bool withFollowers);

    /// "mm:ss" of a whole number of seconds (95 reads 01:35).
    static std::string FormatTime(int seconds);

protected:
    std::optional<int> UpgradeCost(const SaveData& tables, int level) const override;

private:
    std::vector<engine::Subscription> rtbSubscriptions_;
};

}  // namespace outpost
