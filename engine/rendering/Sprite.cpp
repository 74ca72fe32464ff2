#include "engine/rendering/Sprite.h"

#include "engine/Engine.h"

namespace engine {

Sprite::Sprite(std::string name) {
    if (!name.empty()) texture = &Engine::Current()->assets().Get<Texture>(name);
}

}  // namespace engine
