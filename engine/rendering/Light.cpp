/*
 * Describes the light to the document system during static initialisation, with its enum's names
 * and field limits, then keeps enabled lights in the current engine's render lists. Enabling and
 * disabling must pair up, since the list holds raw pointers that only disabling removes here.
 */
#include "engine/rendering/Light.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"

#include "engine/rendering/RenderLists.h"

namespace engine {
namespace {
const auto shadowKinds = RegisterEnum<Light::Shadows>("engine::Light::Shadows")
                             .Value("None", Light::Shadows::None)
                             .Value("Hard", Light::Shadows::Hard)
                             .Value("Soft", Light::Shadows::Soft);
const auto registration = RegisterComponent<Light>("engine::Light")
                              .Field("color", &Light::color)
                              .Field("intensity", &Light::intensity).AtLeast(0)
                              .Field("shadows", &Light::shadows)
                              .Field("shadowStrength", &Light::shadowStrength).Range(0, 1)
                              .Field("shadowDistance", &Light::shadowDistance).Range(1, 1000);
}  // namespace


void Light::OnEnable() { RenderLists::Of(*Engine::Current()).lights.push_back(this); }
// Erasing shifts the rest down in order: with [A, B, C], disabling A leaves B first.
void Light::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).lights, this); }

}  // namespace engine
