/*
 * Registers the component that invokes its configured calls on enabling, with those calls as its
 * field.
 */
#include "game/presentation/OnEnableInvoke.h"

#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
const auto registration =
    engine::RegisterComponent<OnEnableInvoke>("outpost::OnEnableInvoke").Field("eventToInvoke", &OnEnableInvoke::eventToInvoke);
}  // namespace

}  // namespace outpost
