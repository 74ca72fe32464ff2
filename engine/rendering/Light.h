#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

/// A directional light shining along its object's forward axis. The renderer lights the scene
/// with the first enabled one.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
