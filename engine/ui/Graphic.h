#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

/// A UI element that draws something inside its RectTransform.
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Whether the pointer can land on it; a graphic that cannot hides nothing beneath it.
    bool raycastTarget = true;
};

}  // namespace engine
