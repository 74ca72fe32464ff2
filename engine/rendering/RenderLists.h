#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {

class Camera;
class Canvas;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

/// What a frame may draw: the enabled cameras, renderers, lights and canvases of the loaded
/// scenes, kept by the components themselves as they are enabled and disabled, so the renderer
/// never walks the whole scene. One per engine, made on first use.
class RenderLists {
public:
    static RenderLists& Of(Engine& engine) { return engine.Subsystem<RenderLists>(); }

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<RenderSettings*> settings;
    /// Every canvas, nested ones included; in the order they were enabled.
    std::vector<Canvas*> canvases;
    /// Unordered: removal swaps the last one in, so destroying many stays linear.
    std::vector<MeshRenderer*> meshRenderers;
    /// Enabled particle systems, in the order they were enabled.
    std::vector<ParticleSystem*> particleSystems;
};

}  // namespace engine
