#pragma once

#include <string>

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The offset of one texture of one material of the object's mesh renderer (scrolling belts,
/// flowing water). With `relativeToObject`, `from` and `to` add to the offset found at capture.
class XTweenMaterialOffset : public XTweenValue<engine::Vector2> {
public:
    std::string shaderTextureToOffset = "_MainTex";
    int materialIndex = 0;
    bool relativeToObject = false;

    void SetValue() override;
    void ObjectType() override;

protected:
    engine::Vector2 Current() const override;
};

}  // namespace outpost
