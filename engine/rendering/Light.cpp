/*
 * Registers the light's colour and intensity, and lists the light with the current engine while it
 * is enabled.
 */
#include "engine/rendering/Light.h"
#include "engine/documents/ComponentRegistration.h"

#include "engine/rendering/RenderLists.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<Light>("engine::Light")
                              .Field("color", &Light::color)
                              .Field("intensity", &Light::intensity).AtLeast(0);
}  // namespace


void Light::OnEnable() { RenderLists::Of(*Engine::Current()).lights.push_back(this); }
// Erasing keeps the others in order, so the first light stays the longest enabled.
void Light::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).lights, this); }

}  // namespace engine
