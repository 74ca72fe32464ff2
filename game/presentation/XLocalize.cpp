/*
 * Resolves the key once, in Awake, and puts the result on the first component found: a text label,
 * then an image, then a raw image. For a picture, the looked-up text completes a path whose
 * texture is loaded from the engine's assets.
 */
#include "game/presentation/XLocalize.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/Texture.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/presentation/XLocalization.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<XLocalize>("outpost::XLocalize").Field("Key", &XLocalize::Key);
}  // namespace

void XLocalize::Awake() {
    if (auto* label = GetComponent<engine::Text>()) {
        label->text = XLocalization::Get(gameObject(), Key);
        // A label ends the work here, so filePath stays unfilled on a text object.
        return;
    }
    auto* image = GetComponent<engine::Image>();
    auto* raw = image ? nullptr : GetComponent<engine::RawImage>();
    if (!image && !raw) return;
    filePath = XLocalization::Get(gameObject(), XLocalization::kFilePathKey);
    // Joined without a separator: the prefix "ui/en/" and the text "title" give "ui/en/title".
    const std::string picture = filePath + XLocalization::Get(gameObject(), Key);
    engine::Assets& assets = engine::Engine::Current()->assets();
    engine::Texture& texture = assets.Get<engine::Texture>(picture);
    if (raw) {
        raw->texture = &texture;
        return;
    }
    // Named assets keep textures, not sprites: the whole picture becomes this label's own sprite.
    sprite_ = std::make_unique<engine::Sprite>(texture, engine::Rect{0, 0, 1, 1});
    // The image is given a raw pointer while sprite_ keeps ownership, so sprite_ must not be reset
    // while the image still shows it.
    image->sprite = sprite_.get();
}

}  // namespace outpost
