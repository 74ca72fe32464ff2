#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/rendering/Sprite.h"

namespace outpost {

/// Fills the object's label, or its image, from the localisation table when created: a label
/// shows the text of `Key`; an image shows the picture at the table's "FilePath" prefix plus
/// that text.
class XLocalize : public engine::Component {
public:
    std::string Key;
    std::string filePath;  ///< the table's image folder prefix, filled at load

    void Awake() override;

private:
    std::unique_ptr<engine::Sprite> sprite_;  ///< what the image shows; lives as long as the image
};

}  // namespace outpost
