#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

/// A scene's lighting settings; the renderer uses the first enabled one.
class RenderSettings : public Component {
public:
    /// Light that reaches every surface, whichever way it faces.
    Color ambientLight{0.4f, 0.4f, 0.45f, 1};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
