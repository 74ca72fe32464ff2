#include "engine/rendering/RenderSettings.h"

#include "engine/rendering/RenderLists.h"

namespace engine {

void RenderSettings::OnEnable() { RenderLists::Of(*Engine::Current()).settings.push_back(this); }
void RenderSettings::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).settings, this); }

}  // namespace engine
