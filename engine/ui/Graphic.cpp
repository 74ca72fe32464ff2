/*
 * Registers the colour and the raycast switch as document fields, which Image and RawImage take as
 * their base.
 */
#include "engine/ui/Graphic.h"

#include "engine/documents/ComponentRegistration.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<Graphic>("engine::Graphic")
                              .Field("color", &Graphic::color)
                              .Field("raycastTarget", &Graphic::raycastTarget);
}  // namespace
}  // namespace engine
