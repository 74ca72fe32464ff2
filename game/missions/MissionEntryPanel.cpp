/*
 * Keeps one text panel in step with mission events: entering a zone fills and shows it, leaving or
 * completing hides it, and a lost fight puts up a timed notice. `shown_` keeps the two uses apart:
 * it holds the id of the mission on show, and 0 while the panel is hidden or carries the notice.
 * Show finds the controller by the id in the event, and Hide ignores a mission that is not the one
 * on show.
 */
#include "game/missions/MissionEntryPanel.h"

#include "engine/FindObjects.h"
#include "engine/RoutineScheduler.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"

namespace outpost {
namespace {
using P = MissionEntryPanel;
const auto registration = engine::RegisterComponent<P>("outpost::MissionEntryPanel")
                              .Field("MissionEnteredIDEvent", &P::MissionEnteredIDEvent)
                              .Field("MissionExitedEvent", &P::MissionExitedEvent)
                              .Field("MissionIDCompletedEvent", &P::MissionIDCompletedEvent)
                              .Field("RespawnEvent", &P::RespawnEvent)
                              .Field("noticeSeconds", &P::noticeSeconds).AtLeast(0)
                              .Field("panel", &P::panel)
                              .Field("title", &P::title)
                              .Field("details", &P::details);

// Gives "1 worker unit" for 1 and "3 worker units" for 3.
std::string Units(int amount, const char* one, const char* many) {
    return std::to_string(amount) + " " + (amount == 1 ? one : many);
}
}  // namespace

void MissionEntryPanel::Awake() {
    if (engine::GameObject* shown = panel.get()) shown->SetActive(false);
    if (MissionEnteredIDEvent)
        subscriptions_.push_back(MissionEnteredIDEvent->Subscribe(
            [this](MissionType, int id, const engine::Handle<engine::GameObject>&) { Show(id); }));
    if (MissionExitedEvent) subscriptions_.push_back(MissionExitedEvent->Subscribe([this](int id) { Hide(id); }));
    if (MissionIDCompletedEvent)
        subscriptions_.push_back(MissionIDCompletedEvent->Subscribe([this](int id) { Hide(id); }));
    // A respawn with a new hero is a lost fight; without one the commander was only brought back.
    if (RespawnEvent)
        subscriptions_.push_back(RespawnEvent->Subscribe([this](bool withNewHero) {
            if (!withNewHero) return;
            ShowText(kFightLostTitle, kFightLostText);
            // The notice belongs to no mission, so a late exit event from the lost fight does not
            // hide it.
            shown_ = 0;
            // A second loss gets its full time: with 4 s set and losses at 0 and 3 s, the panel
            // closes at 7 s, not at 4.
            StopRoutine("HideNotice");
            StartRoutine("HideNotice", HideNoticeLater());
        }));
}

// The texts are written before the panel is switched on, so it does not come up with old lines.
void MissionEntryPanel::ShowText(const std::string& heading, const std::string& text) {
    if (engine::Text* name = title.get()) name->text = heading;
    if (engine::Text* lines = details.get()) lines->text = text;
    if (engine::GameObject* shown = panel.get()) shown->SetActive(true);
}

engine::Routine MissionEntryPanel::HideNoticeLater() {
    co_await engine::WaitSeconds{noticeSeconds};
    // A zone entered meanwhile keeps its text up.
    if (shown_ != 0) co_return;
    if (engine::GameObject* shown = panel.get()) shown->SetActive(false);
}

// A mission that is no purchase and gives 3 units reads "Let go of the stick to work it. Working
// it gives 3 worker units."; with 0 units the second sentence is dropped.
std::string MissionEntryPanel::Describe(const MissionController& mission) {
    std::string text;
    if (const auto* purchase = dynamic_cast<const PurchaseMissionController*>(&mission)) {
        text = "Price: " + std::to_string(purchase->PurchaseCost()) + " money";
        if (purchase->CurrencyContainer > 0) text += " (" + std::to_string(purchase->CurrencyContainer) + " paid)";
        text += ". Let go of the stick to pay.";
    } else {
        text = "Let go of the stick to work it.";
    }
    if (const int units = mission.missionRewardsData.rewardAmount; units > 0)
        text += " Working it gives " + Units(units, "worker unit", "worker units") + ".";
    return text;
}

void MissionEntryPanel::Show(int missionID) {
    const MissionController* mission = nullptr;
    for (const auto* candidate : engine::FindObjectsOfType<MissionController>())
        if (candidate->MissionID() == missionID) mission = candidate;
    engine::GameObject* shown = panel.get();
    // Nothing has been changed yet at this point, so the earlier text and `shown_` still match.
    if (!mission || !shown) return;
    ShowText(mission->gameObject().name(), Describe(*mission));
    shown_ = missionID;
}

// Entering zone 5 before leaving zone 3 keeps the text of 5, as the exit of 3 no longer matches.
void MissionEntryPanel::Hide(int missionID) {
    if (missionID != shown_) return;
    shown_ = 0;
    if (engine::GameObject* shown = panel.get()) shown->SetActive(false);
}

}  // namespace outpost
