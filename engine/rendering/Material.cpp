#include "engine/rendering/Material.h"

namespace engine {

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), c);
    else it->second = c;
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

Texture* Material::GetTexture(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->texture : nullptr;
}

void Material::SetTexture(std::string_view property, Texture* texture) { Slot(property).texture = texture; }

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->offset : Vector2{};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) { Slot(property).offset = offset; }

Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->scale : Vector2::one();
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) { Slot(property).scale = scale; }

}  // namespace engine
