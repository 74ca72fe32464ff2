#pragma once

#include <epoxy/gl.h>

#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

namespace render {

/// The depth of the shadow casters as the sun sees them, in a square texture of its own. The
/// sun's view is an orthographic box around a point on the ground, snapped to whole texels so
/// that shadow edges stay put while the view moves. Needs a current GL context for its whole life.
class ShadowMap {
public:
    static constexpr int kSize = 512;

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// World to the sun's clip space for a box of half-width `radius` centred on `focus`, the light
    /// travelling along `direction`. Depth covers twice the radius on either side of the focus.
    static engine::Matrix4x4 LightViewProjection(engine::Vector3 direction, engine::Vector3 focus, float radius);
    /// Where the view's centre line meets the ground (y = 0), at most `radius` ahead of `eye`.
    static engine::Vector3 Focus(engine::Vector3 eye, engine::Vector3 forward, float radius);

    /// Binds the map's framebuffer and clears it; `End` puts back the framebuffer and viewport
    /// that were bound before.
    void Begin();
    void End();
    bool valid() const { return framebuffer_ != 0; }
    GLuint texture() const { return depth_; }

private:
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    GLint previousFramebuffer_ = 0;
    GLint previousViewport_[4] = {};
};

}  // namespace render
