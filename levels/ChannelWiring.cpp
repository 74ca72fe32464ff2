/*
 * Gives components their event channels by looking each one up by name in the assets and storing
 * its address. Components wired with the same name share one channel, which lets them reach each
 * other without direct references.
 */
#include "levels/ChannelWiring.h"

#include "engine/Assets.h"
#include "game/missions/MissionController.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/state/LevelChunkController.h"
#include "game/state/SaveSystem.h"

namespace outpost {

void ChannelWiring::Wire(MissionController& m, engine::Assets& a) {
    m.MissionCompletionRateEvent = &a.Get<IntIntIntEvent>("MissionCompletionRateEvent");
    m.MissionEnteredIDEvent = &a.Get<MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent");
    m.MissionExitedEvent = &a.Get<IntEvent>("MissionExitedEvent");
    m.MissionIDStartedEvent = &a.Get<IntEvent>("MissionIDStartedEvent");
    m.MissionIDStoppedEvent = &a.Get<IntEvent>("MissionIDStoppedEvent");
    m.MissionIDCompletedEvent = &a.Get<IntEvent>("MissionIDCompletedEvent");
    m.EnableMissionEvent = &a.Get<IntEvent>("EnableMissionEvent");
    m.UpdateWorkerUnitsEvent = &a.Get<IntPairEvent>("UpdateWorkerUnitsEvent");
    m.RespawnEvent = &a.Get<BoolEvent>("RespawnEvent");
}

void ChannelWiring::Wire(PurchaseMissionController& m, engine::Assets& a) {
    // The cast selects the overload for the base class, which sets the channels every mission has;
    // without it the call would pick this same overload and recurse without end.
    Wire(static_cast<MissionController&>(m), a);
    m.UpdatePurchaseCurrencyEvent = &a.Get<IntIntIntEvent>("UpdatePurchaseCurrencyEvent");
    m.UpdateCurrencyIndicatorEvent = &a.Get<IntPairEvent>("UpdateCurrencyIndicatorEvent");
    m.ShowPurchaseAdEvent = &a.Get<SceneObjectEvent>("ShowPurchaseAdEvent");
    m.HidePurchaseAdEvent = &a.Get<SceneObjectEvent>("HidePurchaseAdEvent");
}

void ChannelWiring::Wire(SaveSystem& save, engine::Assets& a) {
    save.PlayerRankUpdatedEvent = &a.Get<StringEvent>("PlayerRankUpdatedEvent");
}

void ChannelWiring::Wire(LevelChunkController& chunk, engine::Assets& a) {
    // The same channel name as a MissionController's EnableMissionEvent, so chunks and missions
    // meet on it.
    chunk.EnableMissionEvent = &a.Get<IntEvent>("EnableMissionEvent");
}

}  // namespace outpost
