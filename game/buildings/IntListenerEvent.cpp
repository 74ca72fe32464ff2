#include "game/buildings/IntListenerEvent.h"

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using L = IntListenerEvent;
const auto registration = engine::RegisterComponent<L>("outpost::IntListenerEvent")
                              .Field("respondToID", &L::respondToID)
                              .Field("PurchaseChunkIDEvent", &L::PurchaseChunkIDEvent)
                              .Field("eventToInvoke", &L::eventToInvoke);
}  // namespace

void IntListenerEvent::Awake() {
    if (!PurchaseChunkIDEvent) return;
    subscriptions_.push_back(PurchaseChunkIDEvent->Subscribe([this](int item) {
        if (item == respondToID) eventToInvoke.Invoke();
    }));
}

}  // namespace outpost
