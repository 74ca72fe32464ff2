#include "game/presentation/OnTriggerInvoke.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using R = OnTriggerInvoke;
const auto registration = engine::RegisterComponent<R>("outpost::OnTriggerInvoke")
                              .Field("tagsToCheck", &R::tagsToCheck)
                              .Field("eventToInvokeOnEnter", &R::eventToInvokeOnEnter)
                              .Field("eventToInvokeOnExit", &R::eventToInvokeOnExit);
}  // namespace

// The physics world reports contacts to every component of the object; a relay that is switched
// off relays nothing.
void OnTriggerInvoke::OnTriggerEnter(engine::GameObject& other) {
    if (isActiveAndEnabled() && Matches(other)) eventToInvokeOnEnter.Invoke();
}

void OnTriggerInvoke::OnTriggerExit(engine::GameObject& other) {
    if (isActiveAndEnabled() && Matches(other)) eventToInvokeOnExit.Invoke();
}

// Any one tag is enough: a list naming the visitor's tag twice still runs the calls once.
bool OnTriggerInvoke::Matches(const engine::GameObject& other) const {
    return std::ranges::any_of(tagsToCheck, [&](const std::string& tag) { return other.CompareTag(tag); });
}

}  // namespace outpost
