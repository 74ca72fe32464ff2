#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/ui/Text.h"
#include "game/state/GameEvents.h"

namespace outpost {

class MissionController;

/// Tells the player which mission the commander walked into: its name, what working it gives
/// and, for a purchase, its price. Shown from the entry until the commander leaves the zone or
/// the mission is done. A lost fight (a respawn) is said there too, for `noticeSeconds`.
class MissionEntryPanel : public engine::Component {
public:
    static constexpr const char* kFightLostTitle = "The squad fell";
    static constexpr const char* kFightLostText = "The commander is back at the respawn point with a new hero.";

    MissionTypeIntSceneObjectEvent* MissionEnteredIDEvent = nullptr;
    BoolEvent* RespawnEvent = nullptr;
    float noticeSeconds = 4;
    IntEvent* MissionExitedEvent = nullptr;
    IntEvent* MissionIDCompletedEvent = nullptr;
    /// Shown while the commander stands in an open zone.
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> details;

    void Awake() override;
    void OnDestroy() override { subscriptions_.clear(); }

    /// What working `mission` gives, and its price for a purchase, in a line or two.
    static std::string Describe(const MissionController& mission);
    /// The mission shown now; 0 when hidden.
    int ShownMission() const { return shown_; }

private:
    void Show(int missionID);
    void Hide(int missionID);
    void ShowText(const std::string& heading, const std::string& text);
    engine::Routine HideNoticeLater();

    int shown_ = 0;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace outpost
