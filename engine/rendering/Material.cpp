/*
 * Stores a surface's colours and texture slots by property name, and fills a named material from
 * its JSON file at construction. The constructor reads the text with a size cap, parses it with a
 * depth cap and hands the result to Apply, which goes through the public setters. Read and parse
 * failures end up in problem_, so construction still yields a material with defaults. Setters
 * create missing entries; getters fall back to defaults and leave the maps alone.
 */
#include "engine/rendering/Material.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/JsonDepth.h"
#include "engine/TextFile.h"
#include "engine/rendering/Texture.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Checks the length first, so a caller may index up to count - 1 without checks of its own.
// Integers pass too: [1, 0, 0, 1] becomes four floats.
std::vector<float> Numbers(const Json& value, std::size_t count, const char* member) {
    if (!value.is_array() || value.size() != count)
        throw std::invalid_argument(std::string(member) + " is not a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const Json& n : value) {
        if (!n.is_number()) throw std::invalid_argument(std::string(member) + " holds something other than numbers");
        out.push_back(n.get<float>());
    }
    return out;
}

// Members are applied in the order tested here, not the file's, and the first bad one throws. With
// a good color and a transparent of "yes", the colour stays set, while texture, scale and offset
// are never reached.
void Apply(Material& material, const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("the file is not a JSON object");
    if (json.contains("color")) {
        const auto c = Numbers(json.at("color"), 4, "color");
        material.SetColor({c[0], c[1], c[2], c[3]});
    }
    if (json.contains("transparent")) {
        if (!json.at("transparent").is_boolean()) throw std::invalid_argument("transparent is not true or false");
        material.transparent = json.at("transparent").get<bool>();
    }
    if (json.contains("mainTexture")) {
        if (!json.at("mainTexture").is_string()) throw std::invalid_argument("mainTexture is not a file name");
        // Needs a current engine, unlike the other members.
        material.SetMainTexture(&Engine::Current()->assets().Get<Texture>(json.at("mainTexture").get<std::string>()));
    }
    if (json.contains("mainTextureScale")) {
        const auto v = Numbers(json.at("mainTextureScale"), 2, "mainTextureScale");
        material.SetTextureScale(Material::kMainTexture, {v[0], v[1]});
    }
    if (json.contains("mainTextureOffset")) {
        const auto v = Numbers(json.at("mainTextureOffset"), 2, "mainTextureOffset");
        material.SetTextureOffset(Material::kMainTexture, {v[0], v[1]});
    }
}

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) {
    if (name_.empty()) return;
    const auto file = std::filesystem::path(Application::dataPath()) / "materials" / (name_ + ".json");
    auto text = TextFile::Read(file, kMaxFileBytes, problem_);
    // A material nobody described is white and opaque; only the asset check calls that a fault.
    if (!text) {
        // The reader's reason is already in problem_. The error_code overload keeps exists from
        // throwing, and a file that is simply absent stays out of the log.
        if (std::error_code ec; std::filesystem::exists(file, ec)) Debug::LogError("Material " + name_ + " (" + file.string() + "): " + problem_);
        return;
    }
    try {
        Apply(*this, JsonDepth::Parse<Json>(*text, kMaxJsonDepth));
    } catch (const std::exception& e) {
        problem_ = e.what();
        Debug::LogError("Material " + name_ + " (" + file.string() + "): " + problem_);
    }
}


Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(std::string_view property, Color c) {
    // The map's transparent comparison searches by string_view directly; a std::string is built
    // only for a new key.
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), c);
    else it->second = c;
}

// Creates the slot on first use, so an offset or scale may be set before the texture, which stays
// null until then.
Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

// Looks up without inserting, so getters can be const. Null means no setter has touched the
// property.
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
