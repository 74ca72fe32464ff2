/*
 * Turns a sprite's name into its texture through the current engine's assets.
 */
#include "engine/rendering/Sprite.h"

#include "engine/Engine.h"

namespace engine {

Sprite::Sprite(std::string name) : name_(std::move(name)) {
    // An empty name leaves the texture null.
    if (!name_.empty()) texture = &Engine::Current()->assets().Get<Texture>(name_);
}

}  // namespace engine
