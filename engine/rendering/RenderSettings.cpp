/*
 * Registers the ambient light as a document field and keeps enabled settings objects in the
 * current engine's render lists, in the order they were enabled.
 */
#include "engine/rendering/RenderSettings.h"
#include "engine/documents/ComponentRegistration.h"

#include "engine/rendering/RenderLists.h"

namespace engine {
namespace {
const auto registration =
    RegisterComponent<RenderSettings>("engine::RenderSettings").Field("ambientLight", &RenderSettings::ambientLight);
}  // namespace


void RenderSettings::OnEnable() { RenderLists::Of(*Engine::Current()).settings.push_back(this); }
void RenderSettings::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).settings, this); }

}  // namespace engine
