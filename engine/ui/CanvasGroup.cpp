/*
 * Registers the group's three settings as document fields, with alpha ranged 0 to 1; the layout
 * pass combines them down the tree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/documents/ComponentRegistration.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<CanvasGroup>("engine::CanvasGroup")
                              .Field("alpha", &CanvasGroup::alpha).Range(0, 1)
                              .Field("interactable", &CanvasGroup::interactable)
                              .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}  // namespace
}  // namespace engine
