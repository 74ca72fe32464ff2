#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Vector2.h"

namespace engine {

class Texture;

/// How a surface is drawn: colours and textures by property name ("_Color", "_MainTex" are the
/// lit shader's), with an offset and scale per texture. Shared materials are named assets
/// (`Assets::Get<Material>("Ground")`); a renderer's own copy comes from `MeshRenderer::material()`.
class Material {
public:
    Material() = default;
    /// A named material starts from `materials/<name>.json` under the assets folder when there is
    /// one: {"color": [r, g, b, a], "transparent": bool, "mainTexture": "textures/x.png",
    /// "mainTextureScale": [x, y], "mainTextureOffset": [x, y]}, each optional. A bad file is
    /// logged with the member at fault and leaves the rest as read.
    explicit Material(std::string name);

    /// A material file larger or deeper than these is refused whole.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxJsonDepth = 8;

    /// Why the file of a named material was not read as written ("there is no such file", the
    /// member at fault), or empty; the asset check reports it.
    const std::string& problem() const { return problem_; }

    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Transparent materials blend with what lies behind and are drawn back to front.
    bool transparent = false;

    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }
    Texture* mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(Texture* t) { SetTexture(kMainTexture, t); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }

    /// White for a colour never set.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    Texture* GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, Texture* texture);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    /// (1, 1) for a texture never scaled.
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);

private:
    struct TextureSlot {
        Texture* texture = nullptr;
        Vector2 offset;
        Vector2 scale = Vector2::one();
    };
    TextureSlot& Slot(std::string_view property);
    const TextureSlot* FindSlot(std::string_view property) const;

    std::string name_;
    std::string problem_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
