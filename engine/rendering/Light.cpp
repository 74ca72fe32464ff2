#include "engine/rendering/Light.h"

#include "engine/rendering/RenderLists.h"

namespace engine {

void Light::OnEnable() { RenderLists::Of(*Engine::Current()).lights.push_back(this); }
void Light::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).lights, this); }

}  // namespace engine
