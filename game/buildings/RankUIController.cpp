/*
 * Draws the player's rank name and progress bar from the saved rank, its table row and the total
 * work units. `Refresh` writes the name and then the bar; `UpdateBar` redoes the bar alone, since
 * a currency change does not alter the name. Both look the row up again through `Rows`, so no
 * pointer into the save is kept between events.
 */
#include "game/buildings/RankUIController.h"

#include <cstddef>

#include "engine/Debug.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/state/PlayerRanksData.h"
#include "game/state/SaveData.h"
#include "game/state/SaveSystem.h"

namespace outpost {
namespace {
using R = RankUIController;
const auto registration = engine::RegisterComponent<R>("outpost::RankUIController")
                              .Field("slider", &R::slider)
                              .Field("rankLabel", &R::rankLabel)
                              .Field("PlayerRankUpdatedEvent", &R::PlayerRankUpdatedEvent)
                              .Field("UpdateCurrencyIndicatorEvent", &R::UpdateCurrencyIndicatorEvent)
                              .Field("invokeOnRankUp", &R::invokeOnRankUp);

// The rank table and the row of the saved rank, or null when the save has neither.
const std::vector<PlayerRankData>* Rows(int& rank) {
    SaveData* data = SaveSystem::Instance()->saveData.get();
    if (!data) return nullptr;
    rank = data->playerRank;
    const auto& rows = data->playerDamageModifierPerRank.data;
    // Callers index `rows[rank]`, and `rows[rank - 1]` above rank 0, with no test of their own;
    // this check covers both.
    if (rank < 0 || static_cast<std::size_t>(rank) >= rows.size()) return nullptr;
    return &rows;
}
}  // namespace

void RankUIController::Awake() {
    if (PlayerRankUpdatedEvent)
        subscriptions_.push_back(PlayerRankUpdatedEvent->Subscribe(
            [this](const std::string& rankName) { PlayerRankUpdatedEventCallback(rankName); }));
    // The event's two numbers are ignored because `UpdateBar` reads the total from the save system
    // itself.
    if (UpdateCurrencyIndicatorEvent)
        subscriptions_.push_back(UpdateCurrencyIndicatorEvent->Subscribe([this](int, int) { UpdateBar(); }));
}

void RankUIController::PlayerRankUpdatedEventCallback(const std::string& /*rankName*/) {
    invokeOnRankUp.Invoke();
    Refresh();
}

void RankUIController::Refresh() {
    int rank = 0;
    const auto* rows = Rows(rank);
    if (!rows) {
        engine::Debug::LogWarning("RankUIController: no rank table row for the saved rank", this);
        return;
    }
    if (engine::Text* label = rankLabel.get()) label->text = (*rows)[static_cast<std::size_t>(rank)].rankName;
    UpdateBar();
}

void RankUIController::UpdateBar() {
    int rank = 0;
    const auto* rows = Rows(rank);
    if (!rows) return;
    const auto row = static_cast<std::size_t>(rank);
    maxValue = (*rows)[row].pointsRequiredForNextRank;
    currentValue = SaveSystem::Instance()->GetTotalWorkUnits();
    // Thresholds are running totals, so the previous row's is taken off both figures to start the
    // bar at zero for each rank. With thresholds 100 and 250, rank 1 and 160 units, that leaves 60
    // of 150, a fill of 0.4. Rank 0 has no row before it and counts from zero.
    if (rank > 0) {
        maxValue -= (*rows)[row - 1].pointsRequiredForNextRank;
        currentValue -= (*rows)[row - 1].pointsRequiredForNextRank;
    }
    // Both figures are already stored by now, so they stay current even without an image to fill.
    engine::Image* bar = slider.get();
    if (!bar) return;
    // A table that does not rise gives 0 / 0: an empty bar rather than a NaN to draw.
    bar->fillAmount = maxValue > 0 ? static_cast<float>(currentValue) / static_cast<float>(maxValue) : 0.0f;
}

}  // namespace outpost
