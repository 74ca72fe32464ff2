#pragma once

#include "engine/Component.h"

namespace engine {

/// Settings for a UI subtree: its alpha multiplies every element below it; switching
/// `interactable` off disables the controls below; switching `blocksRaycasts` off lets the
/// pointer pass through the whole subtree to what lies beneath.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
