#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

/// A directional light shining along its object's forward axis. The renderer lights the scene
/// with the first enabled one, and casts its shadows when `shadows` is not None.
class Light : public Component {
public:
    enum class Shadows { None, Hard, Soft };

    Color color = Color::white();
    float intensity = 1;
    /// Soft shadows blur their edges over a few texels of the shadow map.
    Shadows shadows = Shadows::None;
    /// How much of this light a shadow takes away: 0 leaves no mark, 1 leaves only the ambient light.
    float shadowStrength = 1;
    /// Shadows are drawn within this many metres of where the view meets the ground; a smaller
    /// distance gives sharper shadows.
    float shadowDistance = 40;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
